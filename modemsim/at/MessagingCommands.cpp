/*
 * Serves the SMS command set in PDU mode over a CardModel: registerInto binds each command name to
 * a member handler, most of which first check that the SIM is ready and loaded. The three chosen
 * memories (read, list and delete; write; receive) and the four send parameters live in this
 * object, while messages, service centre and arrival queues live in the model. Writing and sending
 * answer with a text prompt and finish in a callback that checks the hex PDU the host sends next.
 * reports drains the model's arrival and delivery-report queues into unsolicited lines according
 * to the session's indication settings.
 */
#include "modemsim/at/MessagingCommands.h"

#include "modemsim/at/AtText.h"
#include "modemsim/model/IncomingSms.h"
#include "modemsim/at/SimCommands.h"

#include "devengine/sms/Pdu.h"

#include <cctype>

namespace modemsim {

namespace {

bool isKnownStorage(const std::string& storage)
{
    return MessageStore::isMemory(storage);
}

// Message service errors of 27.005.
constexpr int kCmsInvalidPdu = 304;
constexpr int kCmsInvalidIndex = 321;
constexpr int kCmsMemoryFull = 322;
constexpr int kCmsNetworkTimeout = 332;

// The TPDU octets of a PDU (SMSC address first), as <length> counts them.
int tpduLength(const std::string& pdu)
{
    // Fewer than two characters hold no length octet, so the count is zero.
    if (pdu.size() < 2)
        return 0;
    // The first octet counts the SMSC address octets after it; those and the length octet itself
    // are left out. Example: a 20-character PDU starting "07" has 10 octets, so 10 - 1 - 7 = 2.
    const auto centre = std::stoi(pdu.substr(0, 2), nullptr, 16);
    return int(pdu.size() / 2) - 1 - centre;
}

bool isHex(std::string_view text)
{
    // Only a non-empty, even-length run of hex digits passes, so the text is whole octets.
    if (text.empty() || text.size() % 2)
        return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

bool isServiceCentre(const std::string& number)
{
    // An address is 1 to 32 characters of digits, with '+' allowed only in the first position.
    if (number.empty() || number.size() > 32)
        return false;
    for (std::size_t i = 0; i < number.size(); ++i) {
        const char c = number[i];
        if (!(c >= '0' && c <= '9') && !(c == '+' && i == 0))
            return false;
    }
    return true;
}

} // namespace

void MessagingCommands::registerInto(CommandTable& table)
{
    // Each handler captures this, so this object must outlive the table it registers into.
    table["+CSCA"] = [this](const AtCommand& c) { return serviceCentre(c); };
    table["+CSMP"] = [this](const AtCommand& c) { return sendParameters(c); };
    table["+CPMS"] = [this](const AtCommand& c) { return storages(c); };
    table["+CMGF"] = [this](const AtCommand& c) { return messageFormat(c); };
    table["+CNMI"] = [this](const AtCommand& c) { return indications(c); };
    table["+CMGL"] = [this](const AtCommand& c) { return list(c); };
    table["+CMGR"] = [this](const AtCommand& c) { return readOne(c); };
    table["+CMGD"] = [this](const AtCommand& c) { return remove(c); };
    table["+CMGW"] = [this](const AtCommand& c) { return write(c); };
    table["+CMGS"] = [this](const AtCommand& c) { return sendOne(c); };
}

// SMS commands wait for the SIM's files: a SIM that is ready but still loading is busy.
std::optional<CmeError> MessagingCommands::notReady() const
{
    // Whatever error SimCommands reports for the SIM state comes first; only a usable SIM is then
    // checked for having finished loading.
    if (auto error = SimCommands::simNotReady(m_model.sim()))
        return error;
    if (!m_model.simInitialised())
        return CmeError::SimBusy;
    return std::nullopt;
}

CommandReply MessagingCommands::serviceCentre(const AtCommand& cmd)
{
    // Test answers OK before the readiness check, so it works even without a usable SIM.
    if (cmd.form == AtForm::Test)
        return CommandReply::ok();
    if (auto error = notReady())
        return CommandReply::failure(*error);
    if (cmd.form == AtForm::Read) {
        return CommandReply::ok({"+CSCA: " + quoted(m_model.smsCentre()) + ","
                                 + std::to_string(m_model.smsCentreType())});
    }
    // Write takes the address and an optional type; more than two arguments or a malformed address
    // is refused.
    if (cmd.form != AtForm::Write || cmd.args.size() > 2 || !isServiceCentre(cmd.args[0]))
        return CommandReply::failure(CmeError::IncorrectParameters);
    const bool international = cmd.args[0].front() == '+';
    // Without a type it follows the address: "+123" gives 145, "0123" gives 129. A given type must
    // itself be 129 or 145; a non-numeric one fails the check, since an empty optional equals
    // neither.
    const auto type = cmd.args.size() > 1 ? parseInt(cmd.args[1])
                                          : std::optional<int>(international ? 145 : 129);
    if (type != 145 && type != 129)
        return CommandReply::failure(CmeError::IncorrectParameters);
    m_model.setSmsCentre(cmd.args[0], *type);
    return CommandReply::ok();
}

CommandReply MessagingCommands::sendParameters(const AtCommand& cmd)
{
    // The four values are kept only in this object and need no SIM; Read prints them in order.
    switch (cmd.form) {
    case AtForm::Test: return CommandReply::ok();
    case AtForm::Exec: return CommandReply::error();
    case AtForm::Read: {
        const auto& p = m_sendParameters;
        return CommandReply::ok({"+CSMP: " + std::to_string(p[0]) + "," + std::to_string(p[1]) + ","
                                 + std::to_string(p[2]) + "," + std::to_string(p[3])});
    }
    case AtForm::Write: {
        if (cmd.args.size() > 4)
            return CommandReply::failure(CmeError::IncorrectParameters);
        // Works on a copy, so a bad value in any position leaves all stored values unchanged.
        // Empty positions keep their value: "+CSMP=,200" keeps the first and sets the second to
        // 200.
        std::array<int, 4> next = m_sendParameters;
        for (std::size_t i = 0; i < cmd.args.size(); ++i) {
            if (cmd.args[i].empty())
                continue;
            const auto value = parseInt(cmd.args[i]);
            if (!value || *value < 0 || *value > 255)
                return CommandReply::failure(CmeError::IncorrectParameters);
            next[i] = *value;
        }
        m_sendParameters = next;
        return CommandReply::ok();
    }
    }
    return CommandReply::error();
}

CommandReply MessagingCommands::storages(const AtCommand& cmd)
{
    // Test and Exec answer before the readiness check.
    if (cmd.form == AtForm::Test)
        return CommandReply::ok({"+CPMS: (\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")"});
    if (cmd.form == AtForm::Exec)
        return CommandReply::error();
    if (auto error = notReady())
        return CommandReply::failure(*error);
    if (cmd.form == AtForm::Read) {
        std::string line = "+CPMS: ";
        // Read shows each of the three memories as quoted name, used count and capacity.
        for (std::size_t i = 0; i < m_storages.size(); ++i) {
            const MessageStore& store = m_model.messages();
            line += (i ? "," : "") + quoted(m_storages[i]) + "," + std::to_string(store.used(m_storages[i]))
                + "," + std::to_string(store.capacity(m_storages[i]));
        }
        return CommandReply::ok({line});
    }
    // Write may name up to three memories, in the order read, write, receive; memories not named
    // keep their current choice.
    if (cmd.args.size() > 3)
        return CommandReply::failure(CmeError::IncorrectParameters);
    // The copy is committed only when every name is known, so a bad third name changes none of
    // them.
    std::array<std::string, 3> next = m_storages;
    for (std::size_t i = 0; i < cmd.args.size(); ++i) {
        if (!isKnownStorage(cmd.args[i]))
            return CommandReply::failure(CmeError::IncorrectParameters);
        next[i] = cmd.args[i];
    }
    m_storages = next;
    // The Write reply repeats used and capacity for each memory but, unlike Read, not the names.
    std::string line = "+CPMS: ";
    for (std::size_t i = 0; i < m_storages.size(); ++i) {
        const MessageStore& store = m_model.messages();
        line += (i ? "," : "") + std::to_string(store.used(m_storages[i])) + ","
                + std::to_string(store.capacity(m_storages[i]));
    }
    return CommandReply::ok({line});
}

// Only PDU mode: the card has no text mode.
CommandReply MessagingCommands::messageFormat(const AtCommand& cmd)
{
    switch (cmd.form) {
    case AtForm::Test: return CommandReply::ok({"+CMGF: (0)"});
    case AtForm::Read: return CommandReply::ok({"+CMGF: 0"});
    // Only exactly one argument "0" is accepted; text mode or extra arguments give NotSupported.
    case AtForm::Write:
        return cmd.args.size() == 1 && cmd.args[0] == "0"
                   ? CommandReply::ok()
                   : CommandReply::failure(CmeError::NotSupported);
    default: return CommandReply::error();
    }
}

CommandReply MessagingCommands::indications(const AtCommand& cmd)
{
    switch (cmd.form) {
    case AtForm::Test: return CommandReply::ok({"+CNMI: (0-2),(0-2),(0),(0,1),(0)"});
    case AtForm::Read:
        return CommandReply::ok({"+CNMI: 2," + std::to_string(m_session.newMessageMode) + ",0,"
                                 + std::to_string(m_session.reportMode) + ",0"});
    case AtForm::Write: {
        // Unset positions default to 2,0,0,0,0. Only the second (new-message mode 0..2) and fourth
        // (report mode 0..1) are checked and kept; the others are parsed but not stored, and Read
        // always shows 2 and 0 for them.
        std::array<int, 5> values{2, 0, 0, 0, 0};
        for (std::size_t i = 0; i < cmd.args.size() && i < values.size(); ++i) {
            auto v = parseInt(cmd.args[i]);
            // An empty argument keeps the default; a non-empty one that is not a number is
            // refused.
            if (!cmd.args[i].empty() && !v)
                return CommandReply::failure(CmeError::IncorrectParameters);
            if (v)
                values[i] = *v;
        }
        // Extra arguments are rejected only after the first five have been parsed.
        if (cmd.args.size() > 5 || values[1] < 0 || values[1] > 2 || values[3] < 0 || values[3] > 1)
            return CommandReply::failure(CmeError::IncorrectParameters);
        m_session.newMessageMode = values[1];
        m_session.reportMode = values[3];
        return CommandReply::ok();
    }
    default: return CommandReply::error();
    }
}

CommandReply MessagingCommands::list(const AtCommand& cmd)
{
    if (cmd.form == AtForm::Test)
        return CommandReply::ok({"+CMGL: (0-4)"});
    if (auto error = notReady())
        return CommandReply::failure(*error);
    // Exec lists stat 0 only; Write needs exactly one stat 0..4, where 4 means all. Anything else,
    // including Read, gets CMS 304.
    auto wanted = cmd.form == AtForm::Exec ? std::optional<int>(0)
                                           : (cmd.args.size() == 1 ? parseInt(cmd.args[0]) : std::nullopt);
    if (!wanted || *wanted < 0 || *wanted > 4)
        return CommandReply::messageFailure(kCmsInvalidPdu);
    std::vector<std::string> lines;
    // Lists from the first memory; each match gives a header with index, stat, an empty alpha
    // field and the TPDU length, then the PDU itself.
    for (const auto& [index, message] : m_model.messages().messages(m_storages[0])) {
        if (*wanted != 4 && message.stat != *wanted)
            continue;
        lines.push_back("+CMGL: " + std::to_string(index) + "," + std::to_string(message.stat) + ",,"
                        + std::to_string(tpduLength(message.pdu)));
        lines.push_back(message.pdu);
    }
    // Listing received unread messages marks them read.
    for (const auto& [index, message] : m_model.messages().messages(m_storages[0])) {
        // Runs after the lines are built, so those messages still show stat 0 in this listing;
        // every stat-0 message in the memory is marked, whatever stat was asked for.
        if (message.stat == 0)
            m_model.messages().read(m_storages[0], index);
    }
    return CommandReply::ok(std::move(lines));
}

CommandReply MessagingCommands::readOne(const AtCommand& cmd)
{
    if (cmd.form == AtForm::Test)
        return CommandReply::ok();
    if (auto error = notReady())
        return CommandReply::failure(*error);
    // Needs exactly one numeric index; Exec, Read or a bad index all get CMS 321, as does an index
    // with no message.
    auto index = cmd.args.size() == 1 ? parseInt(cmd.args[0]) : std::nullopt;
    if (cmd.form != AtForm::Write || !index)
        return CommandReply::messageFailure(kCmsInvalidIndex);
    auto message = m_model.messages().read(m_storages[0], *index);
    if (!message)
        return CommandReply::messageFailure(kCmsInvalidIndex);
    // The header carries the stat of the returned message, an empty alpha field and the TPDU
    // length, with the PDU as a second line.
    return CommandReply::ok({"+CMGR: " + std::to_string(message->stat) + ",,"
                                 + std::to_string(tpduLength(message->pdu)),
                             message->pdu});
}

CommandReply MessagingCommands::remove(const AtCommand& cmd)
{
    if (cmd.form == AtForm::Test)
        return CommandReply::ok();
    if (auto error = notReady())
        return CommandReply::failure(*error);
    auto index = cmd.args.size() == 1 ? parseInt(cmd.args[0]) : std::nullopt;
    // A failed remove in the store is reported like a missing index, as CMS 321.
    if (cmd.form != AtForm::Write || !index || !m_model.messages().remove(m_storages[0], *index))
        return CommandReply::messageFailure(kCmsInvalidIndex);
    return CommandReply::ok();
}

CommandReply MessagingCommands::write(const AtCommand& cmd)
{
    if (cmd.form == AtForm::Test)
        return CommandReply::ok();
    if (auto error = notReady())
        return CommandReply::failure(*error);
    auto length = cmd.args.empty() ? std::nullopt : parseInt(cmd.args[0]);
    // stat defaults to 2 when omitted and must be 0..3; the length is only checked once the PDU
    // arrives.
    auto stat = cmd.args.size() > 1 ? parseInt(cmd.args[1]) : std::optional<int>(2);
    if (cmd.form != AtForm::Write || !length || !stat || *stat < 0 || *stat > 3)
        return CommandReply::messageFailure(kCmsInvalidPdu);
    // Memory, length and stat are copied into the callback, so a +CPMS change between the prompt
    // and the PDU does not move the write; the callback still needs this object alive.
    const std::string memory = m_storages[1];
    const int expected = *length;
    const int status = *stat;
    return CommandReply::askText([this, memory, expected, status](std::string_view text) {
        const std::string pdu(text);
        // The PDU must be whole hex octets whose TPDU length equals the announced one. Example:
        // with length 2, a 20-character PDU starting "07" passes, since 10 - 1 - 7 = 2.
        if (!isHex(pdu) || tpduLength(pdu) != expected)
            return CommandReply::messageFailure(kCmsInvalidPdu);
        // The message is stored with the stat given at the prompt; an empty index from the store
        // is reported as memory full.
        auto index = m_model.messages().store(memory, {status, pdu});
        if (!index)
            return CommandReply::messageFailure(kCmsMemoryFull);
        return CommandReply::ok({"+CMGW: " + std::to_string(*index)});
    });
}

CommandReply MessagingCommands::sendOne(const AtCommand& cmd)
{
    if (cmd.form == AtForm::Test)
        return CommandReply::ok();
    if (auto error = notReady())
        return CommandReply::failure(*error);
    // Exactly one length argument is accepted; Exec and Read get CMS 304.
    auto length = cmd.args.size() == 1 ? parseInt(cmd.args[0]) : std::nullopt;
    if (cmd.form != AtForm::Write || !length)
        return CommandReply::messageFailure(kCmsInvalidPdu);
    const int expected = *length;
    return CommandReply::askText([this, expected](std::string_view text) {
        const std::string pdu(text);
        // A PDU failing the hex or length check becomes a failed parse, so both paths meet the
        // same check below; only a decoded SMS-SUBMIT is sent.
        auto decoded = isHex(pdu) && tpduLength(pdu) == expected
                           ? devengine::sms::decodePdu(pdu, devengine::sms::Direction::ToCentre)
                           : devengine::at::ParseResult<devengine::sms::Pdu>::failure("bad");
        const auto* submit = decoded ? std::get_if<devengine::sms::SmsSubmit>(&*decoded) : nullptr;
        if (!submit)
            return CommandReply::messageFailure(kCmsInvalidPdu);
        // A one-shot switch in the model: it fails this send with CMS 332 and is cleared, so the
        // next send goes through; no message reference is used up.
        if (m_model.failNextSend()) {
            m_model.setFailNextSend(false);
            return CommandReply::messageFailure(kCmsNetworkTimeout);
        }
        const int mr = m_model.nextMessageReference();
        // The queued report for this reference is announced by the next reports call as +CDS, if
        // report mode is 1 then.
        if (submit->statusReportRequest)
            m_model.deliveryReports().push_back(
                deliveredReportPdu(mr, submit->destination.text, m_model.smsCentre()));
        return CommandReply::ok({"+CMGS: " + std::to_string(mr)});
    });
}

void MessagingCommands::takeArrival(const CardModel::Arrival& arrival, std::vector<std::string>& lines)
{
    const std::string cmt = "+CMT: ," + std::to_string(tpduLength(arrival.pdu));
    // In mode 2, or for a flash message in mode 1 or 2, the message goes straight to the host as
    // +CMT with its PDU and is not stored.
    if (m_session.newMessageMode == 2 || (arrival.flash && m_session.newMessageMode >= 1)) {
        lines.push_back(cmt);
        lines.push_back(arrival.pdu);
        return;
    }
    // Otherwise it is stored unread (stat 0) in the receive memory; mode 0 stores silently, mode 1
    // adds +CMTI with the new index.
    const std::string memory = m_storages[2];
    auto index = m_model.messages().store(memory, {0, arrival.pdu});
    // A full memory takes nothing: the network keeps the message for later.
    if (index && m_session.newMessageMode == 1)
        lines.push_back("+CMTI: " + quoted(memory) + "," + std::to_string(*index));
}

std::vector<std::string> MessagingCommands::reports()
{
    std::vector<std::string> lines;
    auto& arrivals = m_model.arrivals();
    // Both queues are emptied on every call; a delivery report outside report mode 1 is dropped,
    // not kept for later.
    while (!arrivals.empty()) {
        takeArrival(arrivals.front(), lines);
        arrivals.pop_front();
    }
    auto& reports = m_model.deliveryReports();
    while (!reports.empty()) {
        if (m_session.reportMode == 1) {
            lines.push_back("+CDS: " + std::to_string(tpduLength(reports.front())));
            lines.push_back(reports.front());
        }
        reports.pop_front();
    }
    return lines;
}

} // namespace modemsim
