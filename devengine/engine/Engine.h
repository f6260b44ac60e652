#pragma once

#include "devengine/at/AtChannel.h"
#include "devengine/at/ModemText.h"
#include "devengine/db/EngineDatabase.h"
#include "devengine/engine/CardWatch.h"
#include "devengine/engine/EventQueue.h"
#include "devengine/engine/RegistrationState.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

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
    static int shutdown();

    Engine();
    ~Engine();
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

    // Reads +CREG?, +CGREG? and, with withOperator, +COPS? into the registration state.
    int refreshRegistration(bool withOperator);
    // Reads +CREG? and +CGREG? once the reports are switched on, so that the first report of
    // one domain is published with the other domain's state. Best effort and silent: a domain
    // whose read fails, or that reported on its own meanwhile, is left as it is.
    void seedRegistration();
    RegistrationState registration() const;

    // Runs f on db.dat under the database lock; MEC_ERR_DATABASE when it is not open.
    int withDatabase(const std::function<int(EngineDatabase&)>& f);

private:
    enum class Domain { Circuit, Packet };

    int openFirstTime();
    bool connectLink();
    void dropLink();
    void onUnsolicited(const at::UnsolicitedReport& report);
    void handleUnsolicited(const at::UnsolicitedReport& report);
    void publishRegistration();
    // Reads AT+CREG? or AT+CGREG? into out; out is untouched unless the answer is read.
    int readRegistration(Domain domain, at::Registration& out);
    void seedDomain(Domain domain);
    std::atomic<unsigned>& reportsOf(Domain domain)
    {
        return domain == Domain::Circuit ? m_circuitReports : m_packetReports;
    }

    at::AtChannel m_channel;
    EventQueue m_events;
    std::mutex m_watchMutex;
    std::unique_ptr<CardWatch> m_watch;
    bool m_goneBeforeWatch = false;  // the link closed before the watch existed
    std::atomic<bool> m_dialing{false};
    std::atomic<at::Charset> m_charset{at::Charset::Ira};

    mutable std::mutex m_registrationMutex;
    RegistrationState m_registration;
    MEC_RegistrationNotice m_lastNotice{};
    std::string m_lastSystemType;
    // Registration reports received per domain, counted as they arrive (before they are
    // handled), so that a seeding read never overwrites a newer report.
    std::atomic<unsigned> m_circuitReports{0};
    std::atomic<unsigned> m_packetReports{0};

    std::mutex m_dbMutex;
    std::unique_ptr<EngineDatabase> m_db;
};

} // namespace devengine
