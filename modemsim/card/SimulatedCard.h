#pragma once

#include "modemsim/at/AtServer.h"
#include "modemsim/at/LineAssembler.h"
#include "modemsim/model/CardModel.h"
#include "modemsim/model/IncomingSms.h"

#include "platform/core/Clock.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace modemsim {

// Owns one simulated card: its state, its AT server on the control port, and the thread that
// answers the host the way a real port does (later, from another thread). Every delay (SIM
// initialisation, a slow operator search) is measured with platform::clock().
// The control functions are what a tester does to the card: unplug it, move it out of coverage,
// take its SIM out. All functions are thread-safe.
class SimulatedCard {
public:
    using OutputHandler = std::function<void(const std::string& bytes)>;
    using ClosedHandler = std::function<void()>;

    // Starts the card in the named scenario ("ready" when the name is unknown).
    explicit SimulatedCard(std::string_view scenario = "ready");
    ~SimulatedCard();

    SimulatedCard(const SimulatedCard&) = delete;
    SimulatedCard& operator=(const SimulatedCard&) = delete;

    // Identifies a host's hold on the port; 0 is no hold.
    using HostId = std::uint64_t;

    // Host side: one host at a time. connect() answers 0 while the card is unplugged or another
    // host holds the port. Handlers run on the card's thread; `closed` once, when unplugged.
    HostId connect(OutputHandler output, ClosedHandler closed);
    // Releases the hold (if it is still this host's) after any handler call under way has
    // returned, unless called from inside one; afterwards no handler of that host runs.
    void disconnect(HostId host);
    bool send(std::string_view bytes);

    // Control.
    void plug();
    void unplug();
    bool plugged() const;
    bool applyScenario(std::string_view name);
    void setSignal(int rssi);
    void setCondition(NetworkCondition condition);
    void setDomain(ServiceDomain domain);
    void setSupply(int level);
    void setRadio(bool on);
    void removeSim();
    void insertSim();
    void lockSimWithPin();
    void lockSimWithPuk();
    // Short messages: the network delivers one (its parts in the order asked for), refuses
    // the next send, or the tester fills a memory ("SM" or "ME") to its capacity.
    void receiveSms(const IncomingSms& sms);
    void failNextSend();
    void fillMessageMemory(const std::string& memory);

    // The network drops the data call: every data port of the card reports NO CARRIER.
    using CarrierId = unsigned;
    CarrierId addCarrierDropHandler(std::function<void()> handler);
    void removeCarrierDropHandler(CarrierId id);
    void dropCarrier();
    // Any other change to the model; unsolicited codes follow as for the changes above.
    void update(const std::function<void(CardModel&)>& change);
    // Command lines the card has answered since it was made.
    std::uint64_t commandLines() const { return m_commandLines; }
    // Reads the model under the card's lock.
    void inspect(const std::function<void(const CardModel&)>& reader) const;

private:
    struct Host {
        HostId id;
        OutputHandler output;
        ClosedHandler closed;
    };

    void run();
    void processLines(platform::Clock::TimePoint now);
    void advanceSimInit(platform::Clock::TimePoint now);
    bool deliver(std::unique_lock<std::mutex>& lock);
    void waitForWork(std::unique_lock<std::mutex>& lock);
    void wake();

    mutable std::mutex m_mutex;
    std::atomic<std::uint64_t> m_commandLines{0};
    std::condition_variable m_cv;
    std::recursive_mutex m_deliveryMutex;
    CardModel m_model;
    std::unique_ptr<AtServer> m_server;
    LineAssembler m_assembler;
    std::deque<ReceivedLine> m_lines;
    std::string m_outgoing;
    std::string m_heldReply;
    std::optional<platform::Clock::TimePoint> m_busyUntil;
    std::optional<platform::Clock::TimePoint> m_simInitAt;
    std::optional<Host> m_host;
    std::optional<ClosedHandler> m_pendingClose;
    HostId m_lastHostId = 0;
    std::mutex m_carrierMutex;
    std::vector<std::pair<CarrierId, std::function<void()>>> m_carrierHandlers;
    CarrierId m_lastCarrierId = 0;
    bool m_plugged = true;
    bool m_wake = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace modemsim
