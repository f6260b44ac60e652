/*
 * Parses one AT command line into a list of commands without executing anything. parseCommandLine
 * checks the AT prefix and walks the line with a shared position, handing each command to the
 * extended or basic parser. Each parser advances that position past what it consumes, and any
 * malformed command rejects the whole line. Extended commands keep their parameter text up to the
 * next unquoted ';' and split it with parseArguments.
 */
#include "modemsim/at/CommandLine.h"

#include <cctype>

namespace modemsim {

namespace {

bool isExtendedPrefix(char c)
{
    return c == '+' || c == '*' || c == '^' || c == '$' || c == '%';
}

char upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool isNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '!' || c == '-'
        || c == '.' || c == '/' || c == ':';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Reads up to the next ';' outside quotes; false for an unterminated quote.
bool takeUntilSeparator(std::string_view line, std::size_t& pos, std::string_view& out)
{
    const std::size_t start = pos;
    bool quoted = false;
    // A ';' between double quotes does not end the command, so "+CMGS=\"a;b\"" stays whole.
    while (pos < line.size() && (quoted || line[pos] != ';')) {
        if (line[pos] == '"')
            quoted = !quoted;
        ++pos;
    }
    if (quoted)
        return false;
    out = line.substr(start, pos - start);
    return true;
}

std::optional<AtCommand> parseExtended(std::string_view line, std::size_t& pos)
{
    AtCommand cmd;
    cmd.name.push_back(line[pos++]);
    while (pos < line.size() && isNameChar(line[pos]))
        cmd.name.push_back(upper(line[pos++]));
    // A lone prefix, as in "AT+" or "AT+=1", has no name after the prefix character and is
    // rejected.
    if (cmd.name.size() < 2)
        return std::nullopt;
    std::string_view rest;
    if (!takeUntilSeparator(line, pos, rest))
        return std::nullopt;
    rest = trim(rest);
    if (rest.empty()) {
        cmd.form = AtForm::Exec;
    } else if (rest == "?") {
        cmd.form = AtForm::Read;
    } else if (rest == "=?") {
        cmd.form = AtForm::Test;
    } else if (rest.front() == '=') {
        cmd.form = AtForm::Write;
        auto args = parseArguments(rest.substr(1));
        if (!args)
            return std::nullopt;
        cmd.args = std::move(*args);
    } else {
        return std::nullopt;
    }
    return cmd;
}

std::optional<AtCommand> parseBasic(std::string_view line, std::size_t& pos)
{
    AtCommand cmd;
    const char first = upper(line[pos++]);
    if (first == 'D') {
        // The dial string runs to the end of the line, a trailing ';' included (voice call).
        cmd.name = "D";
        // Everything after D belongs to the dial string, so "ATD123;E0" dials "123;E0" and no
        // command after it is parsed.
        cmd.value = std::string(trim(line.substr(pos)));
        pos = line.size();
        return cmd;
    }
    if (first == '&') {
        if (pos >= line.size() || !std::isalpha(static_cast<unsigned char>(line[pos])))
            return std::nullopt;
        cmd.name = {'&', upper(line[pos++])};
    } else if (std::isalpha(static_cast<unsigned char>(first))) {
        cmd.name = {first};
    } else {
        return std::nullopt;
    }
    // An S register takes its digits into the name and may be followed by '?' or '='. For example,
    // "S0=2" gives name "S0", a write with value "2".
    if (cmd.name == "S") {
        while (pos < line.size() && isDigit(line[pos]))
            cmd.name.push_back(line[pos++]);
        if (cmd.name.size() == 1)
            return std::nullopt;
        if (pos < line.size() && line[pos] == '?') {
            cmd.form = AtForm::Read;
            ++pos;
            return cmd;
        }
        if (pos < line.size() && line[pos] == '=') {
            cmd.form = AtForm::Write;
            ++pos;
        }
    }
    // Other basic commands take only the digits that follow them. "ATE0V1" yields E with value 0
    // and V with value 1, while "ATE?" fails on the '?' on the next pass.
    while (pos < line.size() && isDigit(line[pos]))
        cmd.value.push_back(line[pos++]);
    return cmd;
}

} // namespace

std::optional<std::vector<std::string>> parseArguments(std::string_view text)
{
    std::vector<std::string> args;
    std::string current;
    bool quoted = false;
    bool wasQuoted = false;
    for (char c : text) {
        if (c == '"') {
            if (!quoted && !wasQuoted)
                current.clear(); // blanks before the opening quote
            quoted = !quoted;
            wasQuoted = true;
        } else if (c == ' ' && !quoted && wasQuoted) {
            continue;
        } else if (c == ',' && !quoted) {
            args.push_back(wasQuoted ? current : std::string(trim(current)));
            current.clear();
            wasQuoted = false;
        } else {
            current.push_back(c);
        }
    }
    if (quoted)
        return std::nullopt;
    // The last argument is always pushed, so empty text gives one empty argument and "1,,2" gives
    // three.
    args.push_back(wasQuoted ? current : std::string(trim(current)));
    return args;
}

std::optional<std::vector<AtCommand>> parseCommandLine(std::string_view line)
{
    line = trim(line);
    if (line.size() < 2 || upper(line[0]) != 'A' || upper(line[1]) != 'T')
        return std::nullopt;
    std::vector<AtCommand> commands;
    std::size_t pos = 2;
    while (pos < line.size()) {
        const char c = line[pos];
        // Spaces and stray ';' between commands are skipped, so "AT" alone gives an empty list.
        if (c == ';' || c == ' ') {
            ++pos;
            continue;
        }
        auto cmd = isExtendedPrefix(c) ? parseExtended(line, pos) : parseBasic(line, pos);
        if (!cmd)
            return std::nullopt;
        commands.push_back(std::move(*cmd));
    }
    return commands;
}

} // namespace modemsim
