/*
 * Gives each AT channel test a fresh channel attached to an in-memory scripted modem, with the
 * manual clock installed as the platform clock. The constructor installs the clock, then opens the
 * modem and attaches it. The destructor detaches the channel before it removes the clock.
 * Unsolicited reports are appended under the mutex, and card-gone reports only bump an atomic
 * counter.
 */
#pragma once

#include "devengine/at/AtChannel.h"
#include "platform/core/ManualClock.h"
#include "tests/devengine/support/ScriptedModemLink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace devengine::test {

// Gives an empty prefix and a five-second timeout unless the test passes others, and leaves the
// last field value-initialised.
inline at::AtCommand command(std::string text, std::string prefix = {},
                             std::chrono::milliseconds timeout = std::chrono::milliseconds(5000))
{
    return at::AtCommand{std::move(text), std::move(prefix), timeout, {}};
}

// A channel attached to a scripted modem, with the manual clock installed and the
// unsolicited reports and card-gone reports it hands out collected.
class AtChannelFixture : public testing::Test {
protected:
    AtChannelFixture()
        : channel([this](const at::UnsolicitedReport& r) {
                      std::lock_guard lock(mutex);
                      unsolicited.push_back(r);
                  },
                  [this] { ++goneReports; })
    {
        platform::setClock(&clock);
        modem->open();
        channel.attach(modem);
    }
    ~AtChannelFixture() override
    {
        channel.detach();
        platform::setClock(nullptr);
    }

    platform::ManualClock clock;
    std::shared_ptr<ScriptedModemLink> modem = std::make_shared<ScriptedModemLink>();
    std::mutex mutex;
    std::vector<at::UnsolicitedReport> unsolicited;
    std::atomic<int> goneReports{0};
    // Declared last, so the channel is built after the clock, modem, mutex, vector and counter its
    // callbacks use, and is destroyed before any of them.
    at::AtChannel channel;
};

} // namespace devengine::test
