#include "devengine/engine/CardPhonebook.h"

#include "devengine/engine/Engine.h"
#include "devengine/engine/TextBounds.h"
#include "platform/core/Utf.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>

namespace devengine {
namespace {

constexpr auto kRangeTimeout = std::chrono::seconds(10);

// A failure that no other command would get past: no answer, no card, a SIM that is locked,
// gone or still loading. A plain error or an unreadable answer is the modem's way with one
// command, and another may still work.
bool gaveUp(int status)
{
    return status != MEC_OK && status != MEC_ERR_MODEM_ERROR && status != MEC_ERR_BAD_RESPONSE;
}

// "+CME ERROR: 22": the modem found no contact in the range.
bool notFound(const Reply& reply)
{
    return reply.response.final.kind == at::FinalResult::Kind::CmeError && reply.response.final.code == 22;
}

const char* charsetName(at::Charset charset)
{
    switch (charset) {
    case at::Charset::Ira: return "IRA";
    case at::Charset::Gsm: return "GSM";
    case at::Charset::Ucs2: return "UCS2";
    }
    return "IRA";
}

// Selects a card phonebook for the length of one call and selects the one in use before
// again afterwards.
class BookSelection {
public:
    BookSelection(Engine& e, const char* book) : m_engine(e), m_book(book)
    {
        Reply current = e.send("AT+CPBS?", "+CPBS:");
        if (const std::string* line = current.status == MEC_OK ? current.line("+CPBS:") : nullptr) {
            if (auto status = at::parseCpbsReadStatus(*line))
                m_previous = *status;
        }
        if (m_previous && m_previous->name == book) {
            m_counts = *m_previous;
            return;
        }
        m_status = e.send(std::string("AT+CPBS=\"") + book + "\"").status;
    }
    ~BookSelection()
    {
        if (m_status == MEC_OK && m_previous && m_previous->name != m_book)
            m_engine.send("AT+CPBS=\"" + m_previous->name + "\"");
    }
    BookSelection(const BookSelection&) = delete;
    BookSelection& operator=(const BookSelection&) = delete;

    int status() const { return m_status; }

    // Used and total slots of the selected book (-1 when the modem does not say).
    at::PhonebookStorage counts()
    {
        if (!m_counts) {
            m_counts = at::PhonebookStorage{m_book};
            Reply read = m_engine.send("AT+CPBS?", "+CPBS:");
            if (const std::string* line = read.status == MEC_OK ? read.line("+CPBS:") : nullptr) {
                if (auto status = at::parseCpbsReadStatus(*line); status && status->name == m_book)
                    m_counts = *status;
            }
        }
        return *m_counts;
    }

private:
    Engine& m_engine;
    std::string m_book;
    std::optional<at::PhonebookStorage> m_previous;
    std::optional<at::PhonebookStorage> m_counts;
    int m_status = MEC_OK;
};

// Texts as UCS2 hex for the length of one call; the modem's character set before is set
// again afterwards.
class Ucs2Texts {
public:
    explicit Ucs2Texts(Engine& e) : m_engine(e)
    {
        if (e.charset() == at::Charset::Ucs2) {
            m_active = true;
            return;
        }
        m_previous = charsetName(e.charset());
        Reply read = e.send("AT+CSCS?", "+CSCS:");
        if (const std::string* line = read.status == MEC_OK ? read.line("+CSCS:") : nullptr) {
            if (auto name = at::parseCscsReadResponse(*line))
                m_previous = *name;
        }
        if (e.send("AT+CSCS=\"UCS2\"").status == MEC_OK) {
            e.setCharset(at::Charset::Ucs2);
            m_active = m_switched = true;
        }
    }
    ~Ucs2Texts()
    {
        if (!m_switched)
            return;
        m_engine.send("AT+CSCS=\"" + m_previous + "\"");
        m_engine.setCharset(at::charsetFromName(m_previous).value_or(at::Charset::Ira));
    }
    Ucs2Texts(const Ucs2Texts&) = delete;
    Ucs2Texts& operator=(const Ucs2Texts&) = delete;

