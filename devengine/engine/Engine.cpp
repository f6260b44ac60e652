#include "devengine/engine/Engine.h"

#include "devengine/DeviceSelection.h"
#include "devengine/at/VendorParsers.h"
#include "devengine/engine/EngineHooks.h"
#include "devengine/engine/EngineSettings.h"
#include "devengine/engine/StatusMapping.h"

#include <cstring>

namespace devengine {
namespace {

std::mutex g_engineMutex;
std::shared_ptr<Engine> g_engine;

constexpr std::chrono::milliseconds kPresencePeriod{1000};
constexpr const char* kDatabaseFile = "db.dat";

} // namespace

const std::string* Reply::line(std::string_view prefix) const
{
    for (const std::string& l : response.lines) {
        if (l.compare(0, prefix.size(), prefix) == 0)
            return &l;
    }
    return nullptr;
}

std::shared_ptr<Engine> Engine::current()
{
    std::lock_guard lock(g_engineMutex);
    return g_engine;
}

int Engine::start()
{
    std::lock_guard lock(g_engineMutex);
    if (g_engine)
        return MEC_ERR_ALREADY_STARTED;
    auto engine = std::make_shared<Engine>();
    int status = engine->openFirstTime();
    g_engine = std::move(engine);
    return status;
}

int Engine::shutdown()
{
    std::shared_ptr<Engine> engine;
    {
        std::lock_guard lock(g_engineMutex);
        if (!g_engine)
            return MEC_ERR_NOT_STARTED;
        // A callback cannot end the engine whose thread runs it.
        if (g_engine->m_events.onEventThread())
            return MEC_ERR_BAD_ARGUMENT;
        engine = std::move(g_engine);
        g_engine.reset();
    }
    engine.reset();
    return MEC_OK;
}

Engine::Engine()
    : m_channel([this](const at::UnsolicitedReport& report) { onUnsolicited(report); },
                [this] {
                    std::lock_guard lock(m_watchMutex);
                    if (m_watch)
                        m_watch->linkGone();
                    else
                        m_goneBeforeWatch = true;
                })
{
}

Engine::~Engine()
{
    {
        std::unique_ptr<CardWatch> watch;
        {
            std::lock_guard lock(m_watchMutex);
            watch = std::move(m_watch);
        }
        if (watch)
            watch->stop();
    }
    if (std::shared_ptr<Link> link = m_channel.detach())
        link->close();
    m_events.stop();
    std::lock_guard lock(m_dbMutex);
    m_db.reset();
}

int Engine::openFirstTime()
{
    {
        std::string error;
        std::lock_guard lock(m_dbMutex);
        m_db = EngineDatabase::open(kDatabaseFile, &error);
    }
    bool present = connectLink();
    CardWatch::Actions actions{
        [this] { return connectLink(); },
        [this] { dropLink(); },
        [this](uint8_t state) {
            m_events.post([state] { EngineHooks::instance().cardStateChanged(state); });
        },
    };
    std::lock_guard lock(m_watchMutex);
    m_watch = std::make_unique<CardWatch>(std::move(actions), present, kPresencePeriod);
    if (m_goneBeforeWatch)
        m_watch->linkGone();
    return present ? MEC_OK : MEC_ERR_NO_CARD;
}

void Engine::setCheckCard(bool enabled)
{
    std::lock_guard lock(m_watchMutex);
    if (m_watch)
        m_watch->setEnabled(enabled);
}

bool Engine::connectLink()
{
    std::unique_ptr<Link> link = makeLink(EngineSettings::instance().deviceSpec());
    if (!link)
        return false;
    if (!link->isOpen() && !link->open())
        return false;
    {
        std::lock_guard lock(m_registrationMutex);
        m_registration.clear();
        m_lastNotice = {};
        m_lastSystemType.clear();
    }
    // A seeding read still under way over the previous link must not land on this card.
    ++m_circuitReports;
    ++m_packetReports;
    m_channel.attach(std::shared_ptr<Link>(std::move(link)));
    return true;
}

void Engine::dropLink()
{
    if (std::shared_ptr<Link> link = m_channel.detach())
        link->close();
    std::lock_guard lock(m_registrationMutex);
    m_registration.clear();
}

Reply Engine::send(const at::AtCommand& command)
{
    at::AtResponse response = m_channel.execute(command);
    int status = statusOf(response);
    return Reply{status, std::move(response)};
}

Reply Engine::send(std::string text, std::string prefix, std::chrono::milliseconds timeout)
{
    return send(at::AtCommand{std::move(text), std::move(prefix), timeout, {}});
}

int Engine::readRegistration(Domain domain, at::Registration& out)
{
    const bool circuit = domain == Domain::Circuit;
    const char* prefix = circuit ? "+CREG:" : "+CGREG:";
    Reply reply = send(circuit ? "AT+CREG?" : "AT+CGREG?", prefix);
    if (reply.status != MEC_OK)
        return reply.status;
    // A report that comes while the read runs carries the same prefix and lands among the
    // answer's lines (usually ahead of the answer); the answer is the last line that reads as one.
    for (auto line = reply.response.lines.rbegin(); line != reply.response.lines.rend(); ++line) {
        auto parsed = circuit ? at::parseCregReadResponse(*line) : at::parseCgregReadResponse(*line);
        if (parsed) {
            out = *parsed;
            return MEC_OK;
        }
    }
    return MEC_ERR_BAD_RESPONSE;
}

int Engine::refreshRegistration(bool withOperator)
{
    at::Registration circuit;
    if (int status = readRegistration(Domain::Circuit, circuit); status != MEC_OK)
        return status;
    at::Registration packet;
    readRegistration(Domain::Packet, packet);

    std::string operatorName;
    if (withOperator && (circuit.registered() || packet.registered())) {
        Reply cops = send("AT+COPS?", "+COPS:");
        if (const std::string* l = cops.status == MEC_OK ? cops.line("+COPS:") : nullptr) {
            if (auto op = at::parseCopsReadResponse(*l, charset()))
                operatorName = op->name;
        }
    }

    std::lock_guard lock(m_registrationMutex);
    m_registration.setCircuit(circuit);
    m_registration.setPacket(packet);
    if (withOperator)
        m_registration.setOperatorName(operatorName);
    return MEC_OK;
}

void Engine::seedRegistration()
{
    seedDomain(Domain::Circuit);
    seedDomain(Domain::Packet);
}

void Engine::seedDomain(Domain domain)
{
    const unsigned reportsBefore = reportsOf(domain).load();
    at::Registration reg;
    if (readRegistration(domain, reg) != MEC_OK)
        return;
    std::lock_guard lock(m_registrationMutex);
    // The modem reports every change once the reports are on, so a report that came since the
    // read was sent is at least as new as the read's answer, whether handled yet or not.
    if (reportsOf(domain).load() != reportsBefore)
        return;
    if (domain == Domain::Circuit)
        m_registration.setCircuit(reg);
    else
        m_registration.setPacket(reg);
}

RegistrationState Engine::registration() const
{
    std::lock_guard lock(m_registrationMutex);
    return m_registration;
}

int Engine::withDatabase(const std::function<int(EngineDatabase&)>& f)
{
    std::lock_guard lock(m_dbMutex);
    if (!m_db)
        return MEC_ERR_DATABASE;
    return f(*m_db);
}

void Engine::onUnsolicited(const at::UnsolicitedReport& report)
{
    if (report.kind == at::UnsolicitedKind::CircuitRegistration)
        ++m_circuitReports;
    else if (report.kind == at::UnsolicitedKind::PacketRegistration)
        ++m_packetReports;
    m_events.post([this, report] { handleUnsolicited(report); });
}

void Engine::handleUnsolicited(const at::UnsolicitedReport& report)
{
    using Kind = at::UnsolicitedKind;
    switch (report.kind) {
    case Kind::CircuitRegistration:
    case Kind::PacketRegistration: {
        bool circuit = report.kind == Kind::CircuitRegistration;
        auto reg = circuit ? at::parseCregUnsolicited(report.line)
                           : at::parseCgregUnsolicited(report.line);
        if (!reg)
            return;
        {
            std::lock_guard lock(m_registrationMutex);
            if (circuit)
                m_registration.setCircuit(*reg);
            else
                m_registration.setPacket(*reg);
        }
        publishRegistration();
        return;
    }
    case Kind::SimReady:
        EngineHooks::instance().postToApp(WM_ENGINE_SIM_STATUS, 2, 0);
        return;
    case Kind::Radio:
        if (auto on = at::parseMdRadioUnsolicited(report.line); on && !*on)
            EngineHooks::instance().postToApp(WM_ENGINE_OFFLINE, 0, 0);
        return;
    default:
        return;  // calls, messages and USSD are not handled by this engine build yet
    }
}

void Engine::publishRegistration()
{
    bool registered = registration().registered();
    std::string operatorName;
    bool operatorKnown = false;
    if (registered && !m_dialing) {
        // The operator comes with +COPS?; while a voice call is set up the last name stays.
        Reply cops = send("AT+COPS?", "+COPS:");
        if (const std::string* l = cops.status == MEC_OK ? cops.line("+COPS:") : nullptr) {
            if (auto op = at::parseCopsReadResponse(*l, charset())) {
                operatorName = op->name;
                operatorKnown = true;
            }
        }
    }

    MEC_RegistrationNotice notice;
    std::string systemType;
    bool noticeChanged;
    bool systemTypeChanged;
    {
        std::lock_guard lock(m_registrationMutex);
        if (!registered)
            m_registration.setOperatorName({});
        else if (operatorKnown)
            m_registration.setOperatorName(operatorName);
        notice = m_registration.notice();
        systemType = m_registration.systemType();
        noticeChanged = std::memcmp(&notice, &m_lastNotice, sizeof notice) != 0;
        systemTypeChanged = systemType != m_lastSystemType;
        m_lastNotice = notice;
        m_lastSystemType = systemType;
    }
    if (noticeChanged)
        EngineHooks::instance().registrationChanged(notice);
    if (systemTypeChanged)
        EngineHooks::instance().systemTypeChanged(systemType);
}

} // namespace devengine
