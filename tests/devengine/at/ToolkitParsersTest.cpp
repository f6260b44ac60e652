/*
 * Checks how parseToolkitResponse turns the lines of one toolkit answer into a single
 * ToolkitRequest, and how encodeToolkitInput prepares user text for an input mode. The first line
 * decides the request kind. Item lines count only after a menu header, and unreadable items are
 * dropped while the rest are kept. The mode changes both reading, where an unknown display mode
 * falls back to 1, and encoding, where it picks plain text or hex.
 */
#include "devengine/at/ToolkitParsers.h"

#include <gtest/gtest.h>

namespace devengine::at {
namespace {

using Kind = ToolkitRequest::Kind;

TEST(ToolkitParsersTest, MenuKeepsTheItemsThatCanBeRead)
{
    // The header announces four items but only two parse: a non-numeric id and an unterminated
    // quote are skipped, and a comma inside quotes stays part of the item text.
    const auto menu = parseToolkitResponse({"*MDSTKMENU: \"SIM\",4", "*MDSTKITEM: 1,\"One, two\"",
                                            "*MDSTKITEM: x,\"bad id\"", "*MDSTKITEM: 3,\"unterminated",
                                            "*MDSTKITEM: 4,\"Four\""});
    EXPECT_EQ(menu.kind, Kind::MainMenu);
    EXPECT_EQ(menu.title, "SIM");
    EXPECT_EQ(menu.items, (std::vector<ToolkitRequest::Item>{{1, "One, two"}, {4, "Four"}}));
}

TEST(ToolkitParsersTest, EmptyMenuAndLinesWithoutARequest)
{
    EXPECT_EQ(parseToolkitResponse({"*MDSTKSUBMENU: \"Empty\",0"}).kind, Kind::SubMenu);
    EXPECT_TRUE(parseToolkitResponse({"*MDSTKSUBMENU: \"Empty\",0"}).items.empty());
    EXPECT_EQ(parseToolkitResponse({}).kind, Kind::None);
    // An item line with no menu line before it makes no request at all.
    EXPECT_EQ(parseToolkitResponse({"*MDSTKITEM: 1,\"orphan\""}).kind, Kind::None);
}

TEST(ToolkitParsersTest, TextsAndInputRequests)
{
    const auto confirm = parseToolkitResponse({"*MDSTKTEXT: 2,\"Sure?\""});
    EXPECT_EQ(confirm.kind, Kind::DisplayText);
    EXPECT_EQ(confirm.mode, 2);
    // Display mode 9 is outside the accepted set and is read as mode 1.
    EXPECT_EQ(parseToolkitResponse({"*MDSTKTEXT: 9,\"odd mode\""}).mode, 1);
    const auto input = parseToolkitResponse({"*MDSTKGETINPUT: 3,2,10,\"Name\""});
    EXPECT_EQ(input.kind, Kind::GetInput);
    EXPECT_EQ(input.mode, 3);
    EXPECT_EQ(input.minLength, 2);
    EXPECT_EQ(input.maxLength, 10);
    EXPECT_EQ(input.text, "Name");
    EXPECT_EQ(parseToolkitResponse({"*MDSTKSMS: \"\""}).kind, Kind::SmsSending);
}

TEST(ToolkitParsersTest, InputEncodedForItsMode)
{
    // Mode 2 passes digits through. Mode 3 writes each UTF-16 code unit as four upper-case hex
    // digits, so a four-byte UTF-8 sequence becomes a surrogate pair of eight digits.
    EXPECT_EQ(encodeToolkitInput("1234", 2), "1234");
    EXPECT_EQ(encodeToolkitInput("H\xC3\xA9", 3), "004800E9");
    EXPECT_EQ(encodeToolkitInput("\xF0\x9F\x98\x80", 3), "D83DDE00");
    // Mode 0 refuses multi-byte characters and double quotes, and mode 3 refuses a truncated UTF-8
    // sequence.
    EXPECT_FALSE(encodeToolkitInput("H\xC3\xA9", 0));
    EXPECT_FALSE(encodeToolkitInput("a\"b", 0));
    EXPECT_FALSE(encodeToolkitInput("\xC3", 3));
}

} // namespace
} // namespace devengine::at
