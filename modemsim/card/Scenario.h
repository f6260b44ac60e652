#pragma once

#include "modemsim/model/CardModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

// Named starting states of the simulated card, chosen by "sim:<name>" or on the command line:
// ready, pin-locked, puk-locked, no-sim, roaming, weak-signal, no-network, limited-service,
// busy-network, slow-listing, standard-only, packed-ussd, full-phonebook, tiny-phonebook.
// Every SIM starts with a few contacts in its phonebook (seedContacts).
class Scenario {
public:
    static bool exists(std::string_view name);
    static std::vector<std::string> names();

    // Lays the named scenario over a fresh card; false (card untouched) for an unknown name.
    static bool apply(std::string_view name, CardModel& model);

    // The operators every scenario starts with and the SIM's home network among them.
    static std::vector<Operator> defaultOperators();
    // The contacts a SIM starts with, one of them with a Cyrillic name.
    static void seedContacts(CardModel& model);
    static constexpr const char* kHomeNumeric = "46000";
    static constexpr const char* kPin = "1234";
    static constexpr const char* kPuk = "12345678";
};

} // namespace modemsim
