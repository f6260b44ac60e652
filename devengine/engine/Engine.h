#pragma once

#include "devengine/at/AtChannel.h"
#include "devengine/at/ModemText.h"
#include "devengine/engine/CallMonitor.h"
#include "devengine/db/EngineDatabase.h"
#include "devengine/engine/CardWatch.h"
#include "devengine/engine/ContactLists.h"
#include "devengine/engine/EventQueue.h"
#include "devengine/engine/MessageLists.h"
#include "devengine/engine/RegistrationState.h"
#include "platform/core/Clock.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devengine {

// The status and answer of one command.
struct Reply {
    int status;
    at::AtResponse response;

    // The first information line that starts with prefix, or nullptr.
    const std::string* line(std::string_view prefix) const;
};

// Owns one run of the engine, from MEC_Startup to MEC_Shutdown: the AT channel and the link
// behind it, the event thread, the card-presence watch, the registration state and db.dat.
class Engine {
public:
    // The running engine, or nullptr. Callers keep the pointer for the length of one call.
    static std::shared_ptr<Engine> current();
    // MEC_Startup and MEC_Shutdown.
    static int start();
    // Ends the engine. Its card watch stops and its AT channel is cut at once, so a call still
    // waiting for the modem on another thread returns now instead of at its time limit.
    static int shutdown();

