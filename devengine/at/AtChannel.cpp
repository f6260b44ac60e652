/*
 * Runs AT commands over the attached link one at a time and routes each incoming line either to
 * the command on the line or to the unsolicited handler. execute puts a Pending from its own stack
 * into m_queue and waits on m_changed until it is at the front with nothing active. converseLocked
 * then writes the command, while the link's data handler feeds bytes through m_reader into
 * takeLine, which fills the active Pending and marks it done. All shared state is guarded by
 * m_mutex, and writes and both handlers run with it released. After a timeout, m_backlog records
 * what may still arrive, takeLateLine swallows it, and resyncLocked sends kResyncProbe before the
 * next command.
 */
#include "devengine/at/AtChannel.h"

#include "platform/core/Clock.h"

#include <algorithm>
#include <utility>

namespace devengine::at {

namespace {

bool startsWith(std::string_view line, std::string_view prefix)
{
    return line.substr(0, prefix.size()) == prefix;
}

} // namespace

const AtCommand AtChannel::kResyncProbe{"AT+CMEE?", "+CMEE:", std::chrono::milliseconds(5000), {}};

// Lives on the stack of the execute or resyncLocked call that waits for it, while m_queue and
// m_active only point at it. It must leave both before that call returns, which leave() and the
// resync step see to.
struct AtChannel::Pending {
    explicit Pending(const AtCommand& c) : cmd(c) {}
    const AtCommand& cmd;
    AtResponse response;
    bool done = false;
    bool promptSeen = false;

    // Compares identity, not text, so a caller's own command with the probe's text is not treated
    // as a probe.
    bool isProbe() const { return &cmd == &kResyncProbe; }
};

AtChannel::AtChannel(UnsolicitedHandler onUnsolicited, GoneHandler onGone)
    : m_onUnsolicited(std::move(onUnsolicited)), m_onGone(std::move(onGone))
{
}

AtChannel::~AtChannel()
{
    // The handlers capture this, so they are cleared before the channel goes away.
    if (std::shared_ptr<Link> link = detach()) {
        link->setDataHandler({});
        link->setClosedHandler({});
    }
}

void AtChannel::attach(std::shared_ptr<Link> link)
{
    if (std::shared_ptr<Link> old = detach()) {
        old->setDataHandler({});
        old->setClosedHandler({});
    }
    if (!link)
        return;
    // Both handlers compare against this raw pointer, so data or a close report from a link that
    // has since been replaced or detached is ignored.
    const Link* raw = link.get();
    link->setDataHandler([this, raw](const char* data, std::size_t size) {
        std::vector<UnsolicitedReport> reports;
        bool wake = false;
        {
            std::lock_guard lock(m_mutex);
            // Data arriving before m_link is assigned at the end of attach is also dropped here,
            // because the handler is installed first.
            if (m_link.get() != raw || m_gone)
                return;
            std::vector<ReaderEvent> events;
            // The reader looks for a "> " prompt only while the active command has text to send
            // after one and has not seen the prompt yet.
            bool promptExpected = m_active && !m_active->cmd.afterPrompt.empty()
                                  && !m_active->promptSeen;
            m_reader.feed(std::string_view(data, size), promptExpected, events);
            for (ReaderEvent& event : events) {
                if (event.kind == ReaderEvent::Kind::Line) {
                    if (auto report = takeLine(std::move(event.text)))
                        reports.push_back(std::move(*report));
                } else if (event.kind == ReaderEvent::Kind::Prompt && m_active) {
                    m_active->promptSeen = true;
                    m_wakeWaiter = true;
                } else if (event.kind == ReaderEvent::Kind::Overflow) {
                    // An over-long line was dropped, so a PDU still awaited is abandoned and the
                    // running answer is flagged as damaged.
                    m_awaitingPdu.reset();
                    if (m_active)
                        m_active->response.damaged = true;
                }
            }
            wake = std::exchange(m_wakeWaiter, false);
        }
        if (wake)
            m_changed.notify_all();
        // Reports are handed out only after the mutex is released, in the order their lines came.
        for (const UnsolicitedReport& report : reports)
            m_onUnsolicited(report);
    });
    link->setClosedHandler([this, raw] { onClosed(raw); });
    std::lock_guard lock(m_mutex);
    m_link = std::move(link);
    // A fresh link starts with no close report, an empty reader and no backlog.
    m_gone = false;
    m_reader.reset();
    m_awaitingPdu.reset();
    m_backlog = {};
}

std::shared_ptr<Link> AtChannel::detach()
{
    std::lock_guard lock(m_mutex);
    std::shared_ptr<Link> link = std::move(m_link);
    m_link.reset();
    m_gone = false;
    // Every queued or running command ends with PortGone, and its execute call wakes through the
    // notify in failAllLocked.
    failAllLocked();
    m_reader.reset();
    m_awaitingPdu.reset();
    m_backlog = {};
    return link;
}

bool AtChannel::attached() const
{
    std::lock_guard lock(m_mutex);
    return m_link && !m_gone;
}

AtResponse AtChannel::execute(const AtCommand& cmd)
{
    platform::Clock& clock = platform::clock();
    Pending pending(cmd);
    std::shared_ptr<Link> link;  // goes after the lock is released (see converseLocked)
    std::unique_lock lock(m_mutex);
    // Without a usable link, the response keeps its default outcome, PortGone, and the command is
    // never queued.
    if (!m_link || m_gone)
        return pending.response;

    // One deadline covers queueing, the resync probe and the answer. Example: with a timeout of
    // 5000 ms and 3000 ms spent in the queue, 2000 ms are left for the probe and the command
    // together.
    const auto deadline = clock.now() + cmd.timeout;
    m_queue.push_back(&pending);
    auto leave = [&] {
        if (m_active == &pending)
            m_active = nullptr;
        m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), &pending), m_queue.end());
        m_changed.notify_all();
    };

    // m_queue is not empty here because pending stays in it until leave(). The predicate also ends
    // the wait once failAllLocked has marked pending done.
    bool myTurn = clock.waitUntil(m_changed, lock, deadline, [&] {
        return pending.done || (m_queue.front() == &pending && m_active == nullptr);
    });
    // Resync runs only after an earlier command was abandoned (inStep false). If the probe fails,
    // this command is never sent and ends TimedOut, or PortGone when resyncLocked marked it done.
    bool ready = !pending.done && myTurn
                 && (m_backlog.inStep || resyncLocked(pending, deadline, lock, link));
    if (ready)
        converseLocked(pending, deadline, lock, link);
    else if (!pending.done)
        pending.response.outcome = AtResponse::Outcome::TimedOut;
    // Runs on every path that queued pending, so the next waiter can reach the front. It clears
    // m_active only if it still points at pending.
    leave();
    return pending.response;
}

