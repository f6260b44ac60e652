#pragma once

#include "devengine/at/ParseResult.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devengine::at {

// What the SIM asks next, as the *MDSTK commands answer it.
struct ToolkitRequest {
    enum class Kind { MainMenu, SubMenu, DisplayText, GetInput, SmsSending, None };
    struct Item {
        int id = 0;
        std::string text;
        bool operator==(const Item&) const = default;
    };

    Kind kind = Kind::None;
    std::string title;          // menus
    std::vector<Item> items;    // menus: as many as could be read
    int mode = 0;               // display text: 1 notice, 2 confirmation; input: 0-4
    std::string text;           // display text, SMS state, input prompt
    int minLength = 0;
    int maxLength = 0;

    bool operator==(const ToolkitRequest&) const = default;
};

// Reads the information lines of a *MDSTK command: "*MDSTKMENU:" or "*MDSTKSUBMENU:" with
// "*MDSTKITEM:" lines, "*MDSTKTEXT:", "*MDSTKGETINPUT:" or "*MDSTKSMS:". Lenient: unreadable item
// lines are left out and a menu keeps what could be read; lines without a request give None.
ToolkitRequest parseToolkitResponse(const std::vector<std::string>& lines);

// The answer to an input request as *MDSTKINPUT takes it: for modes 3 and 4 (UCS2) the UTF-8
// text as UCS2 hex, four digits a UTF-16 unit; for the others printable ASCII without '"' and
// '\'. nullopt for text that does not fit its mode (or is not UTF-8).
std::optional<std::string> encodeToolkitInput(std::string_view utf8, int mode);

} // namespace devengine::at
