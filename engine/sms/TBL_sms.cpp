/*
 * Keeps, for each storage, a list of SMS records that mirrors what the engine holds, and saves,
 * sends, deletes and marks messages through engine calls. Reads go through readStorage and
 * recordOfEngine into m_lists. MergeLongMessages then folds the parts of a long message into one
 * group record, keeps each part's text in m_parts by engine index, and has rebuildText join them.
 * Every change ends in RecountBoxes, which updates the counters and posts WM_SMS_COUNT_CHANGED;
 * the lists, part texts, counters and walk cursors are guarded by m_mutex. FirstMessage sets the
 * box and storage that NextMessage then walks, and the Handle callbacks file arrivals and post
 * payloads to the app window.
 */
#include "engine/sms/TBL_sms.h"

// devctl.h names the engine's own message numbers as macros, so it comes after MessageIds.h.
#include "platform/MessageIds.h"
#include "devengine/devctl.h"

#include "engine/bridge/EngineCalls.h"
#include "engine/bridge/Payload.h"
#include "engine/fieldsize/TBLSet.h"
#include "engine/phonebook/TBL_pb.h"
#include "engine/settings/Settings.h"
#include "engine/sms/GsmAlphabet.h"
#include "engine/sms/SmsNoticeRecords.h"
#include "platform/MessagePump.h"
#include "platform/core/RecordFile.h"
#include "platform/core/Utf.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <span>

