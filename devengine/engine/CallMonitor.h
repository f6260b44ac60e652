#pragma once

#include "devengine/at/CallParsers.h"
#include "devengine/engine/CallChanges.h"
#include "platform/core/Clock.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devengine {

class Engine;

// Owns the engine's picture of the modem's voice calls: the list +CLCC gave last, the ringing
// call and what the program has been told of it. It reads +CLCC again after each call report
// of the modem (RING, +CLIP, +CCWA, NO CARRIER, BUSY, NO ANSWER) and once a second while calls
// exist, so that a modem that reports nothing itself is followed too, and turns each change the
// program did not ask for into the incoming-call callback and the WM_ENGINE_CALL_* messages.
// A modem without +CLCC is followed by its reports alone.
// The program's own commands run through it too (see runOwn), so that what they change is
// taken as done, not told back. Every notice goes out through the engine's event thread, in
// the order the changes were seen.
class CallMonitor {
public:
    // deliver queues a notice task on the engine's event thread; polling asks for (or stops)
    // the once-a-second look.
    CallMonitor(Engine& engine, std::function<void(std::function<void()>)> deliver,
                std::function<void(bool)> polling);

    // The modem's reports, on the engine's event thread.
    void ringReported();                            // RING or a voice +CRING
    void callerReported(const std::string& number); // +CLIP
    void waitingReported(const std::string& number);// +CCWA
    void endReported(CallCause cause);              // NO CARRIER, BUSY, NO ANSWER
    // The same report as it arrives, on the link's thread (without waiting for anything): a
    // list read meanwhile that shows the dialled call gone learns why.
    void endArrived(CallCause cause);
    // The once-a-second look (watch thread).
    void poll();
    // A new card: nothing of the last one's calls is left.
    void reset();

    // What an own command may ask while it runs: the calls as +CLCC lists them now (nullopt
    // when the modem gives no list), and the calls as last known.
    struct Own {
        std::function<std::optional<std::vector<at::CurrentCall>>()> list;
        const std::vector<at::CurrentCall>& known;
        bool dialled = false;  // set by a dial the modem took: its call is followed
    };
    // Fixes the calls after an own command: before, after (read, or a copy of before when the
    // modem gives no list: listed false) and the command's status.
    using Adjust = std::function<void(const std::vector<at::CurrentCall>& before,
                                      std::vector<at::CurrentCall>& after, bool listed, int status)>;
    // One of the program's own call commands: command runs under the monitor's lock, then the
    // calls are read again and taken as they are, without telling the program (it knows what it
    // asked for). Returns what command returned.
    int runOwn(const std::function<int(Own&)>& command, const Adjust& adjust = {});
    // Reads +CLCC for the program (MEC_SendCLCCCmd), and tells what changed as a look would.
    int readCalls(std::vector<at::CurrentCall>& calls);
    // The calls as last known.
    std::vector<at::CurrentCall> calls();

    // Longest gap between two rings of one call when the modem cannot list its calls: after it
    // the caller is taken to have given up.
    static constexpr std::chrono::seconds kRingGap{8};
    // Rings of a known ringing call closer together than this read no list.
    static constexpr std::chrono::seconds kRingLookGap{1};
    // How long a dial the modem took may stay out of its list before it counts as ended.
    static constexpr std::chrono::seconds kDialListWait{10};

private:
    // Reads +CLCC into calls; the command's status. Learns
    // whether the modem has +CLCC at all.
    int readLocked(std::vector<at::CurrentCall>& calls);
    // What the calls are now for a modem without +CLCC, from its reports.
    std::vector<at::CurrentCall> reportedLocked(CallCause cause) const;
    void refresh(CallCause cause);
    // Takes after as the calls, tells what changed unless own, and keeps the ring's state.
    void applyLocked(std::vector<at::CurrentCall> after, CallCause cause, bool own);
    void announceRing();
    bool knownLocked(const at::CurrentCall& call) const;
    void followUnlistedDialLocked(const std::vector<at::CurrentCall>& after, CallCause cause,
                                  std::vector<CallNotice>& notices);
    void updatePollingLocked();

    Engine& m_engine;
    std::function<void(std::function<void()>)> m_deliver;
    std::function<void(bool)> m_polling;

    std::mutex m_mutex;
    std::vector<at::CurrentCall> m_calls;
    std::optional<bool> m_hasClcc;   // unknown until the modem answered AT+CLCC once
    RingNotice m_ring = RingNotice::None;
    std::string m_ringNumber;        // the caller as +CLIP / +CCWA / +CLCC told it
    platform::Clock::TimePoint m_lastRing{};
    // BUSY or NO ANSWER as it arrived, not yet matched to a dial (a CallCause, -1 for none).
    std::atomic<int> m_endReported{-1};
    std::optional<int> m_deferredDial;    // a dialled call the list no longer shows, kept one look
    // A dial the modem took whose call its list did not show yet, and until when it may not.
    bool m_dialUnlisted = false;
    platform::Clock::TimePoint m_dialListedBy{};
    bool m_pollingOn = false;
};

} // namespace devengine
