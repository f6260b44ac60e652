/*
 * Serves the phonebook commands over the model's PhonebookStore: the chosen book is held here, and
 * reading, writing and finding work on it. The emergency book "EN" has no store; its two fixed
 * numbers come from a table here, and it can only be selected and read. Texts from the host are
 * decoded by the session's character set before use, and texts going out are encoded as UCS2 hex
 * or reduced to printable 7-bit characters. Store refusals are mapped to matching CME errors.
 */
#include "modemsim/at/PhonebookCommands.h"

#include "modemsim/at/AtText.h"
#include "modemsim/at/SimCommands.h"

#include "devengine/at/ModemText.h"
#include "platform/core/Utf.h"

#include <array>

namespace modemsim {

namespace {

// The SIM's emergency numbers: a book of two entries, read only.
constexpr std::array<const char*, 2> kEmergencyNumbers{"112", "110"};
constexpr int kEmergencyNumberLength = 6;

std::string rangeText(int capacity)
{
    // A book with no slots shows "()" rather than an empty range; capacity 250 gives "(1-250)".
    return capacity > 0 ? "(1-" + std::to_string(capacity) + ")" : "()";
}

// A text in a character set without UCS2: 7-bit characters as they are, others as '?'.
std::string asciiText(const std::string& utf8)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // Walks whole code points, so a multi-byte character yields one '?', not one per byte;
        // control characters also become '?'.
        const char32_t c = platform::nextCodePoint(utf8, pos);
        out += c >= 0x20 && c < 0x7F ? char(c) : '?';
    }
    return out;
}

CmeError cmeOf(PhonebookStore::Refusal refusal)
{
    using R = PhonebookStore::Refusal;
    // NoSuchBook and None have no error of their own, and both end up as NotAllowed.
    switch (refusal) {
    case R::InvalidIndex: return CmeError::InvalidIndex;
    case R::MemoryFull: return CmeError::MemoryFull;
    case R::NumberTooLong: return CmeError::DialStringTooLong;
    case R::BadNumber: return CmeError::InvalidDialString;
    case R::TextTooLong: return CmeError::TextTooLong;
    case R::NoSuchBook:
    case R::None: break;
    }
    return CmeError::NotAllowed;
}

} // namespace

void PhonebookCommands::registerInto(CommandTable& table)
{
    table["+CPBS"] = [this](const AtCommand& c) { return selectBook(c); };
    table["+CPBR"] = [this](const AtCommand& c) { return readEntries(c); };
    table["+CPBW"] = [this](const AtCommand& c) { return writeEntry(c); };
    table["+CPBF"] = [this](const AtCommand& c) { return findEntries(c); };
}

std::optional<CmeError> PhonebookCommands::notReady() const
{
    // The SIM state check comes first, then SimBusy until the SIM has finished loading; selectBook
    // uses only the first part.
    if (auto error = SimCommands::simNotReady(m_model.sim()))
        return error;
    if (!m_model.simInitialised())
        return CmeError::SimBusy;
    return std::nullopt;
}

std::optional<std::string> PhonebookCommands::hostText(const std::string& sent) const
{
    // Under UCS2 an empty string is accepted as empty text; a failed hex decode yields no text,
    // which callers report as InvalidText.
    if (m_session.charset == "UCS2")
        return sent.empty() ? std::optional<std::string>("") : devengine::at::decodeUcs2Hex(sent);
    if (m_session.charset == "GSM")
        return devengine::at::decodeGsmText(sent);
    // Any other character set passes the text through unchanged.
    return sent;
}

std::string PhonebookCommands::entryLine(const char* prefix, int index, const PhonebookSlot& slot) const
{
    // Builds "<prefix> index,\"number\",type,\"text\"", with the text in the session's charset and
    // the number always as stored.
    const std::string text = m_session.charset == "UCS2" ? devengine::at::encodeUcs2Hex(slot.text)
                                                         : asciiText(slot.text);
    return std::string(prefix) + " " + std::to_string(index) + "," + quoted(slot.number) + ","
           + std::to_string(slot.type) + "," + quoted(text);
}