void AtChannel::converseLocked(Pending& p, platform::Clock::TimePoint deadline,
                               std::unique_lock<std::mutex>& lock, std::shared_ptr<Link>& link)
{
    platform::Clock& clock = platform::clock();
    // Set before the write, so lines that arrive as soon as the command leaves are matched to p.
    m_active = &p;
    link = m_link;
    lock.unlock();
    // The mutex is released around every write, so the data handler can take lines while the write
    // runs.
    bool written = link->write(p.cmd.text + "\r");
    lock.lock();
    // A failed write counts as PortGone unless a close report has already ended p.
    if (!written && !p.done) {
        p.response.outcome = AtResponse::Outcome::PortGone;
        return;
    }

    bool promptAnswered = false;
    while (!p.done) {
        // Wakes when p is done or when a prompt has come that is not yet answered; at most one
        // prompt is answered per command.
        bool woke = clock.waitUntil(m_changed, lock, deadline, [&] {
            return p.done || (p.promptSeen && !promptAnswered);
        });
        if (!woke) {
            // p stays not done, and with m_active cleared a late final result is no longer taken
            // as p's. A probe raises probeAnswers; any other command takes the line out of step
            // and leaves its prefix, so its late lines can be recognised.
            p.response.outcome = AtResponse::Outcome::TimedOut;
            if (m_active == &p)
                m_active = nullptr;
            if (p.isProbe()) {
                ++m_backlog.probeAnswers;
            } else {
                m_backlog.inStep = false;
                m_backlog.commandPrefix = p.cmd.prefix;
            }
            // A modem still waiting for the text (or working on it) is told to drop it.
            if (!p.cmd.afterPrompt.empty()) {
                lock.unlock();
                link->write("\x1B");
                lock.lock();
            }
            return;
        }
        if (!p.done && p.promptSeen && !promptAnswered) {
            promptAnswered = true;
            lock.unlock();
            // The text after the prompt is ended with Ctrl-Z.
            bool sent = link->write(p.cmd.afterPrompt + "\x1A");
            lock.lock();
            if (!sent && !p.done) {
                p.response.outcome = AtResponse::Outcome::PortGone;
                return;
            }
        }
    }
}

bool AtChannel::resyncLocked(Pending& owner, platform::Clock::TimePoint deadline,
                             std::unique_lock<std::mutex>& lock, std::shared_ptr<Link>& link)
{
    Pending probe(kResyncProbe);
    converseLocked(probe, deadline, lock, link);
    if (m_active == &probe)
        m_active = nullptr;
    // A lost port ends the owner too, so execute reports PortGone rather than TimedOut.
    if (probe.response.outcome == AtResponse::Outcome::PortGone && !owner.done) {
        owner.done = true;
        owner.response.outcome = AtResponse::Outcome::PortGone;
    }
    // Any final result, ERROR included, counts: only its arrival matters, not its kind.
    if (probe.response.outcome != AtResponse::Outcome::Completed)
        return false;
    // The modem answers in order: whatever it owed from before the probe has come by now.
    m_backlog.inStep = true;
    m_backlog.commandPrefix.reset();
    return true;
}

