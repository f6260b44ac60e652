/*
 * Holds the process-wide modem engine: start creates it and connects, current hands out shared
 * references, and shutdown withdraws it. The engine owns the channel to the current link, a
 * CardWatch whose actions reconnect or drop that link and run polls, the registration state, and a
 * database. Unsolicited reports from the channel are posted as tasks to m_events and handled
 * there; registration reports are first coalesced to the newest one per domain. Handling stores
 * the parsed state, reads the operator or radio when needed, and passes changes to EngineHooks.
 * Fields read on several threads sit behind their own mutex: watch, registration, problem, latest
 * reports and database.
 */
#include "devengine/engine/Engine.h"

#include "devengine/DeviceSelection.h"
#include "devengine/at/SimParsers.h"
#include "devengine/at/ToolkitParsers.h"
#include "devengine/at/UssdParsers.h"
#include "devengine/at/VendorParsers.h"
#include "devengine/engine/CardMessages.h"
#include "devengine/engine/EngineHooks.h"
#include "devengine/engine/EngineSettings.h"
#include "devengine/engine/StatusMapping.h"
#include "devengine/engine/TextBounds.h"
#include "platform/core/AppDirectory.h"

#include <algorithm>
#include <cstring>

namespace devengine {
namespace {

// Guards only the g_engine pointer. A copy taken through current() keeps the engine alive after
// shutdown has withdrawn it.
std::mutex g_engineMutex;
std::shared_ptr<Engine> g_engine;

// The card watch tries to reconnect, and checks whether a poll is due, once per this period.
constexpr std::chrono::milliseconds kPresencePeriod{1000};
// How often the registration is read when the modem sends no reports.
constexpr std::chrono::seconds kRegistrationPollPeriod{5};

// Indexed by the Domain value cast to int, so the order here and in prefixOf must match the
// enumerators and the parsers chosen in readRegistration.
const char* readCommand(int domain)
{
    static constexpr const char* kCommands[] = {"AT+CREG?", "AT+CGREG?", "AT+CEREG?"};
    return kCommands[domain];
}

const char* prefixOf(int domain)
{
    static constexpr const char* kPrefixes[] = {"+CREG:", "+CGREG:", "+CEREG:"};
    return kPrefixes[domain];
}
constexpr const char* kDatabaseFile = "db.dat";

} // namespace

// Returns the first answer line that begins with prefix, or nullptr. A line shorter than the
// prefix compares unequal.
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

// The engine is kept even when openFirstTime returns an error such as MEC_ERR_NO_CARD, so the
// watch keeps trying and a second start reports MEC_ERR_ALREADY_STARTED.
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

// Withdrawing the pointer under the lock makes current() return null at once. The engine itself is
// destroyed when the last shared reference, possibly one held by a running call, is released.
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
    // A call under way holds the engine until it returns; cut, it returns at once.
    engine->stopTalking();
    engine.reset();
    return MEC_OK;
}

// The second callback reports a closed link. Before the watch exists (during openFirstTime's first
// connect), it is remembered in m_goneBeforeWatch and passed on once the watch is built.
Engine::Engine()
    : m_channel([this](const at::UnsolicitedReport& report) { onUnsolicited(report); },
                [this] {
                    std::lock_guard lock(m_watchMutex);
                    if (m_watch)
                        m_watch->linkGone();
                    else
                        m_goneBeforeWatch = true;
                }),
      m_calls(
          *this, [this](std::function<void()> task) { m_events.post(std::move(task)); },
          [this](bool on) { setCallPolling(on); })
{
}

// The watch and link stop first so no action or report posts new work, then the event thread
// stops, and the database closes last under its mutex.
Engine::~Engine()
{
    stopTalking();
    m_events.stop();
    std::lock_guard lock(m_dbMutex);
    m_db.reset();
}

// The watch is moved out under m_watchMutex but stopped outside it. Its actions reach
// updatePolling, which takes that mutex, so joining while holding the lock could block both
// threads.
void Engine::stopTalking()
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
}

