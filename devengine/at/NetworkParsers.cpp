/*
 * Parses network answers into the structs of NetworkParsers.h: signal quality, phone
 * functionality, registration for +CREG, +CGREG and +CEREG, and the current and available
 * operators. All registration parsers end in registrationFrom. readForm skips a leading <n>, and
 * unsolicitedForm uses startsWithReportMode to decide whether a report carries one. The AT+COPS=?
 * parser joins its lines into one text and cuts it into ListValue tokens, ignoring bracket
 * structure. It then scans those tokens for groups of four shaped like an entry.
 */
#include "devengine/at/NetworkParsers.h"

#include "devengine/at/AtFields.h"

namespace devengine::at {
namespace {

template <typename T>
ParseResult<T> fail(const char* why)
{
    return ParseResult<T>::failure(why);
}

std::optional<std::vector<AtField>> fieldsAfter(std::string_view line, std::string_view prefix)
{
    auto rest = afterPrefix(line, prefix);
    // A prefix with nothing after it is refused just like a missing prefix.
    if (!rest || rest->empty())
        return std::nullopt;
    return splitFields(*rest);
}

// A location or cell field as modems write it: quoted or bare hex, with spaces inside or around.
std::optional<long> hexField(std::string_view text)
{
    // Blanks anywhere are removed, so " 1A 2B " and "1A2B" both read as 0x1A2B.
    std::string compact;
    for (char c : text) {
        if (c != ' ' && c != '\t')
            compact.push_back(c);
    }
    // An empty field gives nullopt rather than zero, so an absent location stays unset.
    return compact.empty() ? std::nullopt : toHexInteger(compact);
}

// Reads <stat>[,<lac>,<ci>[,<AcT>...]] starting at fields[first]. Only <stat> must be readable.
ParseResult<Registration> registrationFrom(const std::vector<AtField>& fields, std::size_t first)
{
    if (fields.size() <= first)
        return fail<Registration>("no <stat>");
    auto stat = toInteger(fields[first].text);
    if (!stat || *stat < 0)
        return fail<Registration>("bad <stat>");
    Registration reg;
    // Newer releases add states; one this parser does not know is no registration.
    reg.stat = *stat <= 10 ? int(*stat) : 0;
    // Location and cell are read only when both fields are there; a lone <lac> is ignored. An
    // unreadable one becomes nullopt without refusing the line.
    if (fields.size() > first + 2) {
        reg.lac = hexField(fields[first + 1].text);
        reg.cellId = hexField(fields[first + 2].text);
    }
    if (fields.size() > first + 3) {
        auto act = toInteger(fields[first + 3].text);
        // An <AcT> outside 0..15 or unreadable is left unset instead of failing.
        if (act && *act >= 0 && *act <= 15)
            reg.accessTechnology = int(*act);
    }
    return reg;
}

ParseResult<Registration> readForm(std::string_view line, std::string_view prefix)
{
    auto fields = fieldsAfter(line, prefix);
    if (!fields)
        return fail<Registration>("no prefix or unbalanced quotes");
    auto n = toInteger((*fields)[0].text);
    // <n> must lie in 0..5 but is not stored; <stat> follows at index 1.
    if (!n || *n < 0 || *n > 5)
        return fail<Registration>("bad <n>");
    return registrationFrom(*fields, 1);
}

// A report in the query-answer form starts with <n>: its second field is a bare <stat> of one
// or two digits, where the report form has a location code (and never <stat>,<lac> alone).
bool startsWithReportMode(const std::vector<AtField>& fields)
{
    if (fields.size() < 2)
        return false;
    if (fields.size() == 2)
        return true;
    const AtField& second = fields[1];
    // Example: in "+CREG: 1,"1A2B","00C3"" the second field is quoted, so the line is a report. In
    // "+CREG: 2,1,"1A2B","00C3"" the bare "1" marks a leading <n>. A bare "1A2B" is longer than
    // two characters, so it also counts as a report.
    return !second.quoted && second.text.size() <= 2 && toInteger(second.text).has_value();
}

ParseResult<Registration> unsolicitedForm(std::string_view line, std::string_view prefix)
{
    auto fields = fieldsAfter(line, prefix);
    if (!fields)
        return fail<Registration>("no prefix or unbalanced quotes");
    if (startsWithReportMode(*fields))
        return readForm(line, prefix);
    return registrationFrom(*fields, 0);
}

// One value of an AT+COPS=? answer, with what stood between it and the value before.
struct ListValue {
    std::string text;
    bool quoted = false;
    // Set when a '(' or ')' came since the previous value; it keeps a bare number after a closing
    // parenthesis from being taken as the entry's <AcT>.
    bool afterParenthesis = false;
};

// Splits an operator list into its values. Parentheses only separate: modems misplace them,
// so entries are found by their shape, not by their brackets. An empty field between commas
// is a value (an empty short name); an unterminated quote ends the list.
std::vector<ListValue> listValues(std::string_view text)
{
    std::vector<ListValue> values;
    std::string bare;
    bool parenthesisSeen = false;
    bool afterComma = false;
    // Trims the collected unquoted text into a value. An empty value is kept only when keepEmpty
    // is set, which happens only between two commas: ",," yields an empty short name, while "),"
    // or a quoted value followed by "," adds nothing.
    auto flushBare = [&](bool keepEmpty) {
        std::string_view t = bare;
        while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
            t.remove_prefix(1);
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
            t.remove_suffix(1);
        if (!t.empty() || keepEmpty) {
            values.push_back({std::string(t), false, parenthesisSeen});
            parenthesisSeen = false;
        }
        bare.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            flushBare(false);
            const std::size_t close = text.find('"', i + 1);
            // With no closing quote, the rest of the text is dropped and the values found so far
            // are returned.
            if (close == std::string_view::npos)
                return values;
            values.push_back({std::string(text.substr(i + 1, close - i - 1)), true, parenthesisSeen});
            parenthesisSeen = false;
            afterComma = false;
            i = close;
        } else if (c == ',' || c == ')') {
            flushBare(afterComma);
            afterComma = c == ',';
            parenthesisSeen = parenthesisSeen || c == ')';
        } else if (c == '(' || c == '\n') {
            flushBare(false);
            afterComma = false;
            parenthesisSeen = parenthesisSeen || c == '(';
        } else {
            bare.push_back(c);
        }
    }
    flushBare(false);
    return values;
}

std::optional<int> bareNumber(const ListValue& v)
{
    if (v.quoted)
        return std::nullopt;
    auto n = toInteger(v.text);
    // Quoted numbers and values outside 0..255 are not bare numbers, so a quoted "2" cannot start
    // an entry.
    return n && *n >= 0 && *n <= 255 ? std::optional<int>(int(*n)) : std::nullopt;
}

// <stat>,"<long>",<short>,<numeric>: a bare number, a quoted long name, a short name (quoted or
// empty) and a numeric id that is not empty.
bool entryStartsAt(const std::vector<ListValue>& v, std::size_t i)
{
    // Example: 2,"Net One","N1","12345" starts an entry, and so does 2,"Net One",,"12345", because
    // the empty short name counts as a value.
    return i + 3 < v.size() && bareNumber(v[i]) && v[i + 1].quoted
           && (v[i + 2].quoted || v[i + 2].text.empty()) && !v[i + 3].text.empty();
}

// An id in the modem's character set; kept as it came unless it decodes to digits.
std::string operatorId(const std::string& raw, Charset charset)
{
    std::string decoded = decodeModemText(raw, charset);
    // Example: under UCS2, "00320036" decodes to "26" and is used. "26201" has five characters,
    // does not decode, and is kept raw.
    bool digits = !decoded.empty() && decoded.find_first_not_of("0123456789") == std::string::npos;
    return digits ? decoded : raw;
}

} // namespace