    bool active() const { return m_active; }

private:
    Engine& m_engine;
    std::string m_previous;
    bool m_active = false;
    bool m_switched = false;
};

MEC_ContactRecord recordOf(const at::PhonebookEntry& entry, std::uint8_t storage)
{
    MEC_ContactRecord r{};
    r.index = std::uint32_t(entry.index);
    copyBounded(r.name, sizeof r.name, entry.text);
    copyBounded(r.numbers[0].number, sizeof r.numbers[0].number, entry.number);
    r.storage = storage;
    return r;
}

// The number a card contact keeps: the record's first number, without the spaces, dashes,
// dots and brackets people write numbers with.
std::string cardNumberOf(const MEC_ContactRecord& record)
{
    for (const MEC_ContactNumber& n : record.numbers) {
        std::string number;
        for (char c : std::string_view(n.number, strnlen(n.number, sizeof n.number))) {
            if (c != ' ' && c != '-' && c != '.' && c != '(' && c != ')')
                number += c;
        }
        if (!number.empty())
            return number;
    }
    return {};
}

std::size_t digitsOf(const std::string& number)
{
    return number.size() - (!number.empty() && number.front() == '+' ? 1 : 0);
}

} // namespace

const char* cardBookName(std::uint8_t storage)
{
    return storage == 1 ? "ME" : "SM";
}

std::vector<std::pair<int, int>> phonebookReadRanges(const at::PhonebookLimits& limits, int chunk)
{
    std::vector<std::pair<int, int>> ranges;
    if (chunk < 1)
        chunk = 1;
    for (long first = limits.firstIndex; first <= limits.lastIndex; first += chunk)
        ranges.emplace_back(int(first), int(std::min<long>(first + chunk - 1, limits.lastIndex)));
    return ranges;
}

bool isCardNumber(std::string_view number)
{
    if (number.empty() || number == "+")
        return false;
    for (std::size_t i = 0; i < number.size(); ++i) {
        const char c = number[i];
        const bool allowed = (c >= '0' && c <= '9') || c == '*' || c == '#' || c == 'p'
                             || c == 'P' || c == 'w' || c == 'W' || c == ','
                             || (c == '+' && i == 0);
        if (!allowed)
            return false;
    }
    return true;
}

bool isPlainCardText(std::string_view text)
{
    for (char c : text) {
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\')
            return false;
    }
    return true;
}

std::string fitCardName(std::string_view name, int textLength, bool ucs2)
{
    if (textLength < 0)
        textLength = 0;
    if (!ucs2)
        return std::string(name.substr(0, std::size_t(textLength)));
    std::u16string units = platform::utf8ToUtf16(name);
    std::size_t keep = std::min(units.size(), std::size_t(textLength / 2));
    // A surrogate pair is one character: both halves go, or neither.
    if (keep > 0 && keep < units.size() && units[keep - 1] >= 0xD800 && units[keep - 1] <= 0xDBFF)
        --keep;
    if (keep == units.size())
        return std::string(name);
    return platform::utf16ToUtf8(std::u16string_view(units).substr(0, keep));
}

int loadCardContacts(Engine& e, std::uint8_t storage)
{
    BookSelection book(e, cardBookName(storage));
    if (book.status() != MEC_OK)
        return book.status();
    const at::PhonebookStorage counts = book.counts();
    Reply test = e.send("AT+CPBR=?", "+CPBR:", kRangeTimeout);
    std::optional<at::PhonebookLimits> limits;
    if (const std::string* line = test.status == MEC_OK ? test.line("+CPBR:") : nullptr) {
        if (auto parsed = at::parseCpbrTestResponse(*line))
            limits = *parsed;
    }
    if (!limits && counts.total >= 0 && !gaveUp(test.status))
        limits = at::PhonebookLimits{1, counts.total, 0, 0};
    if (!limits)
        return test.status != MEC_OK ? test.status : int(MEC_ERR_BAD_RESPONSE);
    e.contacts().setLimits(storage, *limits);

    std::vector<MEC_ContactRecord> records;
    std::set<int> seen;
    auto take = [&](const at::ParseResult<at::PhonebookEntry>& entry) {
        // An empty slot some modems list, or a line that cannot be read: not a contact.
        if (!entry || (entry->number.empty() && entry->text.empty()))
            return;
        if (seen.insert(entry->index).second)
            records.push_back(recordOf(*entry, storage));
    };
    int status = MEC_OK;
    bool complete = true;  // every range read, so a slot not listed is free
    if (at::phonebookCapacity(*limits) > 0 && counts.used != 0) {
        // Names come as UCS2 hex when the modem offers it, so every alphabet reads exactly.
        Ucs2Texts texts(e);
        const at::Charset charset = e.charset();
        bool refused = false;
        for (const auto& [first, last] : phonebookReadRanges(*limits)) {
            if (counts.used > 0 && records.size() >= std::size_t(counts.used)) {
                complete = true;  // the rest is empty, whatever a range before answered
                break;
            }
            Reply range = e.send("AT+CPBR=" + std::to_string(first) + "," + std::to_string(last),
                                 "+CPBR:", kRangeTimeout);
            for (const std::string& line : range.response.lines)
                take(at::parseCpbrContactLine(line, charset));
            // A range without entries may answer "not found"; the next one is still read.
            if (gaveUp(range.status)) {
                status = range.status;
                complete = false;
                break;
            }
            refused = refused || range.status != MEC_OK;
            complete = complete && (range.status == MEC_OK || notFound(range));
        }
        // A modem that refuses ranges may still list every contact as found by an empty name.
        if (status == MEC_OK && refused && records.empty()) {
            Reply all = e.send("AT+CPBF=\"\"", "+CPBF:", kRangeTimeout);
            for (const std::string& line : all.response.lines)
                take(at::parseCpbfWriteResponse(line, charset));
            if (gaveUp(all.status))
                status = all.status;
            complete = all.status == MEC_OK || notFound(all);
        }
    }
    std::sort(records.begin(), records.end(),
              [](const MEC_ContactRecord& a, const MEC_ContactRecord& b) { return a.index < b.index; });
    e.contacts().replace(storage, std::move(records), complete);
    return status;
}

std::uint32_t cardContactCount(Engine& e, std::uint8_t storage)
{
    if (e.contacts().loaded(storage))
        return std::uint32_t(e.contacts().count(storage));
    BookSelection book(e, cardBookName(storage));
    if (book.status() != MEC_OK)
        return 0;
    const int used = book.counts().used;
    return used > 0 ? std::uint32_t(used) : 0;
}

int writeCardContact(Engine& e, MEC_ContactRecord& record, std::optional<std::uint32_t> index)
{
    const std::uint8_t storage = record.storage;
    const std::string number = cardNumberOf(record);
    if (!isCardNumber(number))
        return MEC_ERR_BAD_ARGUMENT;
    // A new contact needs a free slot: the list must be whole to tell which are.
    if (!e.contacts().loaded(storage) || !e.contacts().limits(storage)
        || (!index && !e.contacts().complete(storage))) {
        if (int status = loadCardContacts(e, storage); status != MEC_OK)
            return status;
    }
    const at::PhonebookLimits limits = *e.contacts().limits(storage);
    if (limits.numberLength > 0 && digitsOf(number) > std::size_t(limits.numberLength))
        return MEC_ERR_BAD_ARGUMENT;
    std::uint32_t slot = 0;
    if (index) {
        if (long(*index) < limits.firstIndex || long(*index) > limits.lastIndex)
            return MEC_ERR_BAD_ARGUMENT;
        slot = *index;
    } else if (e.contacts().complete(storage)) {
        const std::vector<std::uint32_t> used = e.contacts().indexes(storage);
        for (long i = limits.firstIndex; i <= limits.lastIndex && slot == 0; ++i) {
            if (std::find(used.begin(), used.end(), std::uint32_t(i)) == used.end())
                slot = std::uint32_t(i);
        }
        if (slot == 0)
            return MEC_ERR_MODEM_ERROR;  // every slot is taken
    }
    // Otherwise slot 0: part of the book could not be read, so the modem picks the slot (its
    // first free one) rather than the engine overwriting a contact it did not see.
    const std::vector<std::uint32_t> before = e.contacts().indexes(storage);

    const std::string name(record.name, strnlen(record.name, sizeof record.name));
    const bool ucs2 = !(isPlainCardText(name) && e.charset() == at::Charset::Ira);
    // A modem that does not say how long its texts are keeps at least what a SIM does.
    const int textLength = limits.textLength > 0 ? limits.textLength : 14;
    const std::string fitted = fitCardName(name, textLength, ucs2);

    BookSelection book(e, cardBookName(storage));
    if (book.status() != MEC_OK)
        return book.status();
    std::optional<Ucs2Texts> texts;
    if (ucs2) {
        texts.emplace(e);
        if (!texts->active())
            return MEC_ERR_BAD_ARGUMENT;  // the modem cannot take this name
    }
    const std::string type = number.front() == '+' ? "145" : "129";
    const std::string text = ucs2 ? at::encodeUcs2Hex(fitted) : fitted;
    const std::string slotText = slot ? std::to_string(slot) : std::string();
    Reply written;
    auto write = [&](const std::string& sentNumber) {
        written = e.send("AT+CPBW=" + slotText + ",\"" + sentNumber + "\"," + type + ",\"" + text + "\"",
                         "+CPBW:");
        return written.status;
    };
    int status = write(number);
    // Some modems want every string of a command as UCS2 hex, the number too.
    if (status == MEC_ERR_MODEM_ERROR && ucs2)
        status = write(at::encodeUcs2Hex(number));
    if (status != MEC_OK)
        return status;
    if (slot == 0) {
        if (const std::string* line = written.line("+CPBW:")) {
            if (auto taken = at::parseCpbwWriteResponse(*line); taken && *taken > 0)
                slot = std::uint32_t(*taken);
        }
    }
    if (slot == 0) {
        // The modem did not say where: the new slot is the one with this number that was not
        // there before.
        texts.reset();
        loadCardContacts(e, storage);
        for (const MEC_ContactRecord& r : e.contacts().records(storage)) {
            if (slot == 0 && number == r.numbers[0].number
                && std::find(before.begin(), before.end(), r.index) == before.end())
                slot = r.index;
        }
        if (slot == 0)
            return MEC_ERR_BAD_RESPONSE;
    }

    record.index = slot;
    copyBounded(record.name, sizeof record.name, fitted);
    for (MEC_ContactNumber& n : record.numbers)
        std::memset(n.number, 0, sizeof n.number);
    copyBounded(record.numbers[0].number, sizeof record.numbers[0].number, number);
    e.contacts().put(record);
    return MEC_OK;
}

int eraseCardContact(Engine& e, std::uint8_t storage, std::uint32_t index)
{
    BookSelection book(e, cardBookName(storage));
    if (book.status() != MEC_OK)
        return book.status();
    int status = e.send("AT+CPBW=" + std::to_string(index)).status;
    if (status == MEC_OK)
        e.contacts().remove(storage, index);
    return status;
}

} // namespace devengine
