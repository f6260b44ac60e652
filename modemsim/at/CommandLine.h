#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

// exec `AT+X`, read `AT+X?`, test `AT+X=?`, write `AT+X=...`
enum class AtForm { Exec, Read, Test, Write };

// One command of a command line. Basic commands (E0, D*99#, &F) keep their name in `name` and
// what follows it in `value`; extended ones (+CPIN, *MDPOWER) their parameters in `args`.
struct AtCommand {
    std::string name;
    AtForm form = AtForm::Exec;
    std::vector<std::string> args;
    std::string value;
};

// Splits one command line (without its terminating CR) into its commands. The "AT" prefix and
// command names are read without regard to case; quoted parameters keep theirs. Returns nothing
// for a line that is not a well-formed command line.
std::optional<std::vector<AtCommand>> parseCommandLine(std::string_view line);

// Splits the parameters of a write command at commas outside quotes and removes the quotes.
std::optional<std::vector<std::string>> parseArguments(std::string_view text);

} // namespace modemsim