ParseResult<SignalQuality> parseCsqExecResponse(std::string_view line)
{
    auto fields = fieldsAfter(line, "+CSQ:");
    if (!fields)
        return fail<SignalQuality>("no +CSQ: prefix");
    SignalQuality q;
    auto rssi = toInteger((*fields)[0].text);
    // 99 is the unknown value, accepted besides 0..31; <ber> follows the same rule with 0..7.
    if (!rssi || !((*rssi >= 0 && *rssi <= 31) || *rssi == 99))
        return fail<SignalQuality>("bad <rssi>");
    q.rssi = int(*rssi);
    if (fields->size() > 1) {
        auto ber = toInteger((*fields)[1].text);
        if (!ber || !((*ber >= 0 && *ber <= 7) || *ber == 99))
            return fail<SignalQuality>("bad <ber>");
        q.ber = int(*ber);
    }
    return q;
}

ParseResult<int> parseCfunReadResponse(std::string_view line)
{
    auto fields = fieldsAfter(line, "+CFUN:");
    if (!fields)
        return fail<int>("no +CFUN: prefix");
    auto fun = toInteger((*fields)[0].text);
    if (!fun || *fun < 0 || *fun > 127)
        return fail<int>("bad <fun>");
    return int(*fun);
}

ParseResult<Registration> parseCregReadResponse(std::string_view line)
{
    return readForm(line, "+CREG:");
}