namespace {

// Only kEncodingUcs2 is treated as UCS-2 by StandardLimit; any other encoding value picks the
// 7-bit limits.
constexpr std::uint8_t kEncodingGsm = FieldLimits::EncodingDefault;
constexpr std::uint8_t kEncodingUcs2 = FieldLimits::EncodingUcs2;
// The byte limit for a number field and for each recipient; ValidateRecipients rejects longer
// numbers.
constexpr std::size_t kNumberBytes = 32;
// The text field holds 804 bytes, but joined and saved texts are cut to 800.
constexpr std::size_t kTextBytes = 800;
// The pause SendText makes before each part after the first; messages keep being pumped during it.
constexpr int kWaitBetweenPartsMs = 2000;
// Two blanks separate the date from the time. The single blank in FillTimeStamp's sscanf format
// matches any run of white space, so the text still reads back.
constexpr char kTimeFormat[] = "%4d-%02d-%02d  %02d:%02d:%02d";
constexpr std::string_view kFullWidthSemicolon = "\xEF\xBC\x9B";  // U+FF1B

// Copies text into a zeroed field, at most maxBytes bytes and never half a character.
template <std::size_t N>
void copyText(char (&field)[N], std::string_view text, std::size_t maxBytes = N - 1)
{
    // The limit is clamped to leave room for the terminator, and the memset zeroes the tail. For
    // example, maxBytes 39 into a 36-byte field copies at most 35 bytes.
    const std::size_t limit = std::min(maxBytes, N - 1);
    std::memset(field, 0, N);
    const std::size_t n = platform::utf8PrefixLength(text, limit);
    std::memcpy(field, text.data(), n);
}

// Stops at the first zero or at the field's end, so a field without a terminator is never read
// past.
template <std::size_t N>
std::string_view fieldText(const char (&field)[N])
{
    return std::string_view(field, strnlen(field, N));
}

std::uint8_t boxOf(std::uint8_t stat)
{
    // Stats 1 and 2 go to box 1 and stat 3 to box 2. Stat 4 goes to box 3 and stat 5 to box 4; any
    // other stat gives box 0. RecountBoxes counts only boxes 1 to 3. MarkRead writes 1 for read
    // and 2 for unread.
    switch (stat) {
    case 1:
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return 0;
    }
}

int usedSlots(const SmsRecord& r)
{
    // A non-zero count is what marks a group record, as opposed to a lone part, throughout this
    // file.
    int n = 0;
    for (const SmsPartSlot& slot : r.parts)
        n += slot.inUse ? 1 : 0;
    return n;
}

// The number of messages a record stands for in the counters.
int weightOf(const SmsRecord& r)
{
    // A group counts as many messages as it has parts. A record flagged long that has no used
    // slots weighs zero.
    return r.longMessage ? usedSlots(r) : 1;
}

std::string timeText(const std::uint16_t (&t)[9])
{
    // A zero first word means no time and gives empty text. Only the first six words are
    // formatted.
    if (t[0] == 0)
        return {};
    char text[64];
    std::snprintf(text, sizeof text, kTimeFormat, t[0], t[1], t[2], t[3], t[4], t[5]);
    return text;
}

SmsRecord recordOfEngine(const MEC_EngineSmsRecord& e)
{
    // Number and time come from sender and receivedTime for received stats 1 and 2, and from
    // recipient and storedTime for stats 3 and 4. Any other stat leaves both empty.
    SmsRecord r{};
    r.size = SmsRecord::RecordSize;
    r.index = e.index;
    r.longMessage = e.isLongMessage;
    r.reference = e.reference;
    r.totalParts = e.totalParts;
    r.partNumber = e.partNumber;
    const char* text = reinterpret_cast<const char*>(e.text);
    // The engine text need not be terminated, so strnlen bounds it by the array.
    copyText(r.text, std::string_view(text, strnlen(text, sizeof e.text)), kTextBytes);
    r.stat = e.stat;
    r.storage = e.storage;
    r.box = boxOf(e.stat);
    r.unreadable = e.coding == MEC_SMS_CODING_UNREADABLE ? 1 : 0;
    if (e.stat == 1 || e.stat == 2) {
        copyText(r.number, fieldText(e.sender), kNumberBytes);
        copyText(r.timeStamp, timeText(e.receivedTime));
    } else if (e.stat == 3 || e.stat == 4) {
        copyText(r.number, fieldText(e.recipient), kNumberBytes);
        copyText(r.timeStamp, timeText(e.storedTime));
    }
    copyText(r.addressText, fieldText(e.addressText));
    return r;
}

// Reads the record's time text into the engine's time words; an empty text takes the local
// clock and is written back in the record's format.
void FillTimeStamp(std::string& text, std::uint16_t (&fields)[9])
{
    // The text is parsed in the order year, month, day, hour, minute, second. Fields sscanf cannot
    // read stay 0, since v starts zeroed. Only an empty text is rewritten with the clock. Each
    // value is clamped into a 16-bit word, word 6 is zeroed, and words 7 and 8 are left as they
    // were.
    int v[6] = {};
    if (!text.empty()) {
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    } else {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        v[0] = local.tm_year + 1900;
        v[1] = local.tm_mon + 1;
        v[2] = local.tm_mday;
        v[3] = local.tm_hour;
        v[4] = local.tm_min;
        v[5] = local.tm_sec;
        char out[64];
        std::snprintf(out, sizeof out, kTimeFormat, v[0], v[1], v[2], v[3], v[4], v[5]);
        text = out;
    }
    for (int i = 0; i < 6; ++i)
        fields[i] = std::uint16_t(std::clamp(v[i], 0, 0xFFFF));
    fields[6] = 0;
}

// The character that an escape pair stands for, from the character its second code became
// when a long message was cut between the two.
std::optional<char32_t> escapedBySeam(char32_t second)
{
    // The map from the lone character back to the escaped character. Some results accept two
    // inputs; a character not listed means there was no cut pair.
    switch (second) {
    case 10: return U'\f';
    case 20:
    case U'\u039B': return U'^';
    case 40: return U'{';
    case 41: return U'}';
    case 47: return U'\\';
    case 60: return U'[';
    case 61: return U'~';
    case 62: return U']';
    case 63:
    case 64:
    case U'\u00A1': return U'|';
    case 101: return U'\u20AC';
    default: return std::nullopt;
    }
}

// Appends a part's text, mending an escape pair cut at the seam.
void appendPart(std::string& joined, std::string_view part)
{
    // This applies only when the text so far ends with an escape byte and the next part is not
    // empty. If the part's first character is not in the table, the escape byte stays and the
    // whole part is appended.
    if (!joined.empty() && joined.back() == '\x1B' && !part.empty()) {
        std::size_t pos = 0;
        const char32_t first = platform::nextCodePoint(part, pos);
        if (auto mended = escapedBySeam(first)) {
            joined.pop_back();
            platform::appendUtf8(joined, *mended);
            part.remove_prefix(pos);
        }
    }
    joined += part;
}

// slicesOf fills only one member, chosen by its codes flag; putText reads that same member.
struct Slice {
    std::string text;           // UTF-8 (PC, UCS-2)
    std::vector<std::uint8_t> codes;  // 7-bit codes for the card
};

// The engine record of one message or part, without its text.
MEC_EngineSmsRecord engineRecordFor(const SmsRecord& source, std::uint8_t storage, bool gsm)
{
    // Number, time, text and the long-message fields are left for the caller. The coding follows
    // gsm even when putText writes UTF-8 text.
    MEC_EngineSmsRecord e{};
    e.size = sizeof e;
    e.stat = source.stat;
    e.storage = storage;
    e.coding = gsm ? MEC_SMS_CODING_GSM7 : MEC_SMS_CODING_TEXT;
    copyText(e.addressText, fieldText(source.addressText));
    return e;
}

void putText(MEC_EngineSmsRecord& e, const Slice& slice, bool codes)
{
    // The engine length is one byte, so at most 255 codes are copied. Text is cut on a character
    // boundary and leaves room for a terminator.
    if (codes) {
        const std::size_t n = std::min(slice.codes.size(), std::size_t(255));
        std::memcpy(e.text, slice.codes.data(), n);
        e.length = std::uint8_t(n);
        return;
    }
    char* text = reinterpret_cast<char*>(e.text);
    const std::size_t n = platform::utf8PrefixLength(slice.text, sizeof e.text - 1);
    std::memcpy(text, slice.text.data(), n);
    e.length = std::uint8_t(std::min(n, std::size_t(255)));
}

} // namespace

// Both references are held, not copied, so limits and the atomic window handle must outlive this
// object. The handle is loaded again on every post.
TBL_sms::TBL_sms(TBLSet& limits, const std::atomic<HWND>& appWindow)
    : m_limits(limits), m_appWindow(appWindow)
{
}

TBL_sms::~TBL_sms() = default;