// An empty database setting falls back to db.dat in the application directory, and a successful
// open clears any earlier problem text.
int Engine::openFirstTime()
{
    {
        std::lock_guard lock(m_dbMutex);
        const std::string path = EngineSettings::instance().databasePath();
        m_db = EngineDatabase::open(path.empty() ? platform::appFile(kDatabaseFile).string() : path,
                                    &m_dbProblem);
        if (m_db)
            m_dbProblem.clear();
    }
    // The first connect runs on the caller's thread, and its result seeds the watch so the initial
    // state is not reported as a change.
    bool present = connectLink();
    CardWatch::Actions actions{
        [this] { return connectLink(); },
        [this] { dropLink(); },
        [this](uint8_t state) {
            m_events.post([state] { EngineHooks::instance().cardStateChanged(state); });
        },
        [this] { pollOnWatch(); },
    };
    // While this lock is held, a watch thread that reaches updatePolling waits until the watch is
    // fully stored.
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

// Called by start and by the watch for every reconnect, so the link is rebuilt from the current
// settings each time. The port problem is recorded on every attempt and is zeroed when the port
// opened or no link could be made.
bool Engine::connectLink()
{
    std::unique_ptr<Link> link = makeLink(EngineSettings::instance().deviceSpec());
    MEC_PortProblem problem{};
    const bool opened = link && (link->isOpen() || link->open());
    if (link && !opened) {
        problem.problem = static_cast<uint8_t>(link->problem());
        copyBounded(problem.port, sizeof problem.port, link->describe());
        copyBounded(problem.holder, sizeof problem.holder, link->holder());
    }
    {
        std::lock_guard lock(m_problemMutex);
        m_portProblem = problem;
    }
    if (!opened)
        return false;
    {
        std::lock_guard lock(m_registrationMutex);
        m_registration.clear();
        m_published.reset();
        m_lastNotice = {};
        m_lastSystemType.clear();
    }
    // A seeding read still under way over the previous link must not land on this card.
    ++m_circuitReports;
    ++m_packetReports;
    ++m_epsReports;
    // A new card tells anew what it reports.
    m_hasEps = false;
    m_pollRegistration = false;
    m_awaitSimReady = false;
    m_radio = kRadioUnknown;
    m_calls.reset();
    updatePolling();
    // Attaching last means reports from the new link only arrive after every field above has been
    // reset.
    m_channel.attach(std::shared_ptr<Link>(std::move(link)));
    return true;
}

// Runs as the watch's disconnect action. m_lastNotice is kept, so the next publish compares
// against what the application last received.
void Engine::dropLink()
{
    if (std::shared_ptr<Link> link = m_channel.detach())
        link->close();
    std::lock_guard lock(m_registrationMutex);
    m_registration.clear();
    m_published.reset();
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

// Works for any domain, but only Circuit's failure stops refreshRegistration. Packet and EPS
// failures leave a default Registration to be stored.
int Engine::readRegistration(Domain domain, at::Registration& out)
{
    const int d = static_cast<int>(domain);
    Reply reply = send(readCommand(d), prefixOf(d));
    if (reply.status != MEC_OK)
        return reply.status;
    // A report that comes while the read runs carries the same prefix and lands among the
    // answer's lines (usually ahead of the answer); the answer is the last line that reads as one.
    for (auto line = reply.response.lines.rbegin(); line != reply.response.lines.rend(); ++line) {
        auto parsed = domain == Domain::Circuit  ? at::parseCregReadResponse(*line)
                      : domain == Domain::Packet ? at::parseCgregReadResponse(*line)
                                                 : at::parseCeregReadResponse(*line);
        if (parsed) {
            out = *parsed;
            return MEC_OK;
        }
    }
    return MEC_ERR_BAD_RESPONSE;
}

// Callers must hold m_registrationMutex; seedDomain and handleUnsolicited both do.
void Engine::storeRegistration(Domain domain, const at::Registration& reg)
{
    switch (domain) {
    case Domain::Circuit: m_registration.setCircuit(reg); break;
    case Domain::Packet: m_registration.setPacket(reg); break;
    case Domain::Eps: m_registration.setEps(reg); break;
    }
}

// Returns false when the command fails, no +COPS: line comes back or it does not parse, leaving
// the stored operator untouched.
bool Engine::readOperator()
{
    Reply cops = send("AT+COPS?", "+COPS:");
    const std::string* l = cops.status == MEC_OK ? cops.line("+COPS:") : nullptr;
    auto op = l ? at::parseCopsReadResponse(*l, charset())
                : at::ParseResult<at::CurrentOperator>::failure("no +COPS: line");
    if (!op)
        return false;
    std::lock_guard lock(m_registrationMutex);
    m_registration.setOperatorName(op->name);
    m_registration.setOperatorTechnology(op->accessTechnology);
    return true;
}

// With withOperator true, the name is cleared when unregistered or when the operator read fails.
// With false, +COPS? is read only when the technology is needed, and a failed read keeps the old
// name.
int Engine::refreshRegistration(bool withOperator)
{
    at::Registration circuit;
    if (int status = readRegistration(Domain::Circuit, circuit); status != MEC_OK)
        return status;
    at::Registration packet;
    readRegistration(Domain::Packet, packet);
    at::Registration eps;
    if (m_hasEps)
        readRegistration(Domain::Eps, eps);

    bool registered = false;
    bool needsTechnology = false;
    {
        std::lock_guard lock(m_registrationMutex);
        m_registration.setCircuit(circuit);
        m_registration.setPacket(packet);
        m_registration.setEps(eps);
        registered = m_registration.registered();
        needsTechnology = m_registration.needsOperatorTechnology();
        if (!registered && withOperator)
            m_registration.setOperatorName({});
    }
    if (registered && (withOperator || needsTechnology) && !readOperator() && withOperator) {
        std::lock_guard lock(m_registrationMutex);
        m_registration.setOperatorName({});
    }
    // Without reports, a read is how the program learns of a change.
    if (m_pollRegistration)
        m_events.post([this] { publishChanges(); });
    return MEC_OK;
}

// Tries mode 2 before mode 1 and returns the mode the modem accepted, or 0 when it accepted
// neither.
int Engine::startReports(const char* command)
{
    for (int n : {2, 1}) {
        if (send(std::string(command) + "=" + std::to_string(n)).status == MEC_OK)
            return n;
    }
    return 0;
}

// Only a modem error on both +CREG settings switches to polling; any other failure is returned,
// and the packet and EPS reports are then not started. EPS reads are only made when +CEREG was
// accepted.
int Engine::startRegistrationReports()
{
    int status = send("AT+CREG=2").status;
    if (status == MEC_ERR_MODEM_ERROR)
        status = send("AT+CREG=1").status;
    // A modem that sends no registration reports at all is asked now and then instead.
    m_pollRegistration = status == MEC_ERR_MODEM_ERROR;
    if (status != MEC_OK && !m_pollRegistration)
        return status;
    startReports("AT+CGREG");
    m_hasEps = startReports("AT+CEREG") > 0;
    updatePolling();
    return MEC_OK;
}

void Engine::stopRegistrationReports()
{
    m_pollRegistration = false;
    updatePolling();
}

void Engine::setVendorReports(bool on)
{
    m_awaitSimReady = !on;
    updatePolling();
}

// The watch polls while any one of the three needs holds. Before the watch exists this does
// nothing.
void Engine::updatePolling()
{
    std::lock_guard lock(m_watchMutex);
    if (m_watch)
        m_watch->setPolling(m_pollRegistration || m_awaitSimReady || m_callPolling);
}

void Engine::setCallPolling(bool on)
{
    m_callPolling = on;
    updatePolling();
}

// Runs on the watch thread once per watch period. The registration poll is further spaced out:
// after a read at 0 s, the polls at 1 to 4 s skip it and the one at 5 s reads again. It is also
// skipped while dialing.
void Engine::pollOnWatch()
{
    if (m_callPolling)
        m_calls.poll();
    // Once the SIM reads ready, waiting stops, so the SIM status message is posted only once.
    if (m_awaitSimReady && simReadyByStandard()) {
        m_awaitSimReady = false;
        updatePolling();
        EngineHooks::instance().postToApp(WM_ENGINE_SIM_STATUS, 2, 0);
    }
    const auto now = platform::clock().now();
    if (m_pollRegistration && !m_dialing && now - m_lastRegistrationPoll >= kRegistrationPollPeriod) {
        m_lastRegistrationPoll = now;
        if (refreshRegistration(true) == MEC_OK)
            checkRadio();
    }
}

bool Engine::simReadyByStandard()
{
    Reply cpin = send("AT+CPIN?", "+CPIN:");
    const std::string* line = cpin.status == MEC_OK ? cpin.line("+CPIN:") : nullptr;
    auto state = line ? at::parseCpinReadResponse(*line)
                      : at::ParseResult<at::PinState>::failure("no +CPIN: line");
    if (!state || *state != at::PinState::Ready)
        return false;
    // The SIM's files are read once its message storage answers.
    return send("AT+CPMS?", "+CPMS:").status == MEC_OK;
}

// A +CFUN value of 1 means on, and any other value means off. exchange returns the previous state,
// so going from on or unknown to off posts WM_ENGINE_OFFLINE, while off to off does not.
void Engine::checkRadio()
{
    Reply reply = send("AT+CFUN?", "+CFUN:");
    const std::string* line = reply.status == MEC_OK ? reply.line("+CFUN:") : nullptr;
    auto fun = line ? at::parseCfunReadResponse(*line)
                    : at::ParseResult<int>::failure("no +CFUN: line");
    if (!fun)
        return;
    const int now = *fun == 1 ? kRadioOn : kRadioOff;
    if (m_radio.exchange(now) != kRadioOff && now == kRadioOff)
        EngineHooks::instance().postToApp(WM_ENGINE_OFFLINE, 0, 0);
}

void Engine::seedRegistration()
{
    seedDomain(Domain::Circuit);
    seedDomain(Domain::Packet);
    if (m_hasEps)
        seedDomain(Domain::Eps);
}

// The report count is taken before the read so that any report arriving meanwhile can be detected.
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
    storeRegistration(domain, reg);
}

MEC_PortProblem Engine::portProblem() const
{
    std::lock_guard lock(m_problemMutex);
    return m_portProblem;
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

// Busy and no-answer reports reach the calls object here at once, and again through endReported on
// the event thread. For registration reports only the newest per domain is kept: three +CREG
// reports arriving before the event thread runs post one task, which handles the third.
void Engine::onUnsolicited(const at::UnsolicitedReport& report)
{
    using Kind = at::UnsolicitedKind;
    if (report.kind == Kind::LineBusy)
        m_calls.endArrived(CallCause::LineBusy);
    else if (report.kind == Kind::NoAnswer)
        m_calls.endArrived(CallCause::NoAnswer);
    if (report.kind != Kind::CircuitRegistration && report.kind != Kind::PacketRegistration
        && report.kind != Kind::EpsRegistration) {
        m_events.post([this, report] { handleUnsolicited(report); });
        return;
    }
    const Domain domain = report.kind == Kind::CircuitRegistration ? Domain::Circuit
                          : report.kind == Kind::PacketRegistration ? Domain::Packet
                                                                    : Domain::Eps;
    // The counter is raised before the report is stored, so seedDomain sees it even if the report
    // has not been handled yet.
    ++reportsOf(domain);
    {
        std::lock_guard lock(m_latestMutex);
        auto& latest = m_latestReports[static_cast<std::size_t>(domain)];
        const bool waiting = latest.has_value();
        latest = report;
        if (waiting)
            return;
    }
    m_events.post([this, domain] { handleLatestReport(domain); });
}

void Engine::handleLatestReport(Domain domain)
{
    std::optional<at::UnsolicitedReport> report;
    {
        std::lock_guard lock(m_latestMutex);
        // Swapping empties the slot, so the next report for this domain posts a new task.
        report.swap(m_latestReports[static_cast<std::size_t>(domain)]);
    }
    if (report)
        handleUnsolicited(*report);
}

// Runs on the event thread, either directly from a posted task or through handleLatestReport.
void Engine::handleUnsolicited(const at::UnsolicitedReport& report)
{
    using Kind = at::UnsolicitedKind;
    switch (report.kind) {
    case Kind::CircuitRegistration:
    case Kind::PacketRegistration:
    case Kind::EpsRegistration: {
        const Domain domain = report.kind == Kind::CircuitRegistration ? Domain::Circuit
                              : report.kind == Kind::PacketRegistration ? Domain::Packet
                                                                        : Domain::Eps;
        auto reg = domain == Domain::Circuit  ? at::parseCregUnsolicited(report.line)
                   : domain == Domain::Packet ? at::parseCgregUnsolicited(report.line)
                                              : at::parseCeregUnsolicited(report.line);
        if (!reg)
            return;
        {
            std::lock_guard lock(m_registrationMutex);
            storeRegistration(domain, *reg);
            // The radio and the operator are read once per change, not once per report.
            if (m_published && m_published->sameRegistration(m_registration))
                return;
            m_published = m_registration;
        }
        if (!m_dialing)
            checkRadio();  // a modem without radio reports loses its registration when switched off
        publishRegistration();
        return;
    }
    case Kind::SimReady:
        EngineHooks::instance().postToApp(WM_ENGINE_SIM_STATUS, 2, 0);
        return;
    case Kind::Radio:
        if (auto on = at::parseMdRadioUnsolicited(report.line)) {
            if (m_radio.exchange(*on ? kRadioOn : kRadioOff) != kRadioOff && !*on)
                EngineHooks::instance().postToApp(WM_ENGINE_OFFLINE, 0, 0);
        }
        return;
    case Kind::Ussd:
        deliverUssd(report.line);
        return;
    case Kind::NewMessageIndex:
    case Kind::NewMessage:
    case Kind::StatusReport:
    case Kind::StatusReportIndex:
        handleMessageReport(*this, report);
        return;
    case Kind::Ring:
        m_calls.ringReported();
        return;
    case Kind::CellularRing:
        // Only voice rings are passed on; other CRING types are ignored.
        if (at::isVoiceCring(report.line))
            m_calls.ringReported();
        return;
    case Kind::CallerId:
        if (auto number = at::parseClipUnsolicited(report.line, charset()))
            m_calls.callerReported(*number);
        return;
    case Kind::CallWaiting:
        if (auto number = at::parseCcwaUnsolicited(report.line, charset()))
            m_calls.waitingReported(*number);
        return;
    case Kind::CallEnded:
        m_calls.endReported(CallCause::Ended);
        return;
    case Kind::LineBusy:
        m_calls.endReported(CallCause::LineBusy);
        return;
    case Kind::NoAnswer:
        m_calls.endReported(CallCause::NoAnswer);
        return;
    case Kind::Supply:
        return;  // the supply level is polled
    }
}

// An unregistered state always clears the operator name, even while dialing.
void Engine::publishRegistration()
{
    const bool registered = registration().registered();
    // The operator comes with +COPS?; while a voice call is set up the last name stays.
    if (registered && !m_dialing)
        readOperator();
    if (!registered) {
        std::lock_guard lock(m_registrationMutex);
        m_registration.setOperatorName({});
    }
    publishChanges();
}

// memcmp compares the whole notice byte for byte. Notice and system type are published separately,
// each only when it differs from the last value sent.
void Engine::publishChanges()
{
    MEC_RegistrationNotice notice;
    std::string systemType;
    bool noticeChanged;
    bool systemTypeChanged;
    {
        std::lock_guard lock(m_registrationMutex);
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

// The answer line is copied into the task and parsed later on the event thread.
void Engine::ussdAnswered(const std::string& line)
{
    m_events.post([this, line] { deliverUssd(line); });
}

// A line that does not parse as +CUSD is dropped. The reply lives in this frame, so its address is
// valid only until sendToApp returns.
void Engine::deliverUssd(const std::string& line)
{
    const auto answer = at::parseCusdResponse(line);
    if (!answer)
        return;
    MEC_UssdReply reply{};
    reply.resultCode = answer->result;
    reply.dataCodingScheme = answer->dcs;
    std::string text;
    switch (at::ussdAlphabet(answer->dcs)) {
    case at::UssdAlphabet::Gsm7: text = defaultAlphabetUssd(answer->text); break;
    case at::UssdAlphabet::Ucs2: text = at::upperCaseAscii(answer->text); break;
    case at::UssdAlphabet::EightBit: text = answer->text; break;
    }
    copyBounded(reply.text, sizeof reply.text, text);
    EngineHooks::instance().sendToApp(WM_ENGINE_USSD_DATA, 0, reinterpret_cast<intptr_t>(&reply));
}

// A modem that packs USSD strings packs the answers too; one that does not may still pass on the
// network's packed octets, which only read as packed hex with letter digits.
std::string Engine::defaultAlphabetUssd(const std::string& text) const
{
    // Under the UCS2 character set packed text is never unpacked. A failed unpack falls through to
    // ordinary charset decoding.
    if (charset() != at::Charset::Ucs2 && (ussdPacked() || at::looksLikePackedUssd(text))) {
        if (auto unpacked = at::decodePackedUssd(text))
            return *unpacked;
    }
    return at::decodeModemText(text, charset());
}

void Engine::toolkitAnswered(const std::vector<std::string>& lines)
{
    m_events.post([this, lines] { deliverToolkit(lines); });
}

// A request of kind None sends nothing. The record is zeroed first, so empty fields and unused
// item slots read as zeros.
void Engine::deliverToolkit(const std::vector<std::string>& lines)
{
    using Kind = at::ToolkitRequest::Kind;
    const at::ToolkitRequest request = at::parseToolkitResponse(lines);
    unsigned msg = 0;
    switch (request.kind) {
    case Kind::MainMenu: msg = WM_ENGINE_STK_MAIN_MENU; break;
    case Kind::SubMenu: msg = WM_ENGINE_STK_SUB_MENU; break;
    case Kind::DisplayText: msg = WM_ENGINE_STK_DISPLAY_TEXT; break;
    case Kind::GetInput: msg = WM_ENGINE_STK_INPUT_TEXT; break;
    case Kind::SmsSending: msg = WM_ENGINE_STK_SMS_STATE; break;
    case Kind::None: return;
    }
    auto record = std::make_unique<MEC_StkRecord>();
    std::memset(record.get(), 0, sizeof *record);
    // Items beyond MEC_STK_ITEMS_MAX are dropped; with 12 items and a limit of 10, only the first
    // 10 are copied.
    const std::size_t count = std::min<std::size_t>(request.items.size(), MEC_STK_ITEMS_MAX);
    record->itemCount = int32_t(count);
    for (std::size_t i = 0; i < count; ++i) {
        copyBounded(record->itemText[i], sizeof record->itemText[i], request.items[i].text);
        record->itemId[i] = request.items[i].id;
    }
    copyBounded(record->title, sizeof record->title, request.title);
    record->displayMode = request.mode;
    // The one request text fills both the display text and the prompt, and the one mode fills both
    // displayMode and inputMode.
    copyBounded(record->displayText, sizeof record->displayText, request.text);
    copyBounded(record->prompt, sizeof record->prompt, request.text);
    record->minInputLength = request.minLength;
    record->maxInputLength = request.maxLength;
    record->inputMode = request.mode;
    EngineHooks::instance().sendToApp(msg, 0, reinterpret_cast<intptr_t>(record.get()));
}

} // namespace devengine
