/*
 * Keeps each book as a shape (capacity, longest number, text room) plus an ordered map of slots,
 * for "SM" and "ME" only. write checks the index, the number's form and digit count, then the text
 * room, before it picks a slot. reshape trims entries above a smaller capacity. find compares
 * texts after folding ASCII and basic Cyrillic capitals to lower case.
 */
#include "modemsim/model/PhonebookStore.h"

#include "devengine/engine/CardPhonebook.h"
#include "devengine/sms/GsmCharset.h"
#include "platform/core/Utf.h"

#include <algorithm>
#include <cctype>

namespace modemsim {
namespace {

// Lower-cases UTF-16 units: ASCII through tolower, and U+0410..U+042F by adding 0x20, so U+0414
// becomes U+0434; U+0400..U+040F and other letters keep their case.
std::u16string folded(const std::string& text)
{
    std::u16string units = platform::utf8ToUtf16(text);
    for (char16_t& u : units) {
        if (u < 0x80)
            u = char16_t(std::tolower(int(u)));
        else if (u >= 0x410 && u <= 0x42F)  // Cyrillic capitals
            u = char16_t(u + 0x20);
    }
    return units;
}

} // namespace

bool PhonebookStore::isBook(const std::string& book)
{
    return book == "SM" || book == "ME";
}

PhonebookStore::Shape PhonebookStore::shape(const std::string& book) const
{
    const auto it = m_books.find(book);
    // An unknown book gives an all-zero shape, so its capacity reads as 0.
    return it != m_books.end() ? it->second.shape : Shape{};
}

void PhonebookStore::reshape(const std::string& book, Shape shape)
{
    const auto it = m_books.find(book);
    if (it == m_books.end())
        return;
    it->second.shape = shape;
    auto& entries = it->second.entries;
    // upper_bound starts at the first key above capacity: reshaping to 10 keeps slot 10 and drops
    // 11 onward; a negative capacity is clamped to 0 and drops every entry.
    entries.erase(entries.upper_bound(std::max(shape.capacity, 0)), entries.end());
}

int PhonebookStore::used(const std::string& book) const
{
    return static_cast<int>(entries(book).size());
}

const std::map<int, PhonebookSlot>& PhonebookStore::entries(const std::string& book) const
{
    static const std::map<int, PhonebookSlot> none;
    const auto it = m_books.find(book);
    return it != m_books.end() ? it->second.entries : none;
}

bool PhonebookStore::textFits(const std::string& text, int textLength)
{
    // In the 7-bit alphabet each septet takes one byte; otherwise each UTF-16 unit takes two. With
    // textLength 14, a 7-unit name outside that alphabet fits and an 8-unit one does not.
    if (auto septets = devengine::sms::utf8ToGsmSeptets(text))
        return static_cast<int>(septets->size()) <= textLength;
    return static_cast<int>(platform::utf8ToUtf16(text).size()) * 2 <= textLength;
}

PhonebookStore::Refusal PhonebookStore::write(const std::string& book, int index,
                                              const PhonebookSlot& slot, int* written)
{
    const auto it = m_books.find(book);
    if (it == m_books.end())
        return Refusal::NoSuchBook;
    Book& b = it->second;
    // Index 0 asks for a free slot. Indexes 1 to capacity inclusive are accepted and overwrite any
    // existing entry.
    if (index < 0 || index > b.shape.capacity)
        return Refusal::InvalidIndex;
    if (!devengine::isCardNumber(slot.number))
        return Refusal::BadNumber;
    // A leading '+' is not counted, so "+" followed by 12 digits passes a numberLength of 12.
    const std::size_t digits = slot.number.size() - (slot.number.front() == '+' ? 1 : 0);
    if (static_cast<int>(digits) > b.shape.numberLength)
        return Refusal::NumberTooLong;
    if (!textFits(slot.text, b.shape.textLength))
        return Refusal::TextTooLong;
    if (index == 0) {
        // Takes the lowest absent key in 1..capacity; the loop stops as soon as index is set.
        for (int i = 1; i <= b.shape.capacity && index == 0; ++i) {
            if (!b.entries.count(i))
                index = i;
        }
        if (index == 0)
            return Refusal::MemoryFull;
    }
    b.entries[index] = slot;
    if (written)
        *written = index;
    return Refusal::None;
}

bool PhonebookStore::erase(const std::string& book, int index)
{
    const auto it = m_books.find(book);
    return it != m_books.end() && it->second.entries.erase(index) > 0;
}

std::vector<std::pair<int, PhonebookSlot>> PhonebookStore::find(const std::string& book,
                                                                const std::string& prefix) const
{
    // An empty prefix matches every entry, because comparing zero units always succeeds; a text
    // shorter than the prefix never matches.
    const std::u16string wanted = folded(prefix);
    std::vector<std::pair<int, PhonebookSlot>> out;
    for (const auto& [index, slot] : entries(book)) {
        if (folded(slot.text).compare(0, wanted.size(), wanted) == 0)
            out.emplace_back(index, slot);
    }
    return out;
}

void PhonebookStore::clear(const std::string& book)
{
    if (const auto it = m_books.find(book); it != m_books.end())
        it->second.entries.clear();
}

void PhonebookStore::fill(const std::string& book)
{
    const auto it = m_books.find(book);
    if (it == m_books.end())
        return;
    Book& b = it->second;
    for (int i = 1; i <= b.shape.capacity; ++i) {
        if (b.entries.count(i))
            continue;
        // The text is cut to textLength bytes (these texts are ASCII). The numbers carry type 145;
        // slot 7, for example, gets "+4915100100007".
        std::string text = "Contact " + std::to_string(i);
        b.entries[i] = {"+4915100" + std::to_string(100000 + i), 145,
                      text.substr(0, std::size_t(std::max(b.shape.textLength, 0)))};
    }
}

} // namespace modemsim