void TBL_sms::post(UINT msg, WPARAM wParam)
{
    // Every plain notice carries its value in wParam; lParam is always 0.
    PostMessage(m_appWindow.load(), msg, wParam, 0);
}

std::uint32_t TBL_sms::limit(std::uint8_t storage, std::uint8_t encoding, int slot) const
{
    // A zero from the configured limits means unset and falls back to the standard value. For
    // example, an unset UCS-2 single limit gives 70.
    const std::uint32_t value = m_limits.Limits(storage, encoding).slot[slot];
    return value != 0 ? value : StandardLimit(encoding, slot);
}

std::uint32_t TBL_sms::StandardLimit(std::uint8_t encoding, int slot)
{
    // Slots other than the single and part lengths have no standard value. An unset capacity
    // therefore gives 0, and CheckCapacity then refuses any save.
    const bool gsm = encoding != kEncodingUcs2;
    if (slot == FieldLimits::singleLimit)
        return gsm ? 160 : 70;
    if (slot == FieldLimits::partLength)
        return gsm ? 153 : 67;
    return 0;
}

// ---- reading ---------------------------------------------------------------------------------

int TBL_sms::LoadStorage(std::uint8_t storage)
{
    // Storages run from 0 to PcStorage and index m_lists, m_parts, m_counters and m_walkCursor.
    if (storage > PcStorage)
        return BadStorageOrText;
    int result = engine().LoadMessages(storage);
    // NoRecord from LoadMessages means the storage is empty, so the list is cleared instead of
    // being read.
    if (result == NoRecord) {
        // Nothing is stored any more: what the list still holds is gone from the storage.
        std::lock_guard lock(m_mutex);
        clearStorage(storage);
        RecountBoxes(storage);
        return Ok;
    }
    if (EngineFailed(result))
        return result;
    // Loading modem storage reloads PC storage as well. The modem read's result is dropped, and
    // the PC result is returned.
    if (storage == ModemStorage) {
        readStorage(ModemStorage);
        if (engine().LoadMessages(PcStorage) == NoRecord) {
            std::lock_guard lock(m_mutex);
            clearStorage(PcStorage);
            RecountBoxes(PcStorage);
            return Ok;
        }
        storage = PcStorage;
    }
    result = readStorage(storage);
    // readStorage ends on the status that stopped GetNextMessage, so NoRecord here means a normal
    // end.
    return result == NoRecord ? Ok : result;
}

int TBL_sms::readStorage(std::uint8_t storage)
{
    // The engine is read into a local vector without the lock, and the list is replaced in one
    // locked step afterwards.
    std::vector<SmsRecord> read;
    MEC_EngineSmsRecord e{};
    e.size = sizeof e;
    e.storage = storage;
    int result = engine().GetFirstMessage(0, &e);
    if (!EngineFailed(result)) {
        while (!EngineFailed(result)) {
            // Storage is set again after each read. The record is reset before each GetNextMessage
            // so nothing from the previous message carries over.
            e.storage = storage;
            read.push_back(recordOfEngine(e));
            e = MEC_EngineSmsRecord{};
            e.size = sizeof e;
            e.storage = storage;
            result = engine().GetNextMessage(&e);
        }
    }
    std::lock_guard lock(m_mutex);
    clearStorage(storage);
    for (const SmsRecord& r : read)
        m_lists[storage].push_back(std::make_unique<SmsRecord>(r));
    // Reads return every part as its own record; merging turns them back into groups before
    // counting.
    MergeLongMessages(storage);
    RecountBoxes(storage);
    return result;
}

void TBL_sms::clearStorage(std::uint8_t storage)
{
    // The caller holds m_mutex. Zeroing the cursor makes a walk on this storage start again from
    // the top.
    m_lists[storage].clear();
    m_parts[storage].clear();
    m_walkCursor[storage] = 0;
}

// ---- long messages ---------------------------------------------------------------------------

