#pragma once

// Message numbers: the numbers of the user-visible texts in the language pack's string table.
//
// Convention: every message number written in code is a `_msg` literal, e.g. `1042_msg`, and
// texts are fetched with GetString(1042_msg). A test scans every source file of the repository
// for `<digits>_msg` and fails for each number that language/english.lng lacks, so a new number
// comes with its English text in the same change. Tables of numbers hold MsgId values written
// with the literal too; MsgId{n} from a run-time value is for numbers that come from data.
struct MsgId {
    int value;

    constexpr explicit MsgId(int number)
        : value(number)
    {
    }

    friend constexpr bool operator==(MsgId, MsgId) = default;
};

consteval MsgId operator""_msg(unsigned long long number)
{
    if (number > 0x7fffffffULL)
        throw "message number out of range";
    return MsgId(static_cast<int>(number));
}
