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
    if (!rest || rest->empty())
        return std::nullopt;
    return splitFields(*rest);
}

// Reads <stat>[,<lac>,<ci>[,<AcT>...]] starting at fields[first].
ParseResult<Registration> registrationFrom(const std::vector<AtField>& fields, std::size_t first)
{
    if (fields.size() <= first)
        return fail<Registration>("no <stat>");
    Registration reg;
    auto stat = toInteger(fields[first].text);
    if (!stat || *stat < 0 || *stat > 10)
        return fail<Registration>("bad <stat>");
    reg.stat = int(*stat);
    if (fields.size() > first + 2) {
        const std::string& lac = fields[first + 1].text;
        const std::string& ci = fields[first + 2].text;
        if (!lac.empty()) {
            reg.lac = toHexInteger(lac);
            if (!reg.lac)
                return fail<Registration>("bad <lac>");
        }
        if (!ci.empty()) {
            reg.cellId = toHexInteger(ci);
            if (!reg.cellId)
                return fail<Registration>("bad <ci>");
        }
    } else if (fields.size() == first + 2) {
        return fail<Registration>("<lac> without <ci>");
    }
    if (fields.size() > first + 3 && !fields[first + 3].text.empty()) {
        auto act = toInteger(fields[first + 3].text);
        if (!act || *act < 0 || *act > 15)
            return fail<Registration>("bad <AcT>");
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
    if (!n || *n < 0 || *n > 5)
        return fail<Registration>("bad <n>");
    return registrationFrom(*fields, 1);
}

ParseResult<Registration> unsolicitedForm(std::string_view line, std::string_view prefix)
{
    auto fields = fieldsAfter(line, prefix);
    if (!fields)
        return fail<Registration>("no prefix or unbalanced quotes");
    return registrationFrom(*fields, 0);
}

bool isNumericOperatorId(std::string_view id)
{
    if (id.size() < 5 || id.size() > 6)
        return false;
    for (char c : id) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

ParseResult<SignalQuality> parseCsqExecResponse(std::string_view line)
{
    auto fields = fieldsAfter(line, "+CSQ:");
    if (!fields)
        return fail<SignalQuality>("no +CSQ: prefix");
    SignalQuality q;
    auto rssi = toInteger((*fields)[0].text);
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
    if (fields->size() == 2)
        return fail<CurrentOperator>("<format> without <oper>");
    if (fields->size() >= 3) {
        auto format = toInteger((*fields)[1].text);
        if (!format || *format < 0 || *format > 2)
            return fail<CurrentOperator>("bad <format>");
        op.format = int(*format);
        const std::string& name = (*fields)[2].text;
        op.name = *format == 2 ? name : decodeModemText(name, charset);
    }
    if (fields->size() >= 4 && !(*fields)[3].text.empty()) {
        auto act = toInteger((*fields)[3].text);
        if (!act || *act < 0 || *act > 15)
            return fail<CurrentOperator>("bad <AcT>");
        op.accessTechnology = int(*act);
    }
    return op;
}

ParseResult<std::vector<OperatorInfo>> parseCopsTestResponse(std::string_view line,
                                                             Charset charset)
{
    auto rest = afterPrefix(line, "+COPS:");
    if (!rest)
        return fail<std::vector<OperatorInfo>>("no +COPS: prefix");
    auto groups = splitGroups(*rest);
    if (!groups)
        return fail<std::vector<OperatorInfo>>("unbalanced parentheses or quotes");
    std::vector<OperatorInfo> operators;
    for (const std::string& group : *groups) {
        auto fields = splitFields(group);
        if (!fields || fields->size() < 4)
            continue;  // the trailing lists of supported modes and formats
        auto stat = toInteger((*fields)[0].text);
        const std::string& numeric = (*fields)[3].text;
        if (!stat || !isNumericOperatorId(numeric))
            continue;
        if (*stat < 0 || *stat > 3)
            return fail<std::vector<OperatorInfo>>("bad <stat>");
        OperatorInfo info;
        info.stat = int(*stat);
        info.longName = decodeModemText((*fields)[1].text, charset);
        info.shortName = decodeModemText((*fields)[2].text, charset);
        info.numericId = numeric;
        if (fields->size() > 4 && !(*fields)[4].text.empty()) {
            auto act = toInteger((*fields)[4].text);
            if (!act || *act < 0 || *act > 15)
                return fail<std::vector<OperatorInfo>>("bad <AcT>");
            info.accessTechnology = int(*act);
        }
        operators.push_back(std::move(info));
    }
    if (operators.empty() && !groups->empty() && (*groups)[0].find('"') != std::string::npos)
        return fail<std::vector<OperatorInfo>>("no readable operator entry");
    return operators;
}

} // namespace devengine::at
