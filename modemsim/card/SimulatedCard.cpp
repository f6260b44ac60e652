/*
 * Runs a simulated modem port on a thread of its own. send() cuts the host's bytes into lines
 * under m_mutex, and run() on the card thread answers them through the AtServer in processLines.
 * Replies and unsolicited codes gather in m_outgoing, and deliver() hands them to the host's
 * handler with m_mutex released, so a handler may call back into the card. Control functions
 * change the model through update() and wake the thread. A held reply and SIM initialisation
 * become deadlines that waitForWork sleeps until, and m_deliveryMutex keeps handler calls and
 * disconnect() apart.
 */
#include "modemsim/card/SimulatedCard.h"

#include "platform/core/ThreadName.h"

#include "modemsim/card/Scenario.h"

namespace modemsim {

SimulatedCard::SimulatedCard(std::string_view scenario)
{
    // Scenario::apply leaves the model untouched for an unknown name, so this second call is what
    // gives the fallback.
    if (!Scenario::apply(scenario, m_model))
        Scenario::apply("ready", m_model);
    m_server = std::make_unique<AtServer>(m_model);
    m_thread = std::thread([this] {
        platform::nameThisThread("sim-card");
        run();
    });
}

SimulatedCard::~SimulatedCard()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_cv.notify_all();
    m_thread.join();
}

SimulatedCard::HostId SimulatedCard::connect(OutputHandler output, ClosedHandler closed)
{
    std::lock_guard lock(m_mutex);
    if (!m_plugged || m_host)
        return 0;
    // Ids count up from 1, so 0 never names a hold. Clearing the assembler keeps a half line left
    // by a previous host out of this host's first command.
    m_host = Host{++m_lastHostId, std::move(output), std::move(closed)};
    m_assembler.clear();
    return m_host->id;
}

void SimulatedCard::disconnect(HostId host)
{
    // Takes m_deliveryMutex before m_mutex, the same order deliver() uses, so the two cannot
    // deadlock. It is recursive, so a handler running on the card thread can disconnect itself;
    // from any other thread this waits until a handler under way returns.
    std::lock_guard delivery(m_deliveryMutex);
    std::lock_guard lock(m_mutex);
    if (!m_host || m_host->id != host)
        return;
    m_host.reset();
    m_lines.clear();
    m_assembler.clear();
}

bool SimulatedCard::send(std::string_view bytes)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_plugged || !m_host)
            return false;
        for (ReceivedLine& line : m_assembler.feed(bytes))
            m_lines.push_back(std::move(line));
    }
    // wake() locks m_mutex itself, and m_mutex is not recursive, so every caller calls wake() only
    // after releasing its own lock.
    wake();
    return true;
}

void SimulatedCard::plug()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_plugged)
            return;
        m_plugged = true;
        // A card that comes back starts afresh: radio on, SIM asking for its PIN again,
        // the port's settings at their defaults.
        m_model.powerCycle();
        // A deadline left from before the unplug would finish the fresh SIM's initialisation
        // early; advanceSimInit sets a new one. The new server puts the port's settings back to
        // their defaults.
        m_simInitAt.reset();
        m_server = std::make_unique<AtServer>(m_model);
    }
    wake();
}

void SimulatedCard::unplug()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_plugged)
            return;
        m_plugged = false;
        m_lines.clear();
        m_outgoing.clear();
        m_heldReply.clear();
        m_busyUntil.reset();
        if (m_host) {
            // The host's closed handler is kept so that deliver() calls it once, on the card
            // thread. Dropping m_host lets connect() succeed again after the next plug.
            m_pendingClose = m_host->closed;
            m_host.reset();
        }
    }
    wake();
}

bool SimulatedCard::plugged() const
{
    std::lock_guard lock(m_mutex);
    return m_plugged;
}

