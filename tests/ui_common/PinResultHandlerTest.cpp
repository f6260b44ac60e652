/*
 * Checks how PinResultHandler turns a PIN or PUK dialog answer and the engine's status into a
 * message, a next device state, and whether the main window is enabled. SetPinRecorder takes the
 * place of the engine's set-PIN call: it logs both strings of each call and returns the status
 * chosen by the case. The PUK path also gets a callback that supplies the new PIN, or nothing when
 * that prompt was cancelled. Each case then checks whether the engine was called, and with what.
 */
#include "ui_common/PinResultHandler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct SetPinRecorder {
    int status = 0;
    std::vector<std::pair<std::string, std::string>> calls;

    // The lambda captures this, so the recorder must outlive the handler; both are locals of the
    // same test.
    PinResultHandler::SetPinCall call()
    {
        return [this](const char* pinOrPuk, const char* newPin) {
            calls.emplace_back(pinOrPuk, newPin);
            return status;
        };
    }
};

struct PinCase {
    const char* name;
    WPARAM answer;
    int status;
    bool handled;
    bool called;
    std::optional<int> message;
    std::optional<DeviceState> nextState;
};

void PrintTo(const PinCase& c, std::ostream* out)
{
    *out << c.name;
}

class PinResultTest : public testing::TestWithParam<PinCase> {};

TEST_P(PinResultTest, SetsThePinAndChoosesMessageAndState)
{
    const PinCase& c = GetParam();
    SetPinRecorder engine;
    engine.status = c.status;
    const PinResultAction action = PinResultHandler(engine.call()).OnPinResult(c.answer, "1234");

    EXPECT_EQ(action.handled, c.handled);
    // On the PIN path, enableMainWindow is expected to match handled. The PUK test expects it to
    // stay false.
    EXPECT_EQ(action.enableMainWindow, c.handled);
    EXPECT_EQ(action.message ? std::optional(action.message->value) : std::nullopt, c.message);
    EXPECT_EQ(action.nextDeviceState, c.nextState);
    if (c.called) {
        ASSERT_EQ(engine.calls.size(), 1u);
        EXPECT_EQ(engine.calls[0].first, "1234");
        // The PIN path passes an empty new PIN.
        EXPECT_EQ(engine.calls[0].second, "");
    } else {
        EXPECT_TRUE(engine.calls.empty());
    }
}

// Answer 100 calls the engine and maps its status: 0 gives 1023, 7306 gives 1034, and any other
// status gives 1025. A status of 0x10000|7306 still gives 1034. Answer 102 skips the call and goes
// to SimBlocked. Answer 0 is left unhandled.
INSTANTIATE_TEST_SUITE_P(
    Answers, PinResultTest,
    testing::Values(PinCase{"Accepted", 100, 0, true, true, 1023, DeviceState::Online},
                    PinCase{"WrongPin", 100, 7305, true, true, 1025, DeviceState::Online},
                    PinCase{"PinBlocked", 100, 7306, true, true, 1034, DeviceState::Online},
                    PinCase{"OtherFailure", 100, 9999, true, true, 1025, DeviceState::Online},
                    // Only the low 16 bits of a status count.
                    PinCase{"HighBitsIgnored", 100, 0x10000 | 7306, true, true, 1034, DeviceState::Online},
                    PinCase{"Cancelled", 102, 0, true, false, std::nullopt, DeviceState::SimBlocked},
                    PinCase{"UnknownAnswer", 0, 0, false, false, std::nullopt, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

struct PukCase {
    const char* name;
    WPARAM answer;
    std::optional<QString> newPin; // what the new-PIN dialog answers
    int status;
    bool called;
    bool handled;
    std::optional<int> message;
    std::optional<DeviceState> nextState;
};

void PrintTo(const PukCase& c, std::ostream* out)
{
    *out << c.name;
}

class PukResultTest : public testing::TestWithParam<PukCase> {};

TEST_P(PukResultTest, AsksForNewPinThenSetsIt)
{
    const PukCase& c = GetParam();
    SetPinRecorder engine;
    engine.status = c.status;
    int prompts = 0;
    // The callback counts its calls. Only answer 104 may prompt for a new PIN, and exactly once.
    const PinResultAction action = PinResultHandler(engine.call()).OnPukResult(c.answer, "12345678", [&] {
        ++prompts;
        return c.newPin;
    });

    EXPECT_EQ(action.handled, c.handled);
    EXPECT_FALSE(action.enableMainWindow);
    EXPECT_EQ(action.message ? std::optional(action.message->value) : std::nullopt, c.message);
    EXPECT_EQ(action.nextDeviceState, c.nextState);
    EXPECT_EQ(prompts, c.answer == 104 ? 1 : 0);
    if (c.called) {
        ASSERT_EQ(engine.calls.size(), 1u);
        EXPECT_EQ(engine.calls[0].first, "12345678");
        EXPECT_EQ(engine.calls[0].second, c.newPin->toStdString());
    } else {
        EXPECT_TRUE(engine.calls.empty());
    }
}

// With answer 104 and a new PIN, the engine gets the PUK and that PIN. Status 0 shows no message,
// 7305 shows 1026, 7306 shows 1054, and others, such as 42, show 3168. A missing new PIN or answer
// 106 skips the call and leads to SimBlocked. Answer 105 is not handled.
INSTANTIATE_TEST_SUITE_P(
    Answers, PukResultTest,
    testing::Values(PukCase{"Accepted", 104, "4321", 0, true, true, std::nullopt, DeviceState::Online},
                    PukCase{"WrongPuk", 104, "4321", 7305, true, true, 1026, DeviceState::Online},
                    PukCase{"PukBlocked", 104, "4321", 7306, true, true, 1054, DeviceState::Online},
                    PukCase{"OtherFailure", 104, "4321", 42, true, true, 3168, DeviceState::Online},
                    PukCase{"NewPinCancelled", 104, std::nullopt, 0, false, true, std::nullopt, DeviceState::SimBlocked},
                    PukCase{"Cancelled", 106, std::nullopt, 0, false, true, std::nullopt, DeviceState::SimBlocked},
                    PukCase{"UnknownAnswer", 105, std::nullopt, 0, false, false, std::nullopt, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
