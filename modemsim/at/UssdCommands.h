#pragma once

#include "modemsim/at/CommandHandler.h"
#include "modemsim/at/SessionSettings.h"
#include "modemsim/model/CardModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

// Answers AT+CUSD as the network's USSD services would: a balance (*111#), a menu that asks for
// further action and takes replies (*100#), a UCS-2 answer (*122#), a voucher top-up
// (*123*<code>#), the balance activation (*101*1111#), a network time-out (*199#), a network
// that never answers (*198#) and "operation not supported" for every other code. The answers
// follow the command's OK as +CUSD reports. A card whose dialect packs USSD takes and gives the
// strings as packed GSM 7-bit hex and refuses text.
class UssdCommands {
public:
    UssdCommands(const CardModel& model, const SessionSettings& session) : m_model(model), m_session(session) {}

    void registerInto(CommandTable& table);
    // The +CUSD reports owed since the last call.
    std::vector<std::string> reports();

private:
    enum class Menu { None, Main, Bundles };

    CommandReply cusd(const AtCommand& cmd);
    void request(const std::u16string& text);
    void menuReply(const std::u16string& choice);
    void answer(int result, std::u16string_view text = {});
    std::u16string requestText(const std::string& sent) const;

    const CardModel& m_model;
    const SessionSettings& m_session;
    int m_presentation = 0;
    Menu m_menu = Menu::None;
    int m_balanceCents = 1234;
    std::vector<std::string> m_reports;
};

} // namespace modemsim