void AtChannel::onClosed(const Link* link)
{
    {
        std::lock_guard lock(m_mutex);
        // Close reports from a replaced or detached link, and repeated ones, are ignored.
        if (m_link.get() != link || m_gone)
            return;
        m_gone = true;
        failAllLocked();
    }
    // Called after the mutex is released.
    if (m_onGone)
        m_onGone();
}

std::optional<UnsolicitedReport> AtChannel::takeLine(std::string line)
{
    // The line after a PDU-carrying code is that PDU, whatever it looks like, and it completes the
    // stored report.
    if (m_awaitingPdu) {
        UnsolicitedReport report = std::move(*m_awaitingPdu);
        m_awaitingPdu.reset();
        report.pdu = std::move(line);
        return report;
    }
    // Late lines of abandoned commands are dropped before any other check sees them.
    if (takeLateLine(line))
        return std::nullopt;
    Pending* active = m_active;
    if (active) {
        if (line == active->cmd.text)
            return std::nullopt;  // echo
        const std::string& prefix = active->cmd.prefix;
        // A line with the command's prefix is an information line even if it would also match an
        // unsolicited code, because this check comes first.
        if (!prefix.empty() && startsWith(line, prefix)) {
            active->response.lines.push_back(std::move(line));
            return std::nullopt;
        }
        auto final = classifyFinalResult(line);
        // A call that ends while another command runs: the line is the call's, not the answer.
        if (final && !mayEndWithCallResult(active->cmd.text)) {
            if (auto kind = callEndKind(line))
                return UnsolicitedReport{*kind, std::move(line), {}};
        }
        // m_wakeWaiter makes the data handler wake the waiter once it has released the mutex.
        if (final) {
            active->response.final = *final;
            active->response.outcome = AtResponse::Outcome::Completed;
            active->done = true;
            m_active = nullptr;
            m_wakeWaiter = true;
            return std::nullopt;
        }
    }
    if (auto kind = matchUnsolicited(line)) {
        UnsolicitedReport report{*kind, std::move(line), {}};
        // A code that carries a PDU is held in m_awaitingPdu and handed out only together with the
        // next line.
        if (carriesPdu(*kind)) {
            m_awaitingPdu = std::move(report);
            return std::nullopt;
        }
        return report;
    }
    // With nothing running, only a line that callEndKind recognises is reported; any other stray
    // line is dropped.
    if (!active) {
        if (auto kind = callEndKind(line))
            return UnsolicitedReport{*kind, std::move(line), {}};
        return std::nullopt;
    }
    // Unprefixed lines become information lines only for ordinary commands. The probe keeps none,
    // so its lines are only its "+CMEE:" answers, which takeLateLine relies on.
    if (!active->isProbe())
        active->response.lines.push_back(std::move(line));
    return std::nullopt;
}

bool AtChannel::takeLateLine(const std::string& line)
{
    const bool final = classifyFinalResult(line).has_value();
    // Inside a late probe answer only the final result is swallowed; it closes the answer and
    // lowers the count. Other lines go on to normal handling.
    if (m_backlog.inProbeAnswer) {
        if (final) {
            m_backlog.inProbeAnswer = false;
            --m_backlog.probeAnswers;
        }
        return final;
    }
    const Pending* active = m_active;
    const bool probing = active && active->isProbe();
    // A running probe takes the first probe answer for its own; any other time it is a late one.
    if (m_backlog.probeAnswers > 0 && !probing && startsWith(line, kResyncProbe.prefix)
        && !(active && active->cmd.prefix == kResyncProbe.prefix)) {
        m_backlog.inProbeAnswer = true;
        return true;
    }
    // Once an ordinary command runs, or the probe has its own answer line, nothing more can belong
    // to the abandoned command.
    if ((active && !probing) || (probing && !active->response.lines.empty()))
        return false;
    // Nothing runs, or the probe still waits for its answer: what comes belongs to the
    // abandoned command.
    const std::optional<std::string>& prefix = m_backlog.commandPrefix;
    // Example: after AT+CPIN? timed out, a "+CPIN: READY" that arrives while idle or before the
    // probe's answer is swallowed here.
    if (prefix && !prefix->empty() && startsWith(line, *prefix))
        return true;
    // The abandoned command's final result clears its backlog. It is swallowed while a probe
    // waits; when idle it is passed on, and takeLine may still report it as a call end.
    if (final) {
        m_backlog.commandPrefix.reset();
        return probing;
    }
    return false;
}

void AtChannel::failAllLocked()
{
    // Called with m_mutex held.
    if (m_active && !m_active->done) {
        m_active->done = true;
        m_active->response.outcome = AtResponse::Outcome::PortGone;
    }
    for (Pending* pending : m_queue) {
        if (!pending->done) {
            pending->done = true;
            pending->response.outcome = AtResponse::Outcome::PortGone;
        }
    }
    m_active = nullptr;
    m_changed.notify_all();
}

} // namespace devengine::at