CommandReply PhonebookCommands::selectBook(const AtCommand& cmd)
{
    // Test answers before the SIM check, so it works without a usable SIM.
    if (cmd.form == AtForm::Test)
        return CommandReply::ok({"+CPBS: (\"SM\",\"ME\",\"EN\")"});
    // Selecting or querying the book needs a usable SIM but not a finished load, unlike the entry
    // commands.
    if (auto error = SimCommands::simNotReady(m_model.sim()))
        return CommandReply::failure(*error);
    if (cmd.form == AtForm::Read) {
        // EN always reports two used of two.
        const bool emergency = m_book == "EN";
        const int used = emergency ? int(kEmergencyNumbers.size()) : m_model.phonebook().used(m_book);
        const int total = emergency ? int(kEmergencyNumbers.size())
                                    : m_model.phonebook().shape(m_book).capacity;
        return CommandReply::ok({"+CPBS: " + quoted(m_book) + "," + std::to_string(used) + ","
                                 + std::to_string(total)});
    }
    // Only "EN" or a book the store knows; the choice is kept in this object, not the model.
    if (cmd.form != AtForm::Write || cmd.args.size() != 1
        || (cmd.args[0] != "EN" && !PhonebookStore::isBook(cmd.args[0])))
        return CommandReply::failure(CmeError::IncorrectParameters);
    m_book = cmd.args[0];
    return CommandReply::ok();
}

CommandReply PhonebookCommands::readEntries(const AtCommand& cmd)
{
    if (auto error = notReady())
        return CommandReply::failure(*error);
    const bool emergency = m_book == "EN";
    // EN gets a fixed shape: two slots, the number length above and no text.
    const PhonebookStore::Shape shape = emergency
        ? PhonebookStore::Shape{int(kEmergencyNumbers.size()), kEmergencyNumberLength, 0}
        : m_model.phonebook().shape(m_book);
    // Test is answered only after the readiness check, unlike +CPBS.
    if (cmd.form == AtForm::Test) {
        return CommandReply::ok({"+CPBR: " + rangeText(shape.capacity) + ","
                                 + std::to_string(shape.numberLength) + ","
                                 + std::to_string(shape.textLength)});
    }
    if (cmd.form != AtForm::Write || cmd.args.empty() || cmd.args.size() > 2)
        return CommandReply::failure(CmeError::IncorrectParameters);
    const auto first = parseInt(cmd.args[0]);
    // One index reads a single slot; a range must be ascending within 1..capacity. With capacity
    // 250, "AT+CPBR=5,3" and "AT+CPBR=1,251" both give InvalidIndex.
    const auto last = cmd.args.size() > 1 ? parseInt(cmd.args[1]) : first;
    if (!first || !last || *first < 1 || *last < *first || *last > shape.capacity)
        return CommandReply::failure(CmeError::InvalidIndex);
    CommandReply reply = CommandReply::ok();
    if (emergency) {
        // Emergency entries always show type 129 and empty text; the range check keeps i - 1
        // inside the table.
        for (int i = *first; i <= *last; ++i)
            reply.lines.push_back("+CPBR: " + std::to_string(i) + "," + quoted(kEmergencyNumbers[i - 1])
                                  + ",129,\"\"");
        return reply;
    }
    const auto& entries = m_model.phonebook().entries(m_book);
    // lower_bound starts at the first used index at or after the first asked; empty slots in the
    // range are simply skipped.
    for (auto it = entries.lower_bound(*first); it != entries.end() && it->first <= *last; ++it)
        reply.lines.push_back(entryLine("+CPBR:", it->first, it->second));
    // Like many modems, a range without a contact is "not found".
    if (reply.lines.empty())
        return CommandReply::failure(CmeError::NotFound);
    return reply;
}