ParseResult<Registration> parseCgregReadResponse(std::string_view line)
{
    return readForm(line, "+CGREG:");
}

ParseResult<Registration> parseCregUnsolicited(std::string_view line)
{
    return unsolicitedForm(line, "+CREG:");
}

ParseResult<Registration> parseCgregUnsolicited(std::string_view line)
{
    return unsolicitedForm(line, "+CGREG:");
}

ParseResult<CurrentOperator> parseCopsReadResponse(std::string_view line, Charset charset)
{
    auto fields = fieldsAfter(line, "+COPS:");
    if (!fields)
        return fail<CurrentOperator>("no +COPS: prefix");
    CurrentOperator op;
    auto mode = toInteger((*fields)[0].text);
    if (!mode || *mode < 0 || *mode > 4)
        return fail<CurrentOperator>("bad <mode>");
    op.mode = int(*mode);
    // Exactly two fields is a <format> with no name and is refused; a lone <mode> is accepted with
    // no name.
    if (fields->size() == 2)
        return fail<CurrentOperator>("<format> without <oper>");
    if (fields->size() >= 3) {
        auto format = toInteger((*fields)[1].text);
        if (!format || *format < 0 || *format > 2)
            return fail<CurrentOperator>("bad <format>");
        op.format = int(*format);
        const std::string& name = (*fields)[2].text;
        // A numeric name (format 2) is kept raw; long and short names are decoded from the modem's
        // character set.
        op.name = *format == 2 ? name : decodeModemText(name, charset);
    }
    // An empty <AcT> field is allowed and leaves the technology unset.
    if (fields->size() >= 4 && !(*fields)[3].text.empty()) {
        auto act = toInteger((*fields)[3].text);
        if (!act || *act < 0 || *act > 15)
            return fail<CurrentOperator>("bad <AcT>");
        op.accessTechnology = int(*act);
    }
    return op;
}

ParseResult<std::vector<OperatorInfo>> parseCopsTestResponse(const std::vector<std::string>& lines,
                                                             Charset charset)
{
    // Only the first line must carry the prefix; a later line without it is appended whole.
    if (lines.empty() || !afterPrefix(lines.front(), "+COPS:"))
        return fail<std::vector<OperatorInfo>>("no +COPS: prefix");
    std::string text;
    for (const std::string& line : lines) {
        auto rest = afterPrefix(line, "+COPS:");
        text += rest ? *rest : std::string_view(line);
        // A newline separates the lines, so a bare value cannot run from one line into the next.
        text += '\n';
    }
    const std::vector<ListValue> values = listValues(text);
    std::vector<OperatorInfo> operators;
    for (std::size_t i = 0; i < values.size();) {
        if (!entryStartsAt(values, i)) {
            ++i;
            continue;
        }
        OperatorInfo info;
        const int stat = *bareNumber(values[i]);
        // A <stat> above 3 reads as 0, unknown.
        info.stat = stat <= 3 ? stat : 0;
        info.longName = decodeModemText(values[i + 1].text, charset);
        info.shortName = decodeModemText(values[i + 2].text, charset);
        info.numericId = operatorId(values[i + 3].text, charset);
        i += 4;
        // A following bare number becomes the <AcT> only when no parenthesis came before it and it
        // does not start the next entry itself. In (2,"A","B","1",7) the 7 is taken; in
        // (2,"A","B","1"),(7,... it is not.
        if (i < values.size() && !values[i].afterParenthesis && !entryStartsAt(values, i)) {
            if (auto act = bareNumber(values[i]); act && *act <= 15)
                info.accessTechnology = *act;
        }
        operators.push_back(std::move(info));
    }
    // A list with no quotes, such as one holding only the mode and format lists, is an empty
    // success; quotes with no readable entry are refused.
    if (operators.empty() && text.find('"') != std::string::npos)
        return fail<std::vector<OperatorInfo>>("no readable operator entry");
    return operators;
}

ParseResult<std::vector<OperatorInfo>> parseCopsTestResponse(std::string_view line,
                                                             Charset charset)
{
    // The single-line form wraps the line into a one-element list and uses the multi-line parser.
    return parseCopsTestResponse(std::vector<std::string>{std::string(line)}, charset);
}

ParseResult<Registration> parseCeregReadResponse(std::string_view line)
{
    return readForm(line, "+CEREG:");
}

ParseResult<Registration> parseCeregUnsolicited(std::string_view line)
{
    return unsolicitedForm(line, "+CEREG:");
}

} // namespace devengine::at
