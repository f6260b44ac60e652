#pragma once

// What a test that dials through pppd's stand-in (pppd_standin) sets up: the stand-in's folders,
// the default connection profile, and the wait for pppd's news.
#include "PumpUntil.h"
#include "ScratchDir.h"

#include "engine/settings/Settings.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

// The folders the stand-in works in, inside a scratch folder of the test's own: net/ (the link's
// interface and its counters, as the kernel shows them) and run/ (its pid files); the stand-in
// is told of them through its environment. Removed with everything in them when the object goes.
class StandInDialUp {
public:
    StandInDialUp()
        : m_scratch("pppd-standin")
    {
        std::filesystem::create_directories(net());
        std::filesystem::create_directories(run());
        ::setenv("MODEMDESK_STANDIN_NET", net().c_str(), 1);
        ::setenv("MODEMDESK_STANDIN_RUN", run().c_str(), 1);
    }

    const std::filesystem::path& root() const { return m_scratch.path(); }
    std::filesystem::path net() const { return root() / "net"; }
    std::filesystem::path run() const { return root() / "run"; }

    // Moves the link's byte counters, once the link is up.
    void setCounters(const char* sent, const char* received) const
    {
        std::ofstream(net() / "ppp0/statistics/tx_bytes") << sent << "\n";
        std::ofstream(net() / "ppp0/statistics/rx_bytes") << received << "\n";
    }

private:
    ScratchDir m_scratch;
};

// The default connection profile as an operator's web access over IP: its name, the number
// dialled and the access point "internet".
inline NetConfigRecord& UseWebProfile(const char* dialNumber)
{
    NetConfigRecord& profile = DefaultProfile();
    profile.setText(NetConfigRecord::Name, "Operator web");
    profile.setText(NetConfigRecord::DialNumber, dialNumber);
    profile.setText(NetConfigRecord::ApnMode, "0");
    profile.setText(NetConfigRecord::Apn, "internet");
    profile.setText(NetConfigRecord::PdpType, "IP");
    return profile;
}

// Runs the UI thread's events and window messages until done holds, for 30 s at most: pppd is a
// real process whose news come in their own time.
inline bool PumpWhilePppdRuns(const std::function<bool()>& done)
{
    return PumpUntil(done, std::chrono::seconds(30));
}