bool SimulatedCard::applyScenario(std::string_view name)
{
    bool known = false;
    // update() runs the change before it returns, so `known` is set by the time it is read. An
    // unknown name leaves the model as it was but still wakes the card.
    update([&](CardModel& model) { known = Scenario::apply(name, model); });
    return known;
}

void SimulatedCard::setSignal(int rssi)
{
    update([rssi](CardModel& m) { m.network().setRssi(rssi); });
}

void SimulatedCard::setCondition(NetworkCondition condition)
{
    update([condition](CardModel& m) { m.network().setCondition(condition); });
}

void SimulatedCard::setDomain(ServiceDomain domain)
{
    update([domain](CardModel& m) { m.network().setDomain(domain); });
}

void SimulatedCard::setSupply(int level)
{
    update([level](CardModel& m) { m.setSupplyLevel(level); });
}

void SimulatedCard::setRadio(bool on)
{
    update([on](CardModel& m) { m.setRadioMode(on ? RadioMode::Full : RadioMode::Offline); });
}

SimulatedCard::CarrierId SimulatedCard::addCarrierDropHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_carrierMutex);
    m_carrierHandlers.emplace_back(++m_lastCarrierId, std::move(handler));
    return m_lastCarrierId;
}

void SimulatedCard::removeCarrierDropHandler(CarrierId id)
{
    std::lock_guard lock(m_carrierMutex);
    std::erase_if(m_carrierHandlers, [id](const auto& h) { return h.first == id; });
}

void SimulatedCard::dropCarrier()
{
    std::lock_guard lock(m_carrierMutex);
    for (const auto& [id, handler] : m_carrierHandlers)
        handler();
}

void SimulatedCard::removeSim()
{
    update([](CardModel& m) { m.sim().remove(); });
}

void SimulatedCard::insertSim()
{
    update([](CardModel& m) { m.sim().insert(); });
}

void SimulatedCard::lockSimWithPin()
{
    update([](CardModel& m) {
        m.sim().setPinRequestEnabled(true);
        m.sim().remove();
        m.sim().insert();
    });
}

void SimulatedCard::lockSimWithPuk()
{
    update([](CardModel& m) { m.sim().lockWithPuk(); });
}

void SimulatedCard::receiveSms(const IncomingSms& sms)
{
    update([&sms](CardModel& m) {
        const int reference = sms.reference >= 0 ? sms.reference : m.nextMessageReference();
        for (std::string& pdu : deliverPdus(sms, reference, m.smsCentre()))
            m.arrivals().push_back({std::move(pdu), sms.flash});
    });
}

void SimulatedCard::failNextSend()
{
    update([](CardModel& m) { m.setFailNextSend(true); });
}

void SimulatedCard::fillMessageMemory(const std::string& memory)
{
    update([&memory](CardModel& m) { m.messages().fill(memory); });
}

void SimulatedCard::update(const std::function<void(CardModel&)>& change)
{
    {
        std::lock_guard lock(m_mutex);
        // The change and simChanged() both run under m_mutex, so the card thread never sees half a
        // change. For the same reason, change must not call back into the card, since m_mutex is
        // not recursive.
        change(m_model);
        m_model.simChanged();
    }
    wake();
}

void SimulatedCard::inspect(const std::function<void(const CardModel&)>& reader) const
{
    std::lock_guard lock(m_mutex);
    reader(m_model);
}

void SimulatedCard::wake()
{
    {
        std::lock_guard lock(m_mutex);
        m_wake = true;
    }
    m_cv.notify_all();
}

