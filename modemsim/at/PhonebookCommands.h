#pragma once

#include "modemsim/at/CommandHandler.h"
#include "modemsim/model/CardModel.h"

#include <string>

namespace modemsim {

// Answers phonebook storage selection and reading (+CPBS, +CPBR): the SIM and modem books with
// their sizes, and the SIM's emergency numbers ("EN").
class PhonebookCommands {
public:
    explicit PhonebookCommands(CardModel& model) : m_model(model) {}

    void registerInto(CommandTable& table);

    struct Book {
        const char* name;
        int capacity;
        int numberLength;
        int textLength;
    };
    static const Book* findBook(const std::string& name);

private:
    CommandReply selectBook(const AtCommand& cmd);
    CommandReply readEntries(const AtCommand& cmd);

    CardModel& m_model;
    std::string m_book = "SM";
};

} // namespace modemsim
