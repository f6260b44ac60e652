/*
 * Simulates a network's USSD side for AT+CUSD. cusd validates the command and turns the request
 * string into UTF-16 with requestText. It routes the text to request for a fresh code, or to
 * menuReply while a menu session is open. Both move m_menu and queue their answers through answer,
 * which appends +CUSD report lines to m_reports. reports hands these out and empties the queue, so
 * answers are never part of the command's own reply.
 */
#include "modemsim/at/UssdCommands.h"

#include "modemsim/at/AtText.h"

#include "devengine/at/UssdParsers.h"

#include <cstdio>
#include <utility>

namespace modemsim {
namespace {

constexpr int kGsmDcs = 15;   // GSM 7-bit, language unspecified
constexpr int kUcs2Dcs = 72;  // UCS-2, uncompressed

constexpr std::u16string_view kMainMenu = u"Service menu\n1 Balance\n2 Data bundles\n3 End";
constexpr std::u16string_view kBundlesMenu = u"Data bundles\n1 1 GB for 5.00 EUR\n2 5 GB for 15.00 EUR\n0 Back";

// Writes four upper-case hex digits per UTF-16 unit, so u"Hi" becomes "00480069".
std::string ucs2Hex(std::u16string_view text)
{
    std::string hex;
    for (char16_t unit : text) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04X", unsigned(unit));
        hex += buf;
    }
    return hex;
}

std::u16string widened(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

std::u16string money(int cents)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d.%02d EUR", cents / 100, cents % 100);
    return widened(buf);
}

bool isDigits(std::u16string_view text)
{
    if (text.empty())
        return false;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

void UssdCommands::registerInto(CommandTable& table)
{
    table["+CUSD"] = [this](const AtCommand& c) { return cusd(c); };
}

std::vector<std::string> UssdCommands::reports()
{
    return std::exchange(m_reports, {});
}

// The request as sent: packed GSM 7-bit hex on a card that packs, hex of UTF-16 units under
// +CSCS="UCS2", otherwise the text itself. Empty when it does not read so.
std::u16string UssdCommands::requestText(const std::string& sent) const
{
    if (m_model.dialect().packedUssd) {
        const auto text = devengine::at::decodePackedUssd(sent);
        return text ? widened(*text) : std::u16string();
    }
    if (m_session.charset != "UCS2")
        return widened(sent);
    std::u16string text;
    // Reads four hex digits per unit and drops trailing digits short of a full unit, so "00310"
    // reads as u"1".
    for (std::size_t i = 0; i + 4 <= sent.size(); i += 4) {
        unsigned unit = 0;
        // A group with no leading hex digit empties the whole text, which cusd refuses as
        // incorrect parameters.
        if (std::sscanf(sent.substr(i, 4).c_str(), "%4x", &unit) != 1)
            return {};
        text += char16_t(unit);
    }
    return text;
}

CommandReply UssdCommands::cusd(const AtCommand& cmd)
{
    switch (cmd.form) {
    case AtForm::Test: return CommandReply::ok({"+CUSD: (0-2)"});
    case AtForm::Read: return CommandReply::ok({"+CUSD: " + std::to_string(m_presentation)});
    case AtForm::Exec: return CommandReply::ok();
    case AtForm::Write: break;
    }
    const auto n = parseInt(cmd.args[0]);
    if (!n || *n < 0 || *n > 2 || cmd.args.size() > 3)
        return CommandReply::failure(CmeError::IncorrectParameters);
    // A data coding scheme, when given, must be 15; UCS-2 requests are recognised by the +CSCS
    // setting, not by this value.
    if (cmd.args.size() == 3 && parseInt(cmd.args[2]) != kGsmDcs)
        return CommandReply::failure(CmeError::IncorrectParameters);
    // Mode 2 cancels the session: it drops any open menu and leaves the presentation setting as it
    // was.
    if (*n == 2) {
        m_menu = Menu::None;
        return CommandReply::ok();
    }
    m_presentation = *n;
    if (cmd.args.size() < 2)
        return CommandReply::ok();
    const std::u16string text = requestText(cmd.args[1]);
    if (text.empty())
        return CommandReply::failure(CmeError::IncorrectParameters);
    // While a menu is open every string is taken as a menu choice, so dialling *111# there gets
    // "Unknown choice" and the menu again.
    if (m_menu != Menu::None)
        menuReply(text);
    else
        request(text);
    return CommandReply::ok();
}

void UssdCommands::request(const std::u16string& text)
{
    if (text == u"*111#") {
        answer(0, u"Your balance is " + money(m_balanceCents) + u", valid until 31.01.2027.");
    } else if (text == u"*100#") {
        m_menu = Menu::Main;
        answer(1, kMainMenu);
    } else if (text == u"*122#") {
        answer(0, u"\u0411\u043E\u043D\u0443\u0441: 150 \u0431\u0430\u043B\u043B\u043E\u0432");
    } else if (text.size() > 6 && text.starts_with(u"*123*") && text.ends_with(u"#")
               && isDigits(text.substr(5, text.size() - 6))) {
        m_balanceCents += 1000;
        answer(0, u"Top-up of 10.00 EUR accepted. New balance " + money(m_balanceCents) + u".");
    } else if (text == u"*101*1111#") {
        answer(0, u"Balance service activated.");
    } else if (text == u"*199#") {
        // *198# is the only code that queues no report at all, so the OK is its sole answer.
        answer(5);
    } else if (text != u"*198#") {
        answer(4);
    }
}

void UssdCommands::menuReply(const std::u16string& choice)
{
    if (m_menu == Menu::Main) {
        if (choice == u"1") {
            m_menu = Menu::None;
            answer(0, u"Your balance is " + money(m_balanceCents) + u".");
        } else if (choice == u"2") {
            m_menu = Menu::Bundles;
            answer(1, kBundlesMenu);
        } else if (choice == u"3") {
            m_menu = Menu::None;
            answer(2);
        } else {
            answer(1, u"Unknown choice.\n" + std::u16string(kMainMenu));
        }
        return;
    }
    // Only the bundles menu can be open here. Choosing 1 or 2 books a bundle and ends the session,
    // 0 goes back to the main menu, and anything else repeats the menu with a notice.
    if (choice == u"1" || choice == u"2") {
        m_menu = Menu::None;
        answer(0, choice == u"1" ? u"Your 1 GB bundle is booked." : u"Your 5 GB bundle is booked.");
    } else if (choice == u"0") {
        m_menu = Menu::Main;
        answer(1, kMainMenu);
    } else {
        answer(1, u"Unknown choice.\n" + std::u16string(kBundlesMenu));
    }
}

// A card that packs sends the default alphabet's texts packed, line breaks and all. Otherwise
// texts with line breaks go out as UCS-2 (a raw line break would end the report's line), the
// others in the host's character set with the default alphabet's scheme.
void UssdCommands::answer(int result, std::u16string_view text)
{
    std::string line = "+CUSD: " + std::to_string(result);
    if (!text.empty()) {
        const bool multiLine = text.find(u'\n') != std::u16string_view::npos;
        bool ascii = true;
        // Any unit from 0x80 up clears ascii, and such text is never packed, so the *122# answer
        // leaves as UCS-2 with scheme 72 on every card.
        for (char16_t c : text)
            ascii = ascii && c < 0x80;
        const auto packed = m_model.dialect().packedUssd && ascii
                                ? devengine::at::encodePackedUssd(std::string(text.begin(), text.end()))
                                : std::nullopt;
        // Packing narrows each unit to a char, which the ascii check makes lossless; if encoding
        // yields nothing, the text takes the branches below.
        if (packed) {
            line += "," + quoted(*packed) + "," + std::to_string(kGsmDcs);
        } else if (multiLine || !ascii) {
            line += "," + quoted(ucs2Hex(text)) + "," + std::to_string(kUcs2Dcs);
        } else {
            const std::string plain(text.begin(), text.end());
            // A single-line ASCII text under +CSCS="UCS2" carries hex, such as "00480069" for
            // "Hi", yet still reports scheme 15.
            line += "," + quoted(m_session.charset == "UCS2" ? ucs2Hex(text) : plain) + ","
                    + std::to_string(kGsmDcs);
        }
    }
    m_reports.push_back(line);
}

} // namespace modemsim