void SimulatedCard::processLines(platform::Clock::TimePoint now)
{
    // Runs with m_mutex held. A reply with a delay of 2 s produced at t is released on the first
    // pass at or after t+2 s.
    if (m_busyUntil && now >= *m_busyUntil) {
        m_outgoing += m_heldReply;
        m_heldReply.clear();
        m_busyUntil.reset();
    }
    // While a reply is held back, no further line is answered, so lines sent meanwhile wait their
    // turn in order.
    while (!m_busyUntil && !m_lines.empty()) {
        const ReceivedLine line = std::move(m_lines.front());
        m_lines.pop_front();
        ServerOutput out;
        if (line.kind != ReceivedLine::Kind::Command) {
            out = m_server->handleText(line.text, line.kind == ReceivedLine::Kind::CancelledText);
        } else if (line.overflow) {
            m_outgoing += AtServer::frame("ERROR");
            continue;
        } else {
            ++m_commandLines;
            out = m_server->handleLine(line.text);
        }
        // After a command that asks for text, such as a message body, the assembler treats the
        // following bytes as text rather than as command lines.
        if (m_server->awaitingText())
            m_assembler.expectText();
        if (out.delay.count() > 0) {
            m_heldReply = std::move(out.text);
            m_busyUntil = now + out.delay;
        } else {
            m_outgoing += out.text;
        }
        advanceSimInit(now);
        m_outgoing += m_server->unsolicited();
    }
}

// A SIM that became ready finishes loading its files a while later.
void SimulatedCard::advanceSimInit(platform::Clock::TimePoint now)
{
    if (!m_model.simInitPending()) {
        m_simInitAt.reset();
        return;
    }
    // The deadline is set the first time the pending state is seen. With a duration of 3 s first
    // seen at t, initialisation finishes on the first pass at or after t+3 s.
    if (!m_simInitAt)
        m_simInitAt = now + m_model.simInitDuration();
    if (now >= *m_simInitAt) {
        m_model.finishSimInit();
        m_simInitAt.reset();
    }
}

bool SimulatedCard::deliver(std::unique_lock<std::mutex>& lock)
{
    // Returns true when it did, or may have done, some work, so that run() loops again without
    // waiting. The closed handler runs without m_mutex but under m_deliveryMutex, so a
    // disconnect() on another thread waits for it to finish.
    if (m_pendingClose) {
        ClosedHandler closed = std::move(*m_pendingClose);
        m_pendingClose.reset();
        lock.unlock();
        {
            std::lock_guard delivery(m_deliveryMutex);
            if (closed)
                closed();
        }
        lock.lock();
        return true;
    }
    if (m_outgoing.empty() || !m_host)
        return false;
    // m_mutex is dropped before m_deliveryMutex is taken, keeping the lock order that disconnect()
    // uses.
    lock.unlock();
    std::lock_guard delivery(m_deliveryMutex);
    lock.lock();
    // The host may have gone while the lock was free.
    if (!m_host || m_outgoing.empty())
        return true;
    OutputHandler output = m_host->output;
    // The text is moved out and m_outgoing cleared explicitly, since a moved-from string is not
    // guaranteed to be empty. The handler then runs without m_mutex.
    const std::string text = std::move(m_outgoing);
    m_outgoing.clear();
    lock.unlock();
    if (output)
        output(text);
    lock.lock();
    return true;
}

void SimulatedCard::waitForWork(std::unique_lock<std::mutex>& lock)
{
    std::optional<platform::Clock::TimePoint> deadline = m_busyUntil;
    if (m_simInitAt && (!deadline || *m_simInitAt < *deadline))
        deadline = m_simInitAt;
    const auto woken = [this] { return m_stop || m_wake; };
    // Unplugged, the card has nothing to do at any time: it waits to be plugged in again rather
    // than spin on a deadline that passed.
    if (deadline && m_plugged)
        platform::clock().waitUntil(m_cv, lock, *deadline, woken);
    else
        m_cv.wait(lock, woken);
    m_wake = false;
}

void SimulatedCard::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (m_plugged) {
            const auto now = platform::clock().now();
            processLines(now);
            advanceSimInit(now);
            // Reports are taken from the server on every pass while the card is plugged in. When
            // no host holds the port, they are discarded rather than kept for the next host.
            const std::string reports = m_server->unsolicited();
            if (m_host)
                m_outgoing += reports;
        }
        if (deliver(lock))
            continue;
        waitForWork(lock);
    }
}

} // namespace modemsim