void TBL_sms::MergeLongMessages(std::uint8_t storage)
{
    // The caller holds m_mutex. A lone long part joins a group with the same number, reference,
    // box and total, unless the group is full or already has its index or part number; otherwise a
    // new group is made. For example, parts 1, 2 and 3 of reference 7 become one record, and a
    // second part 2 opens another group.
    List& list = m_lists[storage];
    // Groups that may still take a part, by what a part must share with its group, in list
    // order and then in the order they are made, so the first that fits is taken.
    using Key = std::tuple<std::string, std::uint16_t, std::uint8_t, std::uint8_t>;
    auto keyOf = [](const SmsRecord& r) {
        return Key{std::string(fieldText(r.number)), r.reference, r.box, r.totalParts};
    };
    std::map<Key, std::vector<SmsRecord*>> open;
    for (const auto& r : list) {
        if (r->longMessage && usedSlots(*r) > 0)
            open[keyOf(*r)].push_back(r.get());
    }
    std::vector<SmsRecord*> touched;
    List fresh;
    bool taken = false;
    for (auto& owned : list) {
        SmsRecord& part = *owned;
        const int total = part.totalParts;
        // Groups, short messages and parts that give no total stay in the list as they are.
        if (!part.longMessage || total == 0 || usedSlots(part) != 0)
            continue;
        auto fits = [&](const SmsRecord& g) {
            if (usedSlots(g) >= std::min(total, SmsRecord::MaxParts))
                return false;
            for (const SmsPartSlot& slot : g.parts) {
                if (slot.inUse && (slot.index == part.index || slot.partNumber == part.partNumber))
                    return false;
            }
            return true;
        };
        std::vector<SmsRecord*>& candidates = open[keyOf(part)];
        auto found = std::find_if(candidates.begin(), candidates.end(),
                                  [&](const SmsRecord* g) { return fits(*g); });
        SmsRecord* group = found == candidates.end() ? nullptr : *found;
        if (!group) {
            // A new group is a copy of its first part, keeping that part's index, box and stat.
            // Its text is cleared because rebuildText writes it.
            auto created = std::make_unique<SmsRecord>(part);
            std::memset(created->text, 0, sizeof created->text);
            group = created.get();
            candidates.push_back(group);
            fresh.push_back(std::move(created));
        }
        // One unread part makes the whole group unread.
        if (part.stat == 2)
            group->stat = 2;
        for (SmsPartSlot& slot : group->parts) {
            if (!slot.inUse) {
                slot = SmsPartSlot{part.index, 1, part.partNumber};
                break;
            }
        }
        // The part text is kept by engine index so that later rebuilds, for example after a
        // delete, can join the parts again.
        m_parts[storage][part.index] = fieldText(part.text);
        if (std::find(touched.begin(), touched.end(), group) == touched.end())
            touched.push_back(group);
        // Emptied pointers are erased after the loop so the iteration is not disturbed. New groups
        // are then appended at the list's end.
        owned.reset();
        taken = true;
    }
    if (taken)
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    for (auto& g : fresh)
        list.push_back(std::move(g));
    // Each group is rebuilt once, however many parts it took.
    for (SmsRecord* group : touched)
        rebuildText(storage, *group);
}

void TBL_sms::rebuildText(std::uint8_t storage, SmsRecord& group)
{
    // Used slots first, by ascending part number.
    std::stable_sort(std::begin(group.parts), std::end(group.parts),
                     [](const SmsPartSlot& a, const SmsPartSlot& b) {
                         // Used slots come first, in ascending part number; the stable sort keeps
                         // unused slots in place.
                         if (bool(a.inUse) != bool(b.inUse))
                             return bool(a.inUse);
                         return a.inUse && a.partNumber < b.partNumber;
                     });
    std::string joined;
    for (const SmsPartSlot& slot : group.parts) {
        if (!slot.inUse)
            continue;
        auto text = m_parts[storage].find(slot.index);
        // A slot whose text is unknown is skipped, so the joined text simply lacks that part.
        if (text != m_parts[storage].end())
            appendPart(joined, text->second);
    }
    copyText(group.text, joined, kTextBytes);
}

// The caller holds m_mutex. A group matches by any of its part indexes, not by its own index
// field. The pointer stays valid only until the list changes.
SmsRecord* TBL_sms::FindByIndex(std::uint8_t storage, std::uint16_t index)
{
    for (auto& r : m_lists[storage]) {
        if (r->longMessage && usedSlots(*r) > 0) {
            for (const SmsPartSlot& slot : r->parts) {
                if (slot.inUse && slot.index == index)
                    return r.get();
            }
        } else if (r->index == index) {
            return r.get();
        }
    }
    return nullptr;
}

// ---- counters and walk -----------------------------------------------------------------------

void TBL_sms::RecountBoxes(std::uint8_t storage)
{
    // The caller holds m_mutex. Boxes 0 and 4 are not counted, and the 16-bit sums wrap on
    // overflow.
    Counters c;
    for (const auto& r : m_lists[storage]) {
        const auto weight = std::uint16_t(weightOf(*r));
        if (r->box == 1)
            c.inbox = std::uint16_t(c.inbox + weight);
        else if (r->box == 2)
            c.outbox = std::uint16_t(c.outbox + weight);
        else if (r->box == 3)
            c.drafts = std::uint16_t(c.drafts + weight);
    }
    c.total = std::uint16_t(c.inbox + c.outbox + c.drafts);
    m_counters[storage] = c;
    // The grand total covers storages 0 to 2. The count notice is posted on every recount, with
    // the lock still held.
    m_grandTotal = std::uint16_t(m_counters[0].total + m_counters[1].total + m_counters[2].total);
    post(WM_SMS_COUNT_CHANGED, 0);
}

int TBL_sms::CountMessages(int what, std::uint8_t storage) const
{
    if (storage > PcStorage)
        return 0;
    std::lock_guard lock(m_mutex);
    const Counters& c = m_counters[storage];
    // what is 0 for total, 1 for inbox, 2 for outbox and 3 for drafts; any other value gives 0.
    switch (what) {
    case 0: return c.total;
    case 1: return c.inbox;
    case 2: return c.outbox;
    case 3: return c.drafts;
    default: return 0;
    }
}

bool TBL_sms::matchesWalk(const SmsRecord& r) const
{
    return m_walkBox == 0 || r.box == m_walkBox;
}

