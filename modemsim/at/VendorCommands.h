#pragma once

#include "modemsim/at/CommandHandler.h"
#include "modemsim/at/SessionSettings.h"
#include "modemsim/model/CardModel.h"

#include <string>
#include <vector>

namespace modemsim {

// Answers the *MD vendor commands (supply level, SIM readiness, automatic mode preference,
// number characters, vendor reports) and produces the *MD unsolicited codes.
class VendorCommands {
public:
    VendorCommands(CardModel& model, SessionSettings& session);

    void registerInto(CommandTable& table);

    // Unsolicited lines for what changed since the last call (when *MDURC=1).
    std::vector<std::string> reports();
    // The host changed the radio itself: that is no news to report back.
    void acceptHostChanges();

    static constexpr const char* kNumberCharacters = "0123456789+*#pw";

private:
    CommandReply urc(const AtCommand& cmd);
    CommandReply supply(const AtCommand& cmd);
    CommandReply simReady(const AtCommand& cmd);
    CommandReply netMode(const AtCommand& cmd);
    CommandReply numberCharacters(const AtCommand& cmd);

    CardModel& m_model;
    SessionSettings& m_session;
    int m_lastSupply;
    bool m_lastSimReady;
    bool m_lastRadioOn;
};

} // namespace modemsim
