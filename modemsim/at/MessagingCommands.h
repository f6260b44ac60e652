#pragma once

#include "modemsim/at/CommandHandler.h"
#include "modemsim/model/CardModel.h"

#include <array>
#include <string>

namespace modemsim {

// Answers the SMS settings: service centre (+CSCA), sending parameters (+CSMP) and the
// preferred storages (+CPMS).
class MessagingCommands {
public:
    explicit MessagingCommands(CardModel& model) : m_model(model) {}

    void registerInto(CommandTable& table);

    static constexpr int kSimCapacity = 30;
    static constexpr int kModemCapacity = 100;

private:
    CommandReply serviceCentre(const AtCommand& cmd);
    CommandReply sendParameters(const AtCommand& cmd);
    CommandReply storages(const AtCommand& cmd);
    std::optional<CmeError> notReady() const;

    CardModel& m_model;
    std::array<std::string, 3> m_storages{"SM", "SM", "SM"};
    std::array<int, 4> m_sendParameters{17, 167, 0, 0};
};

} // namespace modemsim