int TBL_sms::FirstMessage(SmsRecord* record)
{
    if (!record)
        return MissingRecord;
    std::lock_guard lock(m_mutex);
    // The caller's record acts as the filter: its box, where 0 means every box, and its storage.
    m_walkBox = record->box;
    m_walkStorage = record->storage;
    if (m_walkStorage > PcStorage)
        return BadStorageOrText;
    m_walkCursor[m_walkStorage] = 0;
    return NextMessage(record);
}

int TBL_sms::NextMessage(SmsRecord* record)
{
    if (!record)
        return MissingRecord;
    std::lock_guard lock(m_mutex);
    if (m_walkStorage > PcStorage)
        return NoRecord;
    const List& list = m_lists[m_walkStorage];
    std::size_t& cursor = m_walkCursor[m_walkStorage];
    // The cursor advances past records outside the walked box. The whole record is then copied,
    // replacing the caller's filter fields.
    while (cursor < list.size() && !matchesWalk(*list[cursor]))
        ++cursor;
    if (cursor >= list.size())
        return NoRecord;
    *record = *list[cursor++];
    LookupName(*record);
    return Ok;
}

void TBL_sms::LookupName(SmsRecord& record) const
{
    // Without a phonebook, the name stays as copied from the list.
    const TBL_pb* phonebook = m_phonebook;
    if (!phonebook)
        return;
    copyText(record.name, phonebook->LookupName(fieldText(record.number)), 128);
}

// ---- recipients and text ---------------------------------------------------------------------

int TBL_sms::SplitRecipients(const std::string& text, std::vector<std::string>& out)
{
    // Either separator ends a number, whichever comes first. Empty pieces are kept, so "a;;b"
    // gives "a", "", "b", and ValidateRecipients then rejects the empty one. A trailing separator
    // adds nothing. Text left after MaxRecipients pieces gives TooManyRecipients.
    out.clear();
    std::string_view rest = text;
    while (out.size() < MaxRecipients) {
        const std::size_t semicolon = rest.find(';');
        const std::size_t wide = rest.find(kFullWidthSemicolon);
        if (semicolon == std::string_view::npos && wide == std::string_view::npos)
            break;
        const bool narrowFirst = wide == std::string_view::npos
                                 || (semicolon != std::string_view::npos && semicolon < wide);
        const std::size_t at = narrowFirst ? semicolon : wide;
        out.emplace_back(rest.substr(0, at));
        rest.remove_prefix(at + (narrowFirst ? 1 : kFullWidthSemicolon.size()));
    }
    if (rest.empty())
        return Ok;
    if (out.size() >= MaxRecipients)
        return TooManyRecipients;
    out.emplace_back(rest);
    return Ok;
}

int TBL_sms::ValidateRecipients(const std::vector<std::string>& recipients)
{
    // The allowed number characters are the engine's, as reported for PC storage.
    MEC_EngineFieldSizes sizes{};
    sizes.size = sizeof sizes;
    sizes.storageId = PcStorage;
    engine().GetFieldSizes(&sizes);
    const std::string_view allowed(sizes.numberCharacters,
                                   strnlen(sizes.numberCharacters, sizeof sizes.numberCharacters));
    for (const std::string& r : recipients) {
        // Each number must have 1 to 32 bytes, all of them from the allowed set or ';'.
        if (r.empty() || r.size() > kNumberBytes)
            return BadRecipient;
        for (char c : r) {
            if (c != ';' && allowed.find(c) == std::string_view::npos)
                return BadRecipient;
        }
    }
    return Ok;
}

TBL_sms::TextMeasure TBL_sms::MeasureText(const std::string& text)
{
    // The length counts 7-bit codes, where an extension character takes two, or UTF-16 units. The
    // limits are always those of modem storage.
    TextMeasure m;
    m.gsm = IsGsmText(text);
    m.length = m.gsm ? int(GsmCodesOf(text).size()) : int(platform::utf8ToUtf16(text).size());
    const std::uint8_t encoding = m.gsm ? kEncodingGsm : kEncodingUcs2;
    const auto single = int(limit(ModemStorage, encoding, FieldLimits::singleLimit));
    const auto part = int(limit(ModemStorage, encoding, FieldLimits::partLength));
    m.isLong = m.length > single;
    // For example, 170 codes with limits 160 and 153 are long, and (170 + 152) / 153 gives 2
    // parts. A zero part length gives 1 part.
    m.parts = m.isLong && part > 0 ? (m.length + part - 1) / part : 1;
    return m;
}

