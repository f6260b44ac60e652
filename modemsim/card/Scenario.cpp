#include "modemsim/card/Scenario.h"

#include <functional>
#include <map>

namespace modemsim {

namespace {

using Setup = std::function<void(CardModel&)>;

const std::map<std::string, Setup, std::less<>>& scenarios()
{
    using namespace std::chrono_literals;
    static const std::map<std::string, Setup, std::less<>> table = {
        {"ready", [](CardModel&) {}},
        {"pin-locked", [](CardModel& m) { m.sim().setPinRequestEnabled(true); m.sim().powerOn(); }},
        {"puk-locked", [](CardModel& m) { m.sim().lockWithPuk(); }},
        {"no-sim", [](CardModel& m) { m.sim().remove(); }},
        {"roaming", [](CardModel& m) {
             m.network().setHomeNumeric("23415");
             m.network().setCondition(NetworkCondition::Roaming);
         }},
        {"weak-signal", [](CardModel& m) { m.network().setRssi(4); }},
        {"no-network", [](CardModel& m) { m.network().setCondition(NetworkCondition::NoNetwork); }},
        {"limited-service", [](CardModel& m) { m.network().setCondition(NetworkCondition::Limited); }},
        {"busy-network", [](CardModel& m) {
             m.network().setCondition(NetworkCondition::Searching);
             m.network().setSearchTimesOut(true);
         }},
        {"slow-listing", [](CardModel& m) { m.network().setSearchDuration(45s); }},
        // A modem of another make: no *MD command, no vendor report, registration reports
        // only in their short form (no location, no access technology), a loudspeaker
        // level range of its own.
        {"standard-only", [](CardModel& m) {
             m.setDialect({false, 1});
             m.calls().setLevelRange(1, 8);
         }},
        // A modem that takes and gives USSD strings only as packed GSM 7-bit.
        {"packed-ussd", [](CardModel& m) { m.setDialect({true, 2, true}); }},
        // A SIM phonebook with every slot taken.
        {"full-phonebook", [](CardModel& m) { m.phonebook().fill("SM"); }},
        // An old SIM: five slots with room for six characters a name and ten digits a number.
        {"tiny-phonebook", [](CardModel& m) { m.phonebook().reshape("SM", {5, 10, 6}); }},
    };
    return table;
}

} // namespace

bool Scenario::exists(std::string_view name)
{
    return scenarios().find(name) != scenarios().end();
}

std::vector<std::string> Scenario::names()
{
    std::vector<std::string> out;
    for (const auto& entry : scenarios())
        out.push_back(entry.first);
    return out;
}

std::vector<Operator> Scenario::defaultOperators()
{
    return {
        {"China Mobile", "CMCC", "46000", AccessTech::Utran, false},
        {"China Mobile", "CMCC", "46000", AccessTech::Gsm, false},
        {"China Unicom", "UNICOM", "46001", AccessTech::Utran, false},
        {"China Unicom", "UNICOM", "46001", AccessTech::Gsm, false},
        {"Barred Net", "BARRED", "46007", AccessTech::Gsm, true},
    };
}

void Scenario::seedContacts(CardModel& model)
{
    PhonebookStore& book = model.phonebook();
    book.write("SM", 1, {"+491701234567", 145, "Anna Schmidt"});
    book.write("SM", 2, {"0301234567", 129, "Bob"});
    book.write("SM", 3, {"+79161234567", 145, "\u041C\u0430\u0440\u0438\u044F"});  // Maria
    book.write("SM", 5, {"+8613800138000", 145, "Service"});
}

bool Scenario::apply(std::string_view name, CardModel& model)
{
    const auto it = scenarios().find(name);
    if (it == scenarios().end())
        return false;
    model = CardModel(kPin, kPuk);
    model.network().setOperators(defaultOperators());
    model.network().setHomeNumeric(kHomeNumeric);
    seedContacts(model);
    it->second(model);
    model.simChanged();
    return true;
}

} // namespace modemsim
