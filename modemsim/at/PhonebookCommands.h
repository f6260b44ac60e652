#pragma once

#include "modemsim/at/CommandHandler.h"
#include "modemsim/at/SessionSettings.h"
#include "modemsim/model/CardModel.h"

#include <optional>
#include <string>

namespace modemsim {

// Answers the phonebook commands: storage selection (+CPBS), reading (+CPBR), writing and
// deleting (+CPBW) and finding by name (+CPBF) in the SIM's and the modem's phonebooks, and
// reading the SIM's emergency numbers ("EN"). Texts go in the character set of +CSCS.
class PhonebookCommands {
public:
    PhonebookCommands(CardModel& model, const SessionSettings& session)
        : m_model(model), m_session(session)
    {
    }

    void registerInto(CommandTable& table);

private:
    CommandReply selectBook(const AtCommand& cmd);
    CommandReply readEntries(const AtCommand& cmd);
    CommandReply writeEntry(const AtCommand& cmd);
    CommandReply findEntries(const AtCommand& cmd);
    // Why the selected book cannot be used now, if it cannot.
    std::optional<CmeError> notReady() const;
    // A text as the host sends it, in UTF-8; nothing when it does not read in the set in use.
    std::optional<std::string> hostText(const std::string& sent) const;
    // An entry's line: "<prefix> <index>,"<number>",<type>,"<text>"".
    std::string entryLine(const char* prefix, int index, const PhonebookSlot& slot) const;

    CardModel& m_model;
    const SessionSettings& m_session;
    std::string m_book = "SM";
};

} // namespace modemsim
