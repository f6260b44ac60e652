#include "devengine/at/PhonebookParsers.h"

#include "devengine/at/AtFields.h"

namespace devengine::at {
namespace {

template <typename T>
ParseResult<T> fail(const char* why)
{
    return ParseResult<T>::failure(why);
}

bool isDialString(std::string_view number)
{
    for (char c : number) {
        bool allowed = (c >= '0' && c <= '9') || c == '+' || c == '*' || c == '#' || c == 'p'
                       || c == 'P' || c == 'w' || c == 'W' || c == ',';
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace

ParseResult<PhonebookLimits> parseCpbrTestResponse(std::string_view line)
{
    auto rest = afterPrefix(line, "+CPBR:");
    if (!rest)
        return fail<PhonebookLimits>("no +CPBR: prefix");
    auto fields = splitFields(*rest);
    if (!fields || fields->size() < 3)
        return fail<PhonebookLimits>("range and lengths missing");
    std::string range = (*fields)[0].text;
    if (range.size() < 2 || range.front() != '(' || range.back() != ')')
        return fail<PhonebookLimits>("range not in parentheses");
    range = range.substr(1, range.size() - 2);
    std::size_t dash = range.find('-');
    PhonebookLimits limits;
    auto first = toInteger(dash == std::string::npos ? range : range.substr(0, dash));
    auto last = dash == std::string::npos ? first : toInteger(range.substr(dash + 1));
    auto nlength = toInteger((*fields)[1].text);
    auto tlength = toInteger((*fields)[2].text);
    if (!first || !last || *first < 0 || *last < *first || *last > 100000)
        return fail<PhonebookLimits>("bad index range");
    if (!nlength || !tlength || *nlength < 0 || *nlength > 255 || *tlength < 0 || *tlength > 255)
        return fail<PhonebookLimits>("bad field lengths");
    limits.firstIndex = int(*first);
    limits.lastIndex = int(*last);
    limits.numberLength = int(*nlength);
    limits.textLength = int(*tlength);
    return limits;
}

ParseResult<PhonebookEntry> parseCpbrExecResponse(std::string_view line, Charset charset)
{
    auto rest = afterPrefix(line, "+CPBR:");
    if (!rest)
        return fail<PhonebookEntry>("no +CPBR: prefix");
    auto fields = splitFields(*rest);
    if (!fields || fields->size() < 3)
        return fail<PhonebookEntry>("index, number and type missing");
    auto index = toInteger((*fields)[0].text);
    auto type = toInteger((*fields)[2].text);
    if (!index || *index < 0 || !type || *type < 0 || *type > 255)
        return fail<PhonebookEntry>("bad index or type");
    PhonebookEntry entry;
    entry.index = int(*index);
    entry.type = int(*type);
    entry.number = decodeModemText((*fields)[1].text, charset);
    if (!isDialString(entry.number))
        return fail<PhonebookEntry>("number holds other characters");
    if (fields->size() > 3)
        entry.text = decodeModemText((*fields)[3].text, charset);
    return entry;
}

ParseResult<std::string> parseCpbsReadResponse(std::string_view line)
{
    auto rest = afterPrefix(line, "+CPBS:");
    if (!rest)
        return fail<std::string>("no +CPBS: prefix");
    auto fields = splitFields(*rest);
    if (!fields || (*fields)[0].text.empty() || (*fields)[0].text.size() > 4)
        return fail<std::string>("bad storage");
    for (char c : (*fields)[0].text) {
        if (c < 'A' || c > 'Z')
            return fail<std::string>("bad storage");
    }
    return (*fields)[0].text;
}

ParseResult<std::string> parseCscsReadResponse(std::string_view line)
{
    auto rest = afterPrefix(line, "+CSCS:");
    if (!rest)
        return fail<std::string>("no +CSCS: prefix");
    auto fields = splitFields(*rest);
    if (!fields || fields->size() != 1 || (*fields)[0].text.empty())
        return fail<std::string>("not one character set name");
    return (*fields)[0].text;
}

ParseResult<std::vector<std::string>> parseCscsTestResponse(std::string_view line)
{
    auto rest = afterPrefix(line, "+CSCS:");
    if (!rest)
        return fail<std::vector<std::string>>("no +CSCS: prefix");
    std::string_view list = *rest;
    if (list.size() >= 2 && list.front() == '(' && list.back() == ')')
        list = list.substr(1, list.size() - 2);
    auto fields = splitFields(list);
    if (!fields)
        return fail<std::vector<std::string>>("unbalanced quotes");
    std::vector<std::string> names;
    for (const AtField& field : *fields) {
        if (!field.text.empty())
            names.push_back(field.text);
    }
    return names;
}

} // namespace devengine::at
