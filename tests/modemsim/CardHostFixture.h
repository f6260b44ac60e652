#pragma once

#include "modemsim/card/SimulatedCard.h"

#include "platform/core/ManualClock.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace modemsim {

// A simulated card under a manual clock, with a host that collects what the card sends.
class CardHostFixture : public testing::Test {
protected:
    CardHostFixture() { platform::setClock(&m_clock); }
    ~CardHostFixture() override
    {
        m_card.reset();
        platform::setClock(nullptr);
    }

    void start(const char* scenario)
    {
        m_card = std::make_unique<SimulatedCard>(scenario);
        ASSERT_TRUE(connectHost());
    }

    bool connectHost()
    {
        m_host = m_card->connect(
            [this](const std::string& bytes) {
                std::lock_guard lock(m_mutex);
                m_received += bytes;
                m_cv.notify_all();
            },
            [this] {
                std::lock_guard lock(m_mutex);
                ++m_closedCalls;
                m_cv.notify_all();
            });
        return m_host != 0;
    }

    // Waits until `text` has arrived; returns and consumes everything up to and including it.
    std::string waitFor(const std::string& text)
    {
        std::unique_lock lock(m_mutex);
        platform::clock().waitFor(m_cv, lock, std::chrono::minutes(10),
                                  [&] { return m_received.find(text) != std::string::npos; });
        const std::size_t end = m_received.find(text);
        if (end == std::string::npos)
            return "(nothing)";
        std::string got = m_received.substr(0, end + text.size());
        m_received.erase(0, end + text.size());
        return got;
    }

    // Sends a command line and returns the answer up to its final OK or error.
    std::string command(const std::string& line, const std::string& final = "OK\r\n")
    {
        EXPECT_TRUE(m_card->send(line + "\r"));
        return waitFor(final);
    }

    int closedCalls()
    {
        std::unique_lock lock(m_mutex);
        platform::clock().waitFor(m_cv, lock, std::chrono::minutes(10), [&] { return m_closedCalls > 0; });
        return m_closedCalls;
    }

    platform::ManualClock m_clock;
    std::unique_ptr<SimulatedCard> m_card;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::string m_received;
    int m_closedCalls = 0;
    SimulatedCard::HostId m_host = 0;
};

} // namespace modemsim
