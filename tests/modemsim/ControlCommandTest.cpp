/*
 * Tests the console command parser and the console that acts on a simulated card. A table checks
 * the kind, number and word parsed from each line, and every rejection must come with an error
 * message. A separate test covers the sms options, sender and free text. The console tests run
 * each command against a fresh "ready" card and check the card through inspect. Only plug and
 * unplug may reach the plug hook.
 */
#include "modemsim/control/ControlCommand.h"
#include "modemsim/control/ControlConsole.h"

#include <gtest/gtest.h>

namespace modemsim {
namespace {

using Kind = ControlCommand::Kind;

struct ParseCase {
    const char* line;
    bool ok;
    // For rows with ok == false, kind, number and word are never compared.
    Kind kind;
    int number;
    const char* word;
};

// Surrounding and repeated spaces are accepted ("  signal   99 "). Rejections cover a value the
// parser refuses, a missing or non-numeric argument, an unknown word, an extra word after
// "unplug", and an sms line without text or with a bad --order list.
const ParseCase kParse[] = {
    {"signal 12", true, Kind::Signal, 12, ""},
    {"  signal   99 ", true, Kind::Signal, 99, ""},
    {"signal 32", false, Kind::Help, 0, ""},
    {"signal x", false, Kind::Help, 0, ""},
    {"signal", false, Kind::Help, 0, ""},
    {"supply 2", true, Kind::Supply, 2, ""},
    {"reg roaming", true, Kind::Reg, 0, "roaming"},
    {"reg mars", false, Kind::Help, 0, ""},
    {"sim puk", true, Kind::Sim, 0, "puk"},
    {"scenario pin-locked", true, Kind::Scenario, 0, "pin-locked"},
    {"scenario nowhere", false, Kind::Help, 0, ""},
    {"unplug", true, Kind::Unplug, 0, ""},
    {"unplug now", false, Kind::Help, 0, ""},
    {"radio off", true, Kind::Radio, 0, "off"},
    {"domain both", true, Kind::Domain, 0, "both"},
    {"sms-full sm", true, Kind::SmsFull, 0, "sm"},
    {"sms-full pc", false, Kind::Help, 0, ""},
    {"sms-fail", true, Kind::SmsFail, 0, ""},
    {"phonebook tiny", true, Kind::Phonebook, 0, "tiny"},
    {"phonebook huge", false, Kind::Help, 0, ""},
    {"sms +4912345", false, Kind::Help, 0, ""},
    {"sms --order=3,x +4912345 hi", false, Kind::Help, 0, ""},
    {"", false, Kind::Help, 0, ""},
    {"launch", false, Kind::Help, 0, ""},
};

TEST(ControlCommandParse, Table)
{
    for (const ParseCase& c : kParse) {
        std::string error;
        const auto cmd = parseControlCommand(c.line, &error);
        ASSERT_EQ(cmd.has_value(), c.ok) << c.line;
        if (!cmd) {
            // Every rejection must explain itself, so the parser has to fill `error` whenever it
            // returns nothing.
            EXPECT_FALSE(error.empty()) << c.line;
            continue;
        }
        EXPECT_EQ(cmd->kind, c.kind) << c.line;
        EXPECT_EQ(cmd->number, c.number) << c.line;
        EXPECT_EQ(cmd->word, c.word) << c.line;
    }
}

TEST(ControlCommandParse, SmsTakesOptionsSenderAndTheRestOfTheLine)
{
    std::string error;
    // The spaces between the sender and the text are skipped, but the text keeps its inner double
    // space. --order becomes the list 3,1,2 in the order written.
    const auto cmd = parseControlCommand("sms --flash --order=3,1,2 +4912345  hello  there", &error);
    ASSERT_TRUE(cmd) << error;
    EXPECT_EQ(cmd->kind, Kind::Sms);
    EXPECT_TRUE(cmd->sms.flash);
    EXPECT_FALSE(cmd->sms.ucs2);
    EXPECT_EQ(cmd->sms.partOrder, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(cmd->sms.sender, "+4912345");
    EXPECT_EQ(cmd->sms.text, "hello  there");
}

// A console line and what the card must look like afterwards.
struct ConsoleCase {
    const char* line;
    // Checked against the card's model after the command runs. It must hold for a "ready" card
    // changed only by this one line.
    std::function<bool(const CardModel&)> holds;
};

const ConsoleCase kConsole[] = {
    {"signal 7", [](const CardModel& m) { return m.network().rssi() == 7; }},
    {"supply 0", [](const CardModel& m) { return m.supplyLevel() == 0; }},
    {"reg denied", [](const CardModel& m) { return m.network().csStatus() == RegStatus::Denied; }},
    {"domain ps", [](const CardModel& m) { return m.network().csStatus() == RegStatus::NotRegistered; }},
    {"radio off", [](const CardModel& m) { return !m.network().radioOn(); }},
    {"sim pin", [](const CardModel& m) { return m.sim().status() == SimStatus::PinRequired; }},
    {"sim puk", [](const CardModel& m) { return m.sim().status() == SimStatus::PukRequired; }},
    {"sim absent", [](const CardModel& m) { return m.sim().status() == SimStatus::Absent; }},
    {"scenario roaming", [](const CardModel& m) { return m.network().csStatus() == RegStatus::Roaming; }},
};

TEST(ControlConsole, CommandsChangeTheCard)
{
    for (const ConsoleCase& c : kConsole) {
        // A new card per row, so each predicate sees only the effect of its own line.
        SimulatedCard card("ready");
        std::optional<bool> hooked;
        ControlConsole console(card, [&](bool plugged) { hooked = plugged; });
        // A null error pointer is passed here because these lines are all expected to parse.
        const auto cmd = parseControlCommand(c.line, nullptr);
        ASSERT_TRUE(cmd) << c.line;
        console.execute(*cmd);
        bool holds = false;
        // inspect hands the model to the callback, so the result is copied out into `holds` before
        // it is checked.
        card.inspect([&](const CardModel& m) { holds = c.holds(m); });
        EXPECT_TRUE(holds) << c.line;
        // None of these commands may reach the plug hook. Only plug and unplug are routed through
        // it.
        EXPECT_FALSE(hooked.has_value()) << c.line;
    }
}

TEST(ControlConsole, PlugCommandsGoThroughTheHook)
{
    SimulatedCard card("ready");
    std::vector<bool> hooked;
    ControlConsole console(card, [&](bool plugged) { hooked.push_back(plugged); });
    console.execute(*parseControlCommand("unplug", nullptr));
    EXPECT_FALSE(card.plugged());
    console.execute(*parseControlCommand("plug", nullptr));
    EXPECT_TRUE(card.plugged());
    // The hook is called once per command, in order, with the new plugged state.
    EXPECT_EQ(hooked, (std::vector<bool>{false, true}));
}

} // namespace
} // namespace modemsim