CommandReply PhonebookCommands::writeEntry(const AtCommand& cmd)
{
    if (auto error = notReady())
        return CommandReply::failure(*error);
    if (m_book == "EN")
        return CommandReply::failure(CmeError::NotAllowed);
    PhonebookStore& book = m_model.phonebook();
    const PhonebookStore::Shape shape = book.shape(m_book);
    if (cmd.form == AtForm::Test) {
        return CommandReply::ok({"+CPBW: " + rangeText(shape.capacity) + ","
                                 + std::to_string(shape.numberLength) + ",(129,145,161),"
                                 + std::to_string(shape.textLength)});
    }
    if (cmd.form != AtForm::Write || cmd.args.empty() || cmd.args.size() > 4)
        return CommandReply::failure(CmeError::IncorrectParameters);
    // An empty index becomes 0, which asks the store for the first free slot.
    std::optional<int> index = cmd.args[0].empty() ? std::optional<int>(0) : parseInt(cmd.args[0]);
    if (!index)
        return CommandReply::failure(CmeError::IncorrectParameters);
    // A lone index erases that slot; 0 is refused here, since erasing needs a real slot.
    if (cmd.args.size() == 1) {
        if (*index < 1 || *index > shape.capacity)
            return CommandReply::failure(CmeError::InvalidIndex);
        book.erase(m_book, *index);
        return CommandReply::ok();
    }
    PhonebookSlot slot;
    slot.number = cmd.args[1];
    // The number may come as UCS2 hex too, as some hosts send every string under UCS2.
    if (m_session.charset == "UCS2") {
        // Only a decode made of dialable characters replaces the number: "0031003200330034"
        // becomes "1234", while "1234" decodes to a non-dialable character and stays as sent.
        if (auto decoded = devengine::at::decodeUcs2Hex(slot.number); decoded && !decoded->empty()
            && decoded->find_first_not_of("+0123456789*#pPwW,") == std::string::npos)
            slot.number = *decoded;
    }
    // When given, the type must be 129, 145 or 161; otherwise the slot's default type stays.
    if (cmd.args.size() > 2 && !cmd.args[2].empty()) {
        const auto type = parseInt(cmd.args[2]);
        if (!type || (*type != 129 && *type != 145 && *type != 161))
            return CommandReply::failure(CmeError::IncorrectParameters);
        slot.type = *type;
    }
    // A leading '+' forces type 145, and type 145 without '+' gets one prepended, so stored number
    // and type agree.
    if (!slot.number.empty() && slot.number.front() == '+')
        slot.type = 145;
    else if (slot.type == 145)
        slot.number.insert(slot.number.begin(), '+');
    // Without a text argument the slot keeps its default text.
    if (cmd.args.size() > 3) {
        auto text = hostText(cmd.args[3]);
        if (!text)
            return CommandReply::failure(CmeError::InvalidText);
        slot.text = *text;
    }
    int written = 0;
    // The store reports the slot it used in written, which is what index 0 answers with.
    const auto refusal = book.write(m_book, *index, slot, &written);
    if (refusal != PhonebookStore::Refusal::None)
        return CommandReply::failure(cmeOf(refusal));
    // A write to the first free slot tells which it took, as several modems do.
    if (*index == 0)
        return CommandReply::ok({"+CPBW: " + std::to_string(written)});
    return CommandReply::ok();
}

CommandReply PhonebookCommands::findEntries(const AtCommand& cmd)
{
    if (auto error = notReady())
        return CommandReply::failure(*error);
    if (m_book == "EN")
        return CommandReply::failure(CmeError::NotAllowed);
    // The shape is taken from the store before the form is checked, so Test also shows the chosen
    // book's limits.
    const PhonebookStore::Shape shape = m_model.phonebook().shape(m_book);
    if (cmd.form == AtForm::Test) {
        return CommandReply::ok({"+CPBF: " + std::to_string(shape.numberLength) + ","
                                 + std::to_string(shape.textLength)});
    }
    if (cmd.form != AtForm::Write || cmd.args.size() != 1)
        return CommandReply::failure(CmeError::IncorrectParameters);
    // The search text is decoded exactly as written texts are, so it matches them in their stored
    // form.
    const auto wanted = hostText(cmd.args[0]);
    if (!wanted)
        return CommandReply::failure(CmeError::InvalidText);
    CommandReply reply = CommandReply::ok();
    // Matching is left to the store's find; an empty result is NotFound, as with +CPBR.
    for (const auto& [index, slot] : m_model.phonebook().find(m_book, *wanted))
        reply.lines.push_back(entryLine("+CPBF:", index, slot));
    if (reply.lines.empty())
        return CommandReply::failure(CmeError::NotFound);
    return reply;
}

} // namespace modemsim