namespace {

// The slices a long text is cut into: 7-bit codes for the card, text otherwise. A surrogate
// pair is never cut.
std::vector<Slice> slicesOf(const std::string& text, bool codes, int partLength, int parts)
{
    std::vector<Slice> out;
    // A part length of at least 1 makes every slice advance.
    partLength = std::max(partLength, 1);
    if (codes) {
        const std::vector<std::uint8_t> all = GsmCodesOf(text);
        // The code path cuts exactly parts slices and may split an escape pair, which appendPart
        // mends when parts are joined.
        for (int i = 0; i < parts; ++i) {
            const auto begin = std::min(all.size(), std::size_t(i) * std::size_t(partLength));
            const auto end = std::min(all.size(), begin + std::size_t(partLength));
            out.push_back({{}, std::vector<std::uint8_t>(all.begin() + std::ptrdiff_t(begin),
                                                         all.begin() + std::ptrdiff_t(end))});
        }
        return out;
    }
    const std::u16string units = platform::utf8ToUtf16(text);
    std::size_t begin = 0;
    do {
        std::size_t end = std::min(units.size(), begin + std::size_t(partLength));
        // The text path ignores parts. It steps back one unit when a slice would end on a high
        // surrogate, and keeps each slice at least one unit long. For example, 68 units with part
        // length 67 and a high surrogate at index 66 give slices of 66 and 2.
        if (end < units.size() && end > begin + 1 && units[end - 1] >= 0xD800 && units[end - 1] <= 0xDBFF)
            --end;
        out.push_back({platform::utf16ToUtf8(units.substr(begin, end - begin)), {}});
        begin = end;
    } while (begin < units.size());
    return out;
}

} // namespace

// ---- saving ----------------------------------------------------------------------------------

int TBL_sms::CheckCapacity(std::uint8_t storage, int count)
{
    if (storage > PcStorage)
        return BadStorageOrText;
    // Capacity uses the storage's 7-bit limits. The 64-bit sum cannot overflow; for example,
    // capacity 50 with 49 stored refuses 2 more.
    const auto capacity = std::int64_t(limit(storage, kEncodingGsm, FieldLimits::capacity));
    int total;
    {
        std::lock_guard lock(m_mutex);
        total = m_counters[storage].total;
    }
    if (capacity >= std::int64_t(count) + total)
        return Ok;
    return storage == SimStorage ? SimFull : storage == ModemStorage ? ModemFull : PcFull;
}

int TBL_sms::saveOne(const SmsRecord& source, MEC_EngineSmsRecord& e, const std::string& number)
{
    // Inbox messages carry their number as sender and their time as receivedTime; all others use
    // recipient and storedTime. copyText clamps the 39 to the field.
    if (source.box == 1)
        copyText(e.sender, number, 39);
    else
        copyText(e.recipient, number, 39);
    std::string time(fieldText(source.timeStamp));
    // An empty time stamp is filled from the local clock.
    FillTimeStamp(time, source.box == 1 ? e.receivedTime : e.storedTime);
    return engine().SaveMessage(&e);
}

void TBL_sms::fileSaved(const SmsRecord& source, const MEC_EngineSmsRecord& saved, bool gsmCodes)
{
    // The caller holds m_mutex. Index, long-message fields, number and time are read from e as it
    // stands after SaveMessage. Slots are cleared, so the record is a lone part until it is
    // merged.
    SmsRecord r = source;
    std::memset(r.parts, 0, sizeof r.parts);
    r.size = SmsRecord::RecordSize;
    r.index = saved.index;
    r.longMessage = saved.isLongMessage;
    r.reference = saved.reference;
    r.totalParts = saved.totalParts;
    r.partNumber = saved.partNumber;
    r.box = boxOf(r.stat);
    r.unreadable = 0;
    copyText(r.number, fieldText(source.box == 1 ? saved.sender : saved.recipient), kNumberBytes);
    const char* text = reinterpret_cast<const char*>(saved.text);
    if (gsmCodes)
        copyText(r.text, TextOfGsmCodes(saved.text, saved.length), kTextBytes);
    else
        copyText(r.text, std::string_view(text, strnlen(text, sizeof saved.text)), kTextBytes);
    const std::uint16_t (&stored)[9] = source.box == 1 ? saved.receivedTime : saved.storedTime;
    // An outbox message or draft without a stored time keeps an empty time stamp.
    copyText(r.timeStamp, (source.stat == 3 || source.stat == 4) && stored[0] == 0
                              ? std::string()
                              : timeText(stored));
    m_lists[source.storage].push_back(std::make_unique<SmsRecord>(r));
}

