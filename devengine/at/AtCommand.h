#pragma once

#include "devengine/at/FinalResult.h"

#include <chrono>
#include <string>
#include <vector>

namespace devengine::at {

// One command for the channel: the text after which "\r" is sent, the prefix of its
// information lines ("+CPIN:"; empty for commands whose lines carry none), its time limit and,
// for commands that ask with "> ", the text sent after the prompt (Ctrl-Z is added).
struct AtCommand {
    std::string text;
    std::string prefix;
    std::chrono::milliseconds timeout{5000};
    std::string afterPrompt;
};

// What came back for a command.
struct AtResponse {
    enum class Outcome {
        Completed,  // a final result arrived; see final
        TimedOut,   // no final result within the time limit
        PortGone,   // the link closed, or no link is attached
    };
    Outcome outcome = Outcome::PortGone;
    FinalResult final;
    std::vector<std::string> lines;  // information lines, in order
    bool damaged = false;            // an over-long line was dropped from the answer

    bool ok() const { return outcome == Outcome::Completed && final.kind == FinalResult::Kind::Ok; }
};

} // namespace devengine::at