    Engine();
    ~Engine();
    // Stops the card watch and closes the link; every command waiting fails with PortGone.
    void stopTalking();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Reply send(const at::AtCommand& command);
    Reply send(std::string text, std::string prefix = {},
               std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

    bool cardPresent() const { return m_channel.attached(); }
    void setCheckCard(bool enabled);
    void setDialing(bool dialing) { m_dialing = dialing; }

    at::Charset charset() const { return m_charset; }
    void setCharset(at::Charset charset) { m_charset = charset; }
    // The modem takes and gives USSD strings as packed GSM 7-bit hex, not as text.
    bool ussdPacked() const { return m_ussdPacked; }
    void setUssdPacked(bool packed) { m_ussdPacked = packed; }

    // Switches the registration reports on, each domain at the richest form the modem takes
    // (<n> 2, else 1). A modem that refuses both for +CREG gets its registration polled.
    // Answers a failure only when the modem did not answer +CREG= at all.
    int startRegistrationReports();
    void stopRegistrationReports();
    // The vendor reports (*MDURC) were refused: what they would tell (SIM ready) is polled.
    void setVendorReports(bool on);

    // Reads +CREG?, +CGREG?, +CEREG? (when the modem knows it) and, with withOperator or when a
    // registration names no access technology, +COPS? into the registration state.
    int refreshRegistration(bool withOperator);
    // Reads the registrations once the reports are switched on, so that the first report of
    // one domain is published with the other domains' state. Best effort and silent: a domain
    // whose read fails, or that reported on its own meanwhile, is left as it is.
    void seedRegistration();
    RegistrationState registration() const;

    MEC_PortProblem portProblem() const;

    // SIM ready by standard commands: +CPIN? says READY and the message storages answer.
    bool simReadyByStandard();
    // Reads +CFUN? and posts WM_ENGINE_OFFLINE when the radio is off and was not known to be.
    void checkRadio();
    // The radio state a call reads or is about to set: no news to post. Set ahead of the
    // command, so that a read queued behind it does not take the program's own change for news.
    void expectRadio(bool on) { m_radio = on ? kRadioOn : kRadioOff; }
    void forgetRadio() { m_radio = kRadioUnknown; }
    // The messages of each storage as MEC_LoadMessages last read them.
    MessageLists& messages() { return m_messages; }
    // The contacts and groups of each storage as the phonebook calls last read them.
    ContactLists& contacts() { return m_contacts; }

    // A +CUSD answer, unsolicited or inside the answer of AT+CUSD=: decoded on the event
    // thread and sent to the program's window as WM_ENGINE_USSD_DATA.
    void ussdAnswered(const std::string& line);
    // The SIM's next toolkit request in the answer of a *MDSTK command: sent to the program's
    // window from the event thread as the matching WM_ENGINE_STK_* message.
    void toolkitAnswered(const std::vector<std::string>& lines);

    // The voice calls as the modem reports and lists them.
    CallMonitor& calls() { return m_calls; }

    // Why db.dat could not be opened at start-up (path and reason); empty when it is open.
    const std::string& databaseProblem() const { return m_dbProblem; }
    // Runs f on db.dat under the database lock; MEC_ERR_DATABASE when it is not open.
    int withDatabase(const std::function<int(EngineDatabase&)>& f);

private:
    enum class Domain { Circuit, Packet, Eps };
    static constexpr int kRadioUnknown = -1;
    static constexpr int kRadioOff = 0;
    static constexpr int kRadioOn = 1;

    int openFirstTime();
    bool connectLink();
    void dropLink();
    void onUnsolicited(const at::UnsolicitedReport& report);
    // Hands the newest waiting registration report of the domain to handleUnsolicited.
    void handleLatestReport(Domain domain);
    void handleUnsolicited(const at::UnsolicitedReport& report);
    // After a report: reads the operator (and its technology) and publishes what changed.
    void publishRegistration();
    // Calls the registration and system-type callbacks for what changed since the last call.
    void publishChanges();
    // Reads AT+CREG?, AT+CGREG? or AT+CEREG? into out; out is untouched unless it is read.
    int readRegistration(Domain domain, at::Registration& out);
    void storeRegistration(Domain domain, const at::Registration& reg);
    // Reads AT+COPS? into the operator's name and technology; false when it cannot be read.
    bool readOperator();
    void seedDomain(Domain domain);
    // Switches one domain's reports on; the <n> the modem took, or 0.
    int startReports(const char* command);
    void deliverUssd(const std::string& line);
    std::string defaultAlphabetUssd(const std::string& text) const;
    void deliverToolkit(const std::vector<std::string>& lines);
    void pollOnWatch();
    void updatePolling();
    void setCallPolling(bool on);
    std::atomic<unsigned>& reportsOf(Domain domain)
    {
        switch (domain) {
        case Domain::Circuit: return m_circuitReports;
        case Domain::Packet: return m_packetReports;
        case Domain::Eps: return m_epsReports;
        }
        return m_circuitReports;
    }

    at::AtChannel m_channel;
    EventQueue m_events;
    std::mutex m_watchMutex;
    std::unique_ptr<CardWatch> m_watch;
    bool m_goneBeforeWatch = false;  // the link closed before the watch existed
    std::atomic<bool> m_dialing{false};
    std::atomic<at::Charset> m_charset{at::Charset::Ira};
    std::atomic<bool> m_ussdPacked{false};

    mutable std::mutex m_registrationMutex;
    RegistrationState m_registration;
    MEC_RegistrationNotice m_lastNotice{};
    std::string m_lastSystemType;
    // Registration reports received per domain, counted as they arrive (before they are
    // handled), so that a seeding read never overwrites a newer report.
    std::atomic<unsigned> m_circuitReports{0};
    std::atomic<unsigned> m_packetReports{0};
    std::atomic<unsigned> m_epsReports{0};
    // The registration last published: a report that repeats it reads and publishes nothing.
    std::optional<RegistrationState> m_published;

    // Per domain (Circuit, Packet, Eps), the newest registration report waiting for the event
    // thread; a newer one replaces it, so a flood of reports costs one task.
    std::mutex m_latestMutex;
    std::array<std::optional<at::UnsolicitedReport>, 3> m_latestReports;

    // What the modem does not report and is therefore polled on the watch thread.
    std::atomic<bool> m_hasEps{false};              // the modem knows +CEREG
    std::atomic<bool> m_pollRegistration{false};    // +CREG reports refused
    std::atomic<bool> m_awaitSimReady{false};       // no *MDSIMREADY report will come
    std::atomic<bool> m_callPolling{false};         // calls exist: +CLCC is read once a second
    std::atomic<int> m_radio{kRadioUnknown};
    platform::Clock::TimePoint m_lastRegistrationPoll{};  // watch thread only

    mutable std::mutex m_problemMutex;
    MEC_PortProblem m_portProblem{};

    MessageLists m_messages;
    ContactLists m_contacts;
    CallMonitor m_calls;

    std::mutex m_dbMutex;
    std::unique_ptr<EngineDatabase> m_db;
    std::string m_dbProblem;  // set once at start-up
};

} // namespace devengine
