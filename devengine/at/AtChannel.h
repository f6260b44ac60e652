#pragma once

#include "devengine/at/AtCommand.h"
#include "devengine/at/LineReader.h"
#include "devengine/at/UnsolicitedCodes.h"
#include "devengine/link/Link.h"
#include "platform/core/Clock.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace devengine::at {

// Owns the conversation over one link at a time: runs commands one after another in the order
// they were asked for, each within its time limit, and hands unsolicited codes, which may come
// at any moment (also in the middle of an answer), to the unsolicited handler. After a command
// ran out of time its answer may still come; the channel then resynchronises with a probe
// before it sends the next command, so that no command takes an earlier one's answer.
class AtChannel {
public:
    // Called on the link's thread, without the channel's lock; must only hand the report on.
    using UnsolicitedHandler = std::function<void(const UnsolicitedReport&)>;
    // Called on the link's thread once the attached link reports that it closed.
    using GoneHandler = std::function<void()>;

    AtChannel(UnsolicitedHandler onUnsolicited, GoneHandler onGone);
    ~AtChannel();
    AtChannel(const AtChannel&) = delete;
    AtChannel& operator=(const AtChannel&) = delete;

    // Starts talking over link (already open). Replaces any attached link.
    void attach(std::shared_ptr<Link> link);
    // Stops talking over the attached link and returns it (for the caller to close); commands
    // waiting fail with PortGone.
    std::shared_ptr<Link> detach();
    bool attached() const;

    // Runs cmd and waits for its answer. Safe from any thread except the link's own.
    AtResponse execute(const AtCommand& cmd);

private:
    // Sent to resynchronise after a command ran out of time: the modem answers in order, so
    // the first answer that carries its prefix ends everything it was asked before. (Its time
    // limit is unused: the probe spends the time of the command it precedes.)
    static const AtCommand kResyncProbe;
    struct Pending;
    // What may still arrive from commands the channel stopped waiting for.
    struct Backlog {
        bool inStep = true;  // every command sent has had its answer, or a probe came after it
        std::optional<std::string> commandPrefix;  // an abandoned command's answer may come
        int probeAnswers = 0;        // answers of abandoned probes that may still come
        bool inProbeAnswer = false;  // such an answer has begun
    };

    // Sends p's command over the attached link (kept in link) and waits for its final result
    // until deadline (answering a prompt when one comes); leaves p done or its outcome set to
    // TimedOut or PortGone. The caller drops link after unlocking: when the link was detached
    // meanwhile that is its last reference, and closing it waits for its reader thread, which
    // may be waiting for the channel's lock.
    void converseLocked(Pending& p, platform::Clock::TimePoint deadline,
                        std::unique_lock<std::mutex>& lock, std::shared_ptr<Link>& link);
    // Brings the line back in step before the command of owner is sent; false when the probe
    // got no answer in time or the port went.
    bool resyncLocked(Pending& owner, platform::Clock::TimePoint deadline,
                      std::unique_lock<std::mutex>& lock, std::shared_ptr<Link>& link);
    void onClosed(const Link* link);
    // Returns the report to hand out, if the line was (the end of) an unsolicited code.
    std::optional<UnsolicitedReport> takeLine(std::string line);
    // True for a line of an answer that comes after the channel stopped waiting for it.
    bool takeLateLine(const std::string& line);
    void failAllLocked();

    UnsolicitedHandler m_onUnsolicited;
    GoneHandler m_onGone;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::shared_ptr<Link> m_link;
    LineReader m_reader;
    std::deque<Pending*> m_queue;  // front: the command on the line (once sent)
    Pending* m_active = nullptr;
    std::optional<UnsolicitedReport> m_awaitingPdu;
    bool m_gone = false;  // the attached link reported that it closed
    // The incoming data ended a command or showed its prompt: its waiter is woken once the data
    // handler has let go of the mutex, so it does not wake only to wait for the mutex.
    bool m_wakeWaiter = false;
    Backlog m_backlog;
};

} // namespace devengine::at
