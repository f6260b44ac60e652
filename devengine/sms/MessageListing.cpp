/*
 * Reads the modem's text responses to PDU-mode message commands: lists and single reads that pair
 * a header line with a hex PDU line, storage indications, and the number a write or send returns.
 * Each parser finds its lines by prefix through the at field helpers and checks the numbers
 * itself.
 */
#include "devengine/sms/MessageListing.h"

#include "devengine/at/AtFields.h"

#include <cctype>

namespace devengine::sms {
namespace {

using at::ParseResult;

// Empty lines are not PDUs, so a blank line after a +CMGL header ends the list.
bool isHexLine(std::string_view line)
{
    if (line.empty())
        return false;
    for (char c : line) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

std::optional<std::vector<at::AtField>> fieldsAfter(std::string_view line, std::string_view prefix)
{
    auto rest = at::afterPrefix(line, prefix);
    if (!rest)
        return std::nullopt;
    return at::splitFields(*rest);
}

ParseResult<int> numberAfter(std::string_view line, std::string_view prefix)
{
    auto fields = fieldsAfter(line, prefix);
    if (!fields || fields->empty())
        return ParseResult<int>::failure("no number");
    auto n = at::toInteger((*fields)[0].text);
    // Indices and references are bounded to 0..65535, like the indices read below.
    if (!n || *n < 0 || *n > 0xFFFF)
        return ParseResult<int>::failure("not a number");
    return int(*n);
}

} // namespace

std::vector<ListedPdu> parseCmglPduResponse(const std::vector<std::string>& lines)
{
    std::vector<ListedPdu> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto fields = fieldsAfter(lines[i], "+CMGL:");
        // Lines without the prefix, such as OK, are passed over.
        if (!fields)
            continue;
        if (i + 1 >= lines.size() || !isHexLine(lines[i + 1]))
            break;
        // The PDU line is consumed before the header is checked, so a bad header skips its PDU
        // instead of having it read as a header.
        const std::string& pdu = lines[++i];
        if (fields->size() < 2)
            continue;
        auto index = at::toInteger((*fields)[0].text);
        auto stat = at::toInteger((*fields)[1].text);
        // The stat is not range-checked here; engineStatOf maps unknown values.
        if (!index || !stat || *index < 0 || *index > 0xFFFF)
            continue;
        out.push_back({int(*index), int(*stat), pdu});
    }
    return out;
}

ParseResult<ListedPdu> parseCmgrPduResponse(const std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        auto fields = fieldsAfter(lines[i], "+CMGR:");
        // A header followed by a non-hex line is passed over and the search goes on; only a
        // non-numeric stat stops it.
        if (!fields || fields->empty() || !isHexLine(lines[i + 1]))
            continue;
        auto stat = at::toInteger((*fields)[0].text);
        if (!stat)
            return ParseResult<ListedPdu>::failure("stat is not a number");
        return ListedPdu{-1, int(*stat), lines[i + 1]};
    }
    return ParseResult<ListedPdu>::failure("no +CMGR: with a PDU");
}

ParseResult<StoredAt> parseStoredIndication(std::string_view line)
{
    auto fields = fieldsAfter(line, "+CMTI:");
    if (!fields)
        fields = fieldsAfter(line, "+CDSI:");
    if (!fields || fields->size() < 2)
        return ParseResult<StoredAt>::failure("not a storage indication");
    auto index = at::toInteger((*fields)[1].text);
    if (!index || *index < 0 || *index > 0xFFFF)
        return ParseResult<StoredAt>::failure("index is not a number");
    return StoredAt{(*fields)[0].text, int(*index)};
}

ParseResult<int> parseCmgwWriteResponse(std::string_view line)
{
    return numberAfter(line, "+CMGW:");
}

ParseResult<int> parseCmgsWriteResponse(std::string_view line)
{
    return numberAfter(line, "+CMGS:");
}

} // namespace devengine::sms
