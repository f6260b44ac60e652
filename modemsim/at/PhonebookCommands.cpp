#include "modemsim/at/PhonebookCommands.h"

#include "modemsim/at/AtText.h"
#include "modemsim/at/SimCommands.h"

#include <array>

namespace modemsim {

namespace {

constexpr std::array<PhonebookCommands::Book, 3> kBooks{{
    {"SM", 250, 40, 14},
    {"ME", 500, 40, 20},
    {"EN", 2, 6, 0},
}};

constexpr std::array<const char*, 2> kEmergencyNumbers{"112", "110"};

} // namespace

const PhonebookCommands::Book* PhonebookCommands::findBook(const std::string& name)
{
    for (const Book& book : kBooks) {
        if (name == book.name)
            return &book;
    }
    return nullptr;
}

void PhonebookCommands::registerInto(CommandTable& table)
{
    table["+CPBS"] = [this](const AtCommand& c) { return selectBook(c); };
    table["+CPBR"] = [this](const AtCommand& c) { return readEntries(c); };
}

CommandReply PhonebookCommands::selectBook(const AtCommand& cmd)
{
    if (cmd.form == AtForm::Test)
        return CommandReply::ok({"+CPBS: (\"SM\",\"ME\",\"EN\")"});
    if (auto error = SimCommands::simNotReady(m_model.sim()))
        return CommandReply::failure(*error);
    if (cmd.form == AtForm::Read) {
        const Book* book = findBook(m_book);
        const int used = m_book == "EN" ? static_cast<int>(kEmergencyNumbers.size()) : 0;
        return CommandReply::ok({"+CPBS: " + quoted(m_book) + "," + std::to_string(used) + ","
                                 + std::to_string(book->capacity)});
    }
    if (cmd.form != AtForm::Write || cmd.args.size() != 1 || !findBook(cmd.args[0]))
        return CommandReply::failure(CmeError::IncorrectParameters);
    m_book = cmd.args[0];
    return CommandReply::ok();
}

CommandReply PhonebookCommands::readEntries(const AtCommand& cmd)
{
    if (auto error = SimCommands::simNotReady(m_model.sim()))
        return CommandReply::failure(*error);
    if (!m_model.simInitialised())
        return CommandReply::failure(CmeError::SimBusy);
    const Book* book = findBook(m_book);
    if (cmd.form == AtForm::Test) {
        return CommandReply::ok({"+CPBR: (1-" + std::to_string(book->capacity) + "),"
                                 + std::to_string(book->numberLength) + ","
                                 + std::to_string(book->textLength)});
    }
    if (cmd.form != AtForm::Write || cmd.args.size() > 2)
        return CommandReply::failure(CmeError::IncorrectParameters);
    const auto first = parseInt(cmd.args[0]);
    const auto last = cmd.args.size() > 1 ? parseInt(cmd.args[1]) : first;
    if (!first || !last || *first < 1 || *last < *first || *last > book->capacity)
        return CommandReply::failure(CmeError::InvalidIndex);
    CommandReply reply = CommandReply::ok();
    if (m_book == "EN") {
        for (int i = *first; i <= *last && i <= static_cast<int>(kEmergencyNumbers.size()); ++i)
            reply.lines.push_back("+CPBR: " + std::to_string(i) + "," + quoted(kEmergencyNumbers[i - 1])
                                  + ",129,\"\"");
    }
    return reply;
}

} // namespace modemsim