int TBL_sms::StoreOne(const SmsRecord& record, const std::string& number)
{
    const std::uint8_t storage = record.storage;
    if (storage > PcStorage)
        return BadStorageOrText;
    const std::string text(fieldText(record.text));
    const TextMeasure m = MeasureText(text);
    // Codes go to the card or modem only. PC storage keeps UTF-8 even for 7-bit text.
    const bool codes = m.gsm && storage != PcStorage;

    if (!m.isLong) {
        if (int full = CheckCapacity(storage, 1))
            return full;
        MEC_EngineSmsRecord e = engineRecordFor(record, storage, m.gsm);
        putText(e, Slice{text, codes ? GsmCodesOf(text) : std::vector<std::uint8_t>{}}, codes);
        const int result = saveOne(record, e, number);
        if (EngineFailed(result))
            return result;
        std::lock_guard lock(m_mutex);
        fileSaved(record, e, codes);
        // A record flagged long is merged right away so it joins any group it belongs to.
        if (record.longMessage)
            MergeLongMessages(storage);
        RecountBoxes(storage);
        return Ok;
    }

    const std::uint8_t encoding = m.gsm ? kEncodingGsm : kEncodingUcs2;
    const auto partLength = int(limit(ModemStorage, encoding, FieldLimits::partLength));
    const std::vector<Slice> slices = slicesOf(text, codes, partLength, m.parts);
    const auto total = int(slices.size());
    // Room for every part is checked before the first part is saved.
    if (int full = CheckCapacity(storage, total))
        return full;
    // Every part shares one reference, so MergeLongMessages can gather them.
    const auto reference = record.stat == 4 ? std::uint16_t(PeekSmsReference())
                                            : std::uint16_t(NextSmsReference());
    int result = Ok;
    for (int i = 0; i < total; ++i) {
        MEC_EngineSmsRecord e = engineRecordFor(record, storage, m.gsm);
        e.isLongMessage = 1;
        e.reference = reference;
        e.totalParts = std::uint8_t(total);
        e.partNumber = std::uint8_t(i + 1);
        putText(e, slices[std::size_t(i)], codes);
        result = saveOne(record, e, number);
        if (EngineFailed(result))
            break;
        // The lock is taken per part so the engine save runs without it.
        std::lock_guard lock(m_mutex);
        fileSaved(record, e, codes);
    }
    // If a part fails, the parts already saved stay filed and merged, and that failure is
    // returned.
    AdvanceSmsReference();
    std::lock_guard lock(m_mutex);
    MergeLongMessages(storage);
    RecountBoxes(storage);
    return result;
}

int TBL_sms::StoreMessage(const SmsRecord* record, const std::string& recipients)
{
    if (!record)
        return MissingRecord;
    std::vector<std::string> list;
    // A recipients string overrides the record's number. With neither, one copy is saved with no
    // number.
    if (!recipients.empty()) {
        if (int split = SplitRecipients(recipients, list))
            return split;
    } else if (record->number[0]) {
        list.emplace_back(fieldText(record->number));
    }
    if (!list.empty()) {
        if (int valid = ValidateRecipients(list))
            return valid;
    } else {
        list.emplace_back();
    }
    for (const std::string& number : list) {
        // Each recipient gets a full copy of the message. The first failing result stops the loop,
        // and earlier copies remain stored.
        if (int result = StoreOne(*record, number); EngineFailed(result))
            return result;
    }
    return Ok;
}

// ---- sending ---------------------------------------------------------------------------------

int TBL_sms::SendText(const std::string& text, const std::string& recipients, std::uint8_t storage,
                      int* sentCount)
{
    // sentCount counts parts accepted by the engine, summed over all recipients.
    if (sentCount)
        *sentCount = 0;
    if (recipients.empty())
        return NoRecipient;
    std::vector<std::string> list;
    if (int split = SplitRecipients(recipients, list))
        return split;
    if (int valid = ValidateRecipients(list))
        return valid;
    const TextMeasure m = MeasureText(text);
    const std::uint8_t encoding = m.gsm ? kEncodingGsm : kEncodingUcs2;
    // Slices are made once for all recipients. The code choice follows only the alphabet, whatever
    // the storage.
    const std::vector<Slice> slices =
        m.isLong ? slicesOf(text, m.gsm, int(limit(ModemStorage, encoding, FieldLimits::partLength)), m.parts)
                 : std::vector<Slice>{Slice{text, m.gsm ? GsmCodesOf(text) : std::vector<std::uint8_t>{}}};
    const std::uint16_t reference = m.isLong ? NextSmsReference() : 0;

    // Messages sent here are only given outbox stat 3; they are not filed in any list.
    SmsRecord outgoing{};
    outgoing.stat = 3;
    int result = Ok;
    for (const std::string& number : list) {
        bool failed = false;
        for (std::size_t i = 0; i < slices.size(); ++i) {
            // Pumping messages during the pause lets other handlers run before the next part.
            if (i > 0)
                platform::ProcessMessagesFor(kWaitBetweenPartsMs);
            if (failed)
                continue;  // the waits still run, so the pace stays the same
            MEC_EngineSmsRecord e = engineRecordFor(outgoing, storage, m.gsm);
            copyText(e.recipient, number, 39);
            std::string now;
            FillTimeStamp(now, e.storedTime);
            if (m.isLong) {
                e.isLongMessage = 1;
                e.reference = reference;
                e.totalParts = std::uint8_t(slices.size());
                e.partNumber = std::uint8_t(i + 1);
            }
            putText(e, slices[i], m.gsm);
            result = engine().SendMessage(&e);
            if (EngineFailed(result))
                failed = true;
            else if (sentCount)
                ++*sentCount;
        }
        // For long messages the reference is advanced after each recipient. After a failure, the
        // remaining recipients are skipped and the last engine result is returned.
        if (m.isLong)
            AdvanceSmsReference();
        if (failed)
            break;
    }
    return result;
}

// ---- deleting and marking --------------------------------------------------------------------

