/*
 * Turns the vendor *MDSTK information lines into one ToolkitRequest and encodes the user's answer
 * to an input request. parseToolkitResponse scans the lines in order. Request lines set the kind
 * and overwrite title, text and mode, so the last one wins, while item lines accumulate.
 * encodeToolkitInput chooses by mode between a printable-ASCII check and UTF-8 to UTF-16 hex.
 */
#include "devengine/at/ToolkitParsers.h"

#include "devengine/at/AtFields.h"

namespace devengine::at {
namespace {

// Empty when the line lacks the prefix or splitFields rejects its body.
std::optional<std::vector<AtField>> fieldsAfter(std::string_view line, std::string_view prefix)
{
    const auto body = afterPrefix(line, prefix);
    return body ? splitFields(*body) : std::nullopt;
}

// Values outside the int range fall back just as unreadable ones do, so a caller never gets a
// truncated number.
int number(const AtField& field, int fallback = 0)
{
    const auto value = toInteger(field.text);
    return value && *value >= INT32_MIN && *value <= INT32_MAX ? int(*value) : fallback;
}

} // namespace

ToolkitRequest parseToolkitResponse(const std::vector<std::string>& lines)
{
    using Kind = ToolkitRequest::Kind;
    ToolkitRequest request;
    for (const std::string& line : lines) {
        if (auto menu = fieldsAfter(line, "*MDSTKMENU:"); menu && !menu->empty()) {
            request.kind = Kind::MainMenu;
            request.title = (*menu)[0].text;
        } else if (auto subMenu = fieldsAfter(line, "*MDSTKSUBMENU:"); subMenu && !subMenu->empty()) {
            request.kind = Kind::SubMenu;
            request.title = (*subMenu)[0].text;
        } else if (auto item = fieldsAfter(line, "*MDSTKITEM:"); item && item->size() >= 2) {
            // An item line with a negative, oversized or unreadable id is dropped without ending
            // the menu.
            if (auto id = toInteger((*item)[0].text); id && *id >= 0 && *id <= INT32_MAX)
                request.items.push_back({int(*id), (*item)[1].text});
        } else if (auto display = fieldsAfter(line, "*MDSTKTEXT:"); display && display->size() >= 2) {
            request.kind = Kind::DisplayText;
            // Any value but 2, including an unreadable field, reads as a plain notice (1).
            request.mode = number((*display)[0], 1) == 2 ? 2 : 1;
            request.text = (*display)[1].text;
        } else if (auto input = fieldsAfter(line, "*MDSTKGETINPUT:"); input && input->size() >= 4) {
            request.kind = Kind::GetInput;
            request.mode = number((*input)[0]);
            request.minLength = number((*input)[1]);
            request.maxLength = number((*input)[2]);
            request.text = (*input)[3].text;
        } else if (auto sms = fieldsAfter(line, "*MDSTKSMS:"); sms && !sms->empty()) {
            request.kind = Kind::SmsSending;
            request.text = (*sms)[0].text;
        }
    }
    // Items read alongside a non-menu request, or with no request at all, are discarded.
    if (request.kind != Kind::MainMenu && request.kind != Kind::SubMenu)
        request.items.clear();
    return request;
}

std::optional<std::string> encodeToolkitInput(std::string_view utf8, int mode)
{
    // Empty text passes in every mode and comes back as an empty string.
    if (mode != 3 && mode != 4) {
        for (unsigned char c : utf8) {
            if (c < 0x20 || c > 0x7E || c == '"' || c == '\\')
                return std::nullopt;
        }
        return std::string(utf8);
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    auto unit = [&](unsigned u) {
        for (int shift = 12; shift >= 0; shift -= 4)
            hex += kHex[(u >> shift) & 0xF];
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the count of continuation bytes: 110xxxxx one, 1110xxxx two,
        // 11110xxx three. A stray continuation byte or any other lead byte fails, and so does a
        // sequence cut off by the end of the text.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + std::size_t(extra) >= utf8.size())
            return std::nullopt;
        // The lead byte keeps its payload bits through 0x3F >> extra. For é (C3 A9), 0xC3 & 0x1F
        // is 0x03, then 0x03 << 6 | 0x29 is 0xE9, written as 00E9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            cp = cp << 6 | (next & 0x3F);
        }
        i += std::size_t(extra) + 1;
        // Beyond U+FFFF a surrogate pair is written: for U+1F600 the offset is 0xF600, giving D83D
        // then DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + unsigned(cp >> 10));
            unit(0xDC00 + unsigned(cp & 0x3FF));
        } else {
            unit(unsigned(cp));
        }
    }
    return hex;
}

} // namespace devengine::at
