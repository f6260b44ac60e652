#pragma once

#include "modemsim/at/CallCommands.h"
#include "modemsim/at/CommandHandler.h"
#include "modemsim/at/GeneralCommands.h"
#include "modemsim/at/MessagingCommands.h"
#include "modemsim/at/NetworkCommands.h"
#include "modemsim/at/PhonebookCommands.h"
#include "modemsim/at/ServiceCommands.h"
#include "modemsim/at/SessionSettings.h"
#include "modemsim/at/SimCommands.h"
#include "modemsim/at/ToolkitCommands.h"
#include "modemsim/at/UssdCommands.h"
#include "modemsim/at/VendorCommands.h"
#include "modemsim/model/CardModel.h"

#include <chrono>
#include <string>
#include <string_view>

namespace modemsim {

// What the card sends back for one command line, and after how long.
struct ServerOutput {
    std::string text;
    std::chrono::milliseconds delay{0};
};

// The card's AT command interpreter on its control port: runs command lines against the
// model and formats echo, information lines, final results and unsolicited codes.
class AtServer {
public:
    explicit AtServer(CardModel& model);

    // Runs one command line (without its CR).
    ServerOutput handleLine(std::string_view line);
    // True after a command asked for a text with "> "; the text comes to handleText.
    bool awaitingText() const { return bool(m_awaitingText); }
    // The text typed after the prompt, ended by Ctrl-Z, or cancelled with ESC.
    ServerOutput handleText(std::string_view text, bool cancelled);
    // Unsolicited codes for the model's changes since the last call, ready to send.
    std::string unsolicited();

    const SessionSettings& session() const { return m_session; }

    static std::string frame(std::string_view line);

private:
    std::string finalResult(const CommandReply& reply) const;

    CardModel& m_model;
    SessionSettings m_session;
    GeneralCommands m_general;
    SimCommands m_sim;
    NetworkCommands m_network;
    VendorCommands m_vendor;
    MessagingCommands m_messaging;
    PhonebookCommands m_phonebook;
    ServiceCommands m_services;
    UssdCommands m_ussd;
    ToolkitCommands m_toolkit;
    CallCommands m_calls;
    CommandTable m_table;
    std::function<CommandReply(std::string_view)> m_awaitingText;
};

} // namespace modemsim