int TBL_sms::RemoveMessage(const SmsRecord* record)
{
    if (!record)
        return MissingRecord;
    const std::uint8_t storage = record->storage;
    if (storage > PcStorage)
        return BadStorageOrText;
    // A lone record is deleted by its own index. A group is deleted part by part, each part under
    // its own lock.
    if (!record->longMessage || usedSlots(*record) == 0) {
        const int result = engine().DeleteMessage(record->index, storage);
        if (EngineFailed(result))
            return result;
        std::lock_guard lock(m_mutex);
        List& list = m_lists[storage];
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const auto& r) { return r->index == record->index; });
        if (it != list.end())
            list.erase(it);
        RecountBoxes(storage);
        return Ok;
    }
    for (const SmsPartSlot& slot : record->parts) {
        if (!slot.inUse)
            continue;
        const int result = engine().DeleteMessage(slot.index, storage);
        std::lock_guard lock(m_mutex);
        SmsRecord* held = nullptr;
        // The list's group is found by the group index of the caller's copy, and its slots are
        // cleared as parts go.
        for (auto& r : m_lists[storage]) {
            if (r->index == record->index)
                held = r.get();
        }
        // On a failed delete, the group's text is rebuilt from the parts that remain, the list is
        // merged again, and the error is returned.
        if (EngineFailed(result)) {
            if (held)
                rebuildText(storage, *held);
            MergeLongMessages(storage);
            RecountBoxes(storage);
            return result;
        }
        m_parts[storage].erase(slot.index);
        if (held) {
            for (SmsPartSlot& s : held->parts) {
                if (s.inUse && s.index == slot.index)
                    s = SmsPartSlot{};
            }
        }
    }
    std::lock_guard lock(m_mutex);
    List& list = m_lists[storage];
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& r) { return r->index == record->index; });
    if (it != list.end())
        list.erase(it);
    RecountBoxes(storage);
    return Ok;
}

int TBL_sms::MarkRead(const SmsRecord* record, int read)
{
    if (!record)
        return MissingRecord;
    int result = Ok;
    // Every used part of a group gets the status. The result kept is that of the last engine call.
    if (record->longMessage) {
        if (usedSlots(*record) == 0)
            return LongWithoutParts;
        for (const SmsPartSlot& slot : record->parts) {
            if (slot.inUse)
                result = engine().SetMessageStatus(slot.index, read ? 1 : 0, record->storage);
        }
    } else {
        result = engine().SetMessageStatus(record->index, read ? 1 : 0, record->storage);
    }
    if (EngineFailed(result) || record->storage > PcStorage)
        return result;
    std::lock_guard lock(m_mutex);
    // List stat 1 means read and 2 means unread, matching boxOf's inbox.
    for (auto& r : m_lists[record->storage]) {
        if (r->index == record->index)
            r->stat = read ? 1 : 2;
    }
    return result;
}

// ---- engine callbacks ------------------------------------------------------------------------

void TBL_sms::HandleNewSms(std::uint8_t storage, std::uint32_t index)
{
    // Record indexes are 16-bit, so larger engine indexes are ignored.
    if (storage > PcStorage || index > 0xFFFF)
        return;
    MEC_EngineSmsRecord e{};
    e.size = sizeof e;
    e.index = std::uint16_t(index);
    e.storage = storage;
    if (EngineFailed(engine().GetMessage(index, &e)))
        return;
    // Storage and index are set again so the record matches this callback's arguments whatever
    // GetMessage left there.
    e.storage = storage;
    e.index = std::uint16_t(index);
    std::unique_ptr<SmsRecord> copy;
    {
        std::lock_guard lock(m_mutex);
        List& list = m_lists[storage];
        // A message already filed, even as part of a group, is not filed a second time.
        if (FindByIndex(storage, std::uint16_t(index)))
            return;  // filed already (the card announced it twice)
        list.push_back(std::make_unique<SmsRecord>(recordOfEngine(e)));
        SmsRecord* filed = list.back().get();
        if (filed->longMessage) {
            MergeLongMessages(storage);
            // A merged part is found through its group, so the group with its joined text is what
            // gets posted.
            filed = FindByIndex(storage, std::uint16_t(index));
        }
        RecountBoxes(storage);
        if (filed)
            copy = std::make_unique<SmsRecord>(*filed);
    }
    // The name lookup runs on the copy outside the lock. The copy's ownership passes with the
    // posted message.
    if (copy)
        LookupName(*copy);
    if (copy)
        PostPayloadInWParam(m_appWindow.load(), WM_SMS_ARRIVE_NEW, std::move(copy));
}

void TBL_sms::HandleSendReport(std::uint8_t status, const char* number, const char* time)
{
    auto report = std::make_unique<SmsReportRecord>();
    report->status = status;
    // Null texts become empty, and the byte limits keep each copy inside its field.
    copyText(report->number, number ? number : "", SmsReportRecord::MaxNumberBytes);
    copyText(report->time, time ? time : "", SmsReportRecord::MaxTimeBytes);
    PostPayloadInWParam(m_appWindow.load(), WM_SMS_SEND_REPORT, std::move(report));
}

void TBL_sms::HandleFlashSms(const char* number, const char* text)
{
    auto flash = std::make_unique<FlashSmsRecord>();
    // Flash messages are posted without being filed or counted.
    copyText(flash->number, number ? number : "", FlashSmsRecord::MaxNumberBytes);
    copyText(flash->text, text ? text : "", FlashSmsRecord::MaxTextBytes);
    PostPayloadInWParam(m_appWindow.load(), WM_SMS_ARRIVE_CLASS0, std::move(flash));
}
