/*
 * Exercises LineReader, which cuts a byte stream arriving in arbitrary chunks into Line, Overflow
 * and Prompt events. feedAll pushes every chunk through one reader, so a half-read line or
 * half-seen terminator carries across chunk borders, and gathers all events in order. The cases
 * cover each line ending, chunk splits, dropped control bytes and blank lines, the length bound,
 * and the "> " prompt.
 */
#include "devengine/at/LineReader.h"

#include <gtest/gtest.h>

using devengine::at::LineReader;
using devengine::at::ReaderEvent;
using Kind = ReaderEvent::Kind;

namespace {

// promptExpected is passed unchanged with every chunk; only the prompt cases set it.
std::vector<ReaderEvent> feedAll(LineReader& reader, const std::vector<std::string>& chunks,
                                 bool promptExpected = false)
{
    std::vector<ReaderEvent> events;
    for (const std::string& chunk : chunks)
        reader.feed(chunk, promptExpected, events);
    return events;
}

// Builds the expected events as plain Line events from the given texts.
std::vector<ReaderEvent> lines(std::initializer_list<const char*> texts)
{
    std::vector<ReaderEvent> events;
    for (const char* text : texts)
        events.push_back({Kind::Line, text});
    return events;
}

struct ReaderCase {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<ReaderEvent> expected;
};

class LineReaderCases : public testing::TestWithParam<ReaderCase> {};

TEST_P(LineReaderCases, CutsTheStreamIntoLines)
{
    LineReader reader;
    EXPECT_EQ(feedAll(reader, GetParam().chunks), GetParam().expected);
}

// CRLF, LF alone, CR alone and LFCR all end a line, and empty or all-blank lines give no event.
// Trailing spaces are trimmed, non-printable bytes are dropped, and a tail without a terminator is
// held back rather than emitted.
INSTANTIATE_TEST_SUITE_P(
    Variants, LineReaderCases,
    testing::Values(
        ReaderCase{"Crlf", {"\r\n+CSQ: 17,99\r\n\r\nOK\r\n"}, lines({"+CSQ: 17,99", "OK"})},
        ReaderCase{"LfOnly", {"+CSQ: 17,99\nOK\n"}, lines({"+CSQ: 17,99", "OK"})},
        ReaderCase{"CrOnly", {"+CSQ: 17,99\rOK\r"}, lines({"+CSQ: 17,99", "OK"})},
        ReaderCase{"LfCr", {"\n\r+CSQ: 17,99\n\rOK\n\r"}, lines({"+CSQ: 17,99", "OK"})},
        ReaderCase{"SplitInsideTerminator", {"OK\r", "\n+CREG: 1\r", "\n"},
                   lines({"OK", "+CREG: 1"})},
        ReaderCase{"SplitInsideWord", {"+CP", "IN: RE", "ADY\r\nO", "K\r\n"},
                   lines({"+CPIN: READY", "OK"})},
        ReaderCase{"FinalResultThenUnsolicitedInOneRead", {"\r\nOK\r\n\r\n+CREG: 5\r\n"},
                   lines({"OK", "+CREG: 5"})},
        ReaderCase{"GarbageBytesDropped", {std::string("\0\x01O\x1bK\x7f\r\n", 8)},
                   lines({"OK"})},
        ReaderCase{"TrailingBlanksDropped", {"OK  \r\n   \r\n"}, lines({"OK"})},
        ReaderCase{"UnterminatedLineHeld", {"\r\nOK\r\n+CRE"}, lines({"OK"})},
        ReaderCase{"NoPromptUnlessExpected", {"> "}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

// Cuts the answer at every offset from 0 to its size, including empty first and last chunks, and
// requires the same three lines each time.
TEST(LineReader, EveryOneSplitPointGivesTheSameLines)
{
    const std::string answer = "\r\n+COPS: 0,0,\"Op\",2\r\n\r\nOK\r\n+CREG: 1,\"1A\",\"2B\",2\r\n";
    for (std::size_t cut = 0; cut <= answer.size(); ++cut) {
        LineReader reader;
        EXPECT_EQ(feedAll(reader, {answer.substr(0, cut), answer.substr(cut)}),
                  lines({"+COPS: 0,0,\"Op\",2", "OK", "+CREG: 1,\"1A\",\"2B\",2"}))
            << "cut at " << cut;
    }
}

// With a limit of 8 the first 8 bytes are reported once as an Overflow, the rest of that line up
// to its terminator yields nothing, and the next line reads normally.
TEST(LineReader, OverlongLineIsBoundedAndReportedThenReadingGoesOn)
{
    LineReader reader(8);
    auto events = feedAll(reader, {"0123456789ABCDEF", "GHIJ\r\nOK\r\n"});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (ReaderEvent{Kind::Overflow, "01234567"}));
    EXPECT_EQ(events[1], (ReaderEvent{Kind::Line, "OK"}));
}

// The prompt arrives as ">" and " " in two chunks yet gives one Prompt event, so the reader holds
// the partial prompt between feeds.
TEST(LineReader, PromptReportedWhenExpectedEvenIfSplit)
{
    LineReader reader;
    auto events = feedAll(reader, {"\r\n>", " "}, true);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Prompt);
}

} // namespace
