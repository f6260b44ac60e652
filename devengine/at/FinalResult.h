#pragma once

#include <optional>
#include <string_view>

namespace devengine::at {

// A final result code: the line that ends a command's answer.
struct FinalResult {
    enum class Kind { Ok, Error, CmeError, CmsError, NoCarrier, Busy, NoAnswer, Connect };
    Kind kind = Kind::Ok;
    // The numeric code of +CME ERROR / +CMS ERROR (verbose texts that are known are mapped to
    // their numbers); -1 when there is none.
    int code = -1;

    bool operator==(const FinalResult&) const = default;
};

// Recognises a final result line; nullopt for any other line.
std::optional<FinalResult> classifyFinalResult(std::string_view line);

} // namespace devengine::at
