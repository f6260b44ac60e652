/*
 * Shortens contact names and numbers for the reader's labels, cutting only at code point
 * boundaries found with platform::nextCodePoint.
 */
#include "sms/SmsReadRules.h"

#include "platform/core/Utf.h"

namespace {

constexpr std::size_t kLongest = 20;
constexpr std::size_t kKept = 17;
constexpr char kEllipsis[] = "...";

} // namespace

std::string ShortName(std::string_view name)
{
    if (name.size() <= kLongest)
        return std::string(name);
    // Whole characters only: stop before the one that would cross the cut.
    std::size_t end = 0;
    // Example: a 24-byte name made of two-byte characters keeps 8 characters (16 bytes), because
    // the ninth would end at byte 18.
    for (std::size_t pos = 0; pos < name.size();) {
        std::size_t next = pos;
        platform::nextCodePoint(name, next);
        if (next > kKept)
            break;
        end = pos = next;
    }
    return std::string(name.substr(0, end)) + kEllipsis;
}

std::string ShortNumber(std::string_view number)
{
    std::size_t characters = 0;
    std::size_t cut = 0;
    for (std::size_t pos = 0; pos < number.size(); ++characters) {
        // cut takes the byte offset where the 18th character starts. It stays 0 for numbers of 17
        // characters or fewer, which are returned whole anyway.
        if (characters == kKept)
            cut = pos;
        platform::nextCodePoint(number, pos);
    }
    if (characters <= kLongest)
        return std::string(number);
    return std::string(number.substr(0, cut)) + kEllipsis;
}
