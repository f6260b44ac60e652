#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace modemsim {

// One phonebook slot as the card keeps it: the number (with '+' when international), its
// type (145 international, else 129) and the text in UTF-8.
struct PhonebookSlot {
    std::string number;
    int type = 129;
    std::string text;

    bool operator==(const PhonebookSlot&) const = default;
};

// Owns the card's two contact phonebooks, SIM ("SM") and modem ("ME"): their entries by slot (1 to the
// capacity), the longest number and the text room of each. A text of the 7-bit alphabet takes
// one byte a character; any other takes two bytes a UTF-16 unit.
class PhonebookStore {
public:
    struct Shape {
        int capacity = 0;
        int numberLength = 0;
        int textLength = 0;
    };
    enum class Refusal { None, NoSuchBook, InvalidIndex, MemoryFull, NumberTooLong, BadNumber, TextTooLong };

    static bool isBook(const std::string& book);
    Shape shape(const std::string& book) const;
    // A new shape; entries beyond the new capacity are dropped.
    void reshape(const std::string& book, Shape shape);

    int used(const std::string& book) const;
    const std::map<int, PhonebookSlot>& entries(const std::string& book) const;

    // Writes slot index (0: the lowest free one) and tells the index written.
    Refusal write(const std::string& book, int index, const PhonebookSlot& slot, int* written = nullptr);
    bool erase(const std::string& book, int index);
    // The entries whose text starts with prefix, without regard to case.
    std::vector<std::pair<int, PhonebookSlot>> find(const std::string& book, const std::string& prefix) const;
    void clear(const std::string& book);
    // Fills every free slot with a numbered contact.
    void fill(const std::string& book);

    // Whether the text fits a field of textLength bytes.
    static bool textFits(const std::string& text, int textLength);

private:
    struct Book {
        Shape shape;
        std::map<int, PhonebookSlot> entries;
    };
    std::map<std::string, Book> m_books{{"SM", {{250, 40, 14}, {}}}, {"ME", {{500, 40, 20}, {}}}};
};

} // namespace modemsim
