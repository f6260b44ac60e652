/*
 * Parses the answers to the SMS service-centre and message-storage queries into ServiceCentre and
 * MessageStorage values. Each function strips the expected prefix, splits the rest with
 * splitFields and checks ranges. It then returns a ParseResult that holds either the value or the
 * reason the line was refused.
 */
#include "devengine/at/MessagingParsers.h"

#include "devengine/at/AtFields.h"

namespace devengine::at {

ParseResult<ServiceCentre> parseCscaReadResponse(std::string_view line, Charset charset)
{
    auto rest = afterPrefix(line, "+CSCA:");
    if (!rest)
        return ParseResult<ServiceCentre>::failure("no +CSCA: prefix");
    auto fields = splitFields(*rest);
    if (!fields)
        return ParseResult<ServiceCentre>::failure("unbalanced quotes");
    ServiceCentre centre;
    // The number is decoded before the character check, so under UCS2 the hex "002B0031" becomes
    // "+1" and passes; an empty number passes too.
    centre.number = decodeModemText((*fields)[0].text, charset);
    // An absent or empty <tosca> leaves the default type 129.
    if (fields->size() > 1 && !(*fields)[1].text.empty()) {
        auto type = toInteger((*fields)[1].text);
        if (!type || *type < 0 || *type > 255)
            return ParseResult<ServiceCentre>::failure("bad <tosca>");
        centre.type = int(*type);
    }
    for (char c : centre.number) {
        bool allowed = (c >= '0' && c <= '9') || c == '+' || c == '*' || c == '#';
        if (!allowed)
            return ParseResult<ServiceCentre>::failure("centre is not a number");
    }
    return centre;
}

ParseResult<std::vector<MessageStorage>> parseCpmsReadResponse(std::string_view line)
{
    auto rest = afterPrefix(line, "+CPMS:");
    if (!rest)
        return ParseResult<std::vector<MessageStorage>>::failure("no +CPMS: prefix");
    auto fields = splitFields(*rest);
    // Fields must come in whole triples: exactly 3, 6 or 9.
    if (!fields || fields->size() < 3 || fields->size() % 3 != 0 || fields->size() > 9)
        return ParseResult<std::vector<MessageStorage>>::failure("not one to three storages");
    std::vector<MessageStorage> storages;
    for (std::size_t i = 0; i < fields->size(); i += 3) {
        auto used = toInteger((*fields)[i + 1].text);
        auto total = toInteger((*fields)[i + 2].text);
        const std::string& name = (*fields)[i].text;
        // One bad storage, such as used 5 of total 3 or a total above 100000, refuses the whole
        // line.
        if (name.empty() || !used || !total || *used < 0 || *total < 0 || *used > *total
            || *total > 100000)
            return ParseResult<std::vector<MessageStorage>>::failure("bad storage entry");
        storages.push_back({name, int(*used), int(*total)});
    }
    return storages;
}

ParseResult<MessageStorage> parseCpmsWriteResponse(std::string_view line)
{
    auto rest = afterPrefix(line, "+CPMS:");
    if (!rest)
        return ParseResult<MessageStorage>::failure("no +CPMS: prefix");
    auto fields = splitFields(*rest);
    // Only the first used/total pair is read; the other pairs are only counted.
    if (!fields || fields->size() < 2 || fields->size() % 2 != 0 || fields->size() > 6)
        return ParseResult<MessageStorage>::failure("not one to three used/total pairs");
    auto used = toInteger((*fields)[0].text);
    auto total = toInteger((*fields)[1].text);
    if (!used || !total || *used < 0 || *total < 0 || *used > *total || *total > 100000)
        return ParseResult<MessageStorage>::failure("bad used/total");
    // The write answer names no storage, so the name stays empty.
    return MessageStorage{{}, int(*used), int(*total)};
}

} // namespace devengine::at
