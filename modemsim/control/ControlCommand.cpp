/*
 * Turns a line typed at the control console into a ControlCommand, or into nullopt with a reason
 * written to *error when error is non-null. The first word picks the route: sms and call have
 * parsers of their own for their options. Every other command is checked against its one Spec row
 * for the argument kind, the allowed words or the numeric range. applyCallCommand then maps a
 * parsed call command onto CallTable, and controlHelpText gives the text shown for help.
 */
#include "modemsim/control/ControlCommand.h"

#include "modemsim/at/AtText.h"
#include "modemsim/card/Scenario.h"

#include <array>
#include <sstream>
#include <vector>

namespace modemsim {

namespace {

// One row of the table. arg says whether the command takes no argument, a number between min and
// max, or a word from words; a Word row with an empty word list accepts any scenario name.
struct Spec {
    const char* name;
    ControlCommand::Kind kind;
    enum class Arg { None, Number, Word } arg;
    std::vector<const char*> words; // allowed words, empty: any
    int min = 0;
    int max = 0;
};

const std::vector<Spec>& specs()
{
    using K = ControlCommand::Kind;
    using A = Spec::Arg;
    // Built once on first use. The names are distinct, so the first row whose name matches is the
    // only one that can.
    static const std::vector<Spec> table = {
        {"help", K::Help, A::None, {}},
        {"status", K::Status, A::None, {}},
        {"plug", K::Plug, A::None, {}},
        {"unplug", K::Unplug, A::None, {}},
        {"signal", K::Signal, A::Number, {}, 0, 99},
        {"supply", K::Supply, A::Number, {}, 0, 1000},
        {"reg", K::Reg, A::Word, {"home", "roaming", "searching", "denied", "limited", "none"}},
        {"domain", K::Domain, A::Word, {"cs", "ps", "both"}},
        {"radio", K::Radio, A::Word, {"on", "off"}},
        {"sim", K::Sim, A::Word, {"pin", "puk", "absent", "insert"}},
        {"carrier", K::Carrier, A::Word, {"drop"}},
        {"scenario", K::Scenario, A::Word, {}},
        {"sms-full", K::SmsFull, A::Word, {"sm", "me"}},
        {"sms-fail", K::SmsFail, A::None, {}},
        {"phonebook", K::Phonebook, A::Word, {"full", "tiny", "none", "empty"}},
        {"quit", K::Quit, A::None, {}},
    };
    return table;
}

// "sms [--flash] [--ucs2] [--wide] [--ref=N] [--order=3,1,2] <sender> <text...>"
std::optional<ControlCommand> parseSms(std::istringstream& in, std::string* error)
{
    ControlCommand cmd;
    cmd.kind = ControlCommand::Kind::Sms;
    std::string word;
    // Options are read while words start with "--", and the first other word is the sender. For
    // example, "sms --flash +4912 hello there" gives a flash message from +4912 with the text
    // "hello there".
    while (in >> word && word.rfind("--", 0) == 0) {
        if (word == "--flash") {
            cmd.sms.flash = true;
        } else if (word == "--ucs2") {
            cmd.sms.ucs2 = true;
        } else if (word == "--wide") {
            cmd.sms.wideReference = true;
        } else if (word.rfind("--ref=", 0) == 0) {
            const auto n = parseInt(word.substr(6));
            // The reference must fit in 16 bits, 0 to 65535.
            if (!n || *n < 0 || *n > 0xFFFF) {
                if (error)
                    *error = "--ref takes a reference from 0 to 65535";
                return std::nullopt;
            }
            cmd.sms.reference = *n;
        } else if (word.rfind("--order=", 0) == 0) {
            std::istringstream parts(word.substr(8));
            std::string part;
            // "--order=3,1,2" yields partOrder {3,1,2}; each piece must be a number of 1 or more.
            while (std::getline(parts, part, ',')) {
                const auto n = parseInt(part);
                if (!n || *n < 1) {
                    if (error)
                        *error = "--order takes part numbers such as 3,1,2";
                    return std::nullopt;
                }
                cmd.sms.partOrder.push_back(*n);
            }
        } else {
            if (error)
                *error = "unknown sms option " + word;
            return std::nullopt;
        }
    }
    cmd.sms.sender = word;
    // The rest of the line after leading blanks becomes the text, with its inner spaces kept.
    std::getline(in >> std::ws, cmd.sms.text);
    if (cmd.sms.sender.empty() || cmd.sms.text.empty()) {
        if (error)
            *error = "sms takes a sender and a text";
        return std::nullopt;
    }
    return cmd;
}

// "call ring <number>", "call ring-hidden", "call ring-again", "call answer", "call busy",
// "call release [id]", "call ringout"
std::optional<ControlCommand> parseCall(std::istringstream& in, std::string* error)
{
    ControlCommand cmd;
    cmd.kind = ControlCommand::Kind::Call;
    std::string arg;
    std::string extra;
    in >> cmd.word >> arg >> extra;
    const auto fail = [error](const char* why) -> std::optional<ControlCommand> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const std::string& w = cmd.word;
    // cmd.word, arg and extra hold the first three words after "call". extra only serves to reject
    // further input.
    if (w == "ring") {
        if (arg.empty() || !extra.empty())
            return fail("call ring takes the caller's number");
        cmd.caller = arg;
    } else if (w == "release") {
        // A missing call number is passed on as 0; a given one must lie within 0 to 7.
        const auto id = arg.empty() ? std::optional<int>(0) : parseInt(arg);
        if (!id || *id < 0 || *id > 7 || !extra.empty())
            return fail("call release takes a call number from 1 to 7, or none");
        cmd.number = *id;
    } else if (w == "ring-hidden" || w == "ring-again" || w == "answer" || w == "busy" || w == "ringout") {
        // These take no argument. extra needs no check here, since it can only be filled when arg
        // is.
        if (!arg.empty())
            return fail("too many arguments for call");
    } else {
        return fail("call takes ring, ring-hidden, ring-again, answer, busy, release or ringout");
    }
    return cmd;
}

} // namespace

std::optional<ControlCommand> parseControlCommand(std::string_view line, std::string* error)
{
    {
        // Only the first word is read here, to route sms and call to parsers that read the rest of
        // this stream. Every other command is read afresh from a new stream below.
        std::istringstream in{std::string(line)};
        std::string name;
        in >> name;
        if (name == "sms")
            return parseSms(in, error);
        if (name == "call")
            return parseCall(in, error);
    }
    std::istringstream in{std::string(line)};
    std::string name;
    std::string arg;
    std::string extra;
    in >> name >> arg >> extra;
    const auto fail = [error](std::string why) -> std::optional<ControlCommand> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    for (const Spec& spec : specs()) {
        if (name != spec.name)
            continue;
        // A third word always fails, and a command that takes no argument also fails on a second
        // word.
        if (!extra.empty() || (spec.arg == Spec::Arg::None && !arg.empty()))
            return fail("too many arguments for " + name);
        ControlCommand cmd;
        cmd.kind = spec.kind;
        if (spec.arg == Spec::Arg::Number) {
            const auto n = parseInt(arg);
            // A signal reading is 0..31, or 99 for "not known".
            const bool gap = spec.kind == ControlCommand::Kind::Signal && n > 31 && n != 99;
            if (!n || *n < spec.min || *n > spec.max || gap)
                return fail(name + " takes a number from " + std::to_string(spec.min) + " to "
                            + std::to_string(spec.max));
            cmd.number = *n;
        } else if (spec.arg == Spec::Arg::Word) {
            // With no word list, the word is accepted only when it names a scenario, e.g.
            // "scenario roaming".
            bool allowed = spec.words.empty() ? Scenario::exists(arg) : false;
            for (const char* w : spec.words)
                allowed = allowed || arg == w;
            if (!allowed)
                return fail("unknown " + name + " '" + arg + "' (try help)");
            cmd.word = arg;
        }
        return cmd;
    }
    // Reached when no row has the given name.
    return fail(name.empty() ? "empty line" : "unknown command '" + name + "' (try help)");
}

bool applyCallCommand(CallTable& calls, const ControlCommand& cmd)
{
    // Expects a command from parseCall. Returns whatever the CallTable call reports, and false for
    // a word it does not know.
    const std::string& w = cmd.word;
    if (w == "ring")
        return calls.ring(cmd.caller);
    if (w == "ring-hidden")
        return calls.ring("");
    if (w == "ring-again")
        return calls.ringAgain();
    if (w == "answer")
        return calls.farAnswer();
    if (w == "busy")
        return calls.farBusy();
    if (w == "release")
        return calls.farRelease(cmd.number);
    return w == "ringout" && calls.ringOut();
}

const char* controlHelpText()
{
    // The text is written out by hand rather than built from specs(), so a new row or word there
    // needs a matching line here too.
    return "plug | unplug                 insert or pull the card\n"
           "signal <0-31|99>              received signal strength (+CSQ)\n"
           "supply <level>                supply level, 0 for none (*MDSUPPLY)\n"
           "reg home|roaming|searching|denied|limited|none\n"
           "                              what the networks around offer\n"
           "domain cs|ps|both             services the network grants\n"
           "radio on|off                  switch the radio as the card itself would\n"
           "sim pin|puk|absent|insert     lock the SIM, remove or insert it\n"
           "carrier drop                  the network ends the data call (NO CARRIER)\n"
           "scenario <name>               start over in a named scenario\n"
           "sms [--flash] [--ucs2] [--wide] [--ref=N] [--order=3,1,2] <sender> <text>\n"
           "                              the network delivers a message (long ones in parts;\n"
           "                              --order picks the parts and their order)\n"
           "sms-full sm|me                fill the SIM or modem message memory\n"
           "sms-fail                      the network refuses the next message sent\n"
           "phonebook full|tiny|none|empty\n"
           "                              the SIM phonebook: every slot taken, five small slots,\n"
           "                              no slots at all, or no contacts\n"
           "call ring <number> | ring-hidden | ring-again\n"
           "                              a call comes in (number shown or withheld) or rings again\n"
           "call answer | busy            the called party picks up, or is busy\n"
           "call release [id] | ringout   a far end hangs up; the caller gives up ringing\n"
           "status                        show the card's state\n"
           "help | quit\n";
}

} // namespace modemsim
