/*
 * Drives the engine's settings calls against a simulated card and checks what they return.
 * startLoaded brings the card up and waits for the SIM status message before the SMS and phonebook
 * calls. The packet-context test needs only start. The expected strings and sizes are what the
 * "ready" scenario's card holds.
 */
#include "EngineFixture.h"

#include <set>

namespace modemsim {
namespace {

using namespace std::chrono_literals;

class EngineSettingsTest : public EngineFixture {
protected:
    // The SMS and phonebook commands wait for the SIM's files.
    void startLoaded()
    {
        start("ready");
        ASSERT_EQ(MEC_NetcardStart(), 0);
        // The simulated clock, not real time, moves the engine past its wait; waitForMessage then
        // blocks until the status message has been posted.
        m_clock.advance(1500ms);
        ASSERT_TRUE(engineEvents().waitForMessage(WM_ENGINE_SIM_STATUS, 2));
    }
};

TEST_F(EngineSettingsTest, SmsCentreAndSaveLocationRoundTrip)
{
    startLoaded();
    char centre[MEC_SMS_CENTRE_SIZE] = {};
    ASSERT_EQ(MEC_GetSmsCenter(centre), 0);
    EXPECT_STREQ(centre, "+8613800100500");
    // The set must replace the centre the card started with, so the second read differs from the
    // first.
    ASSERT_EQ(MEC_SetSmsCenter("+4412345678"), 0);
    ASSERT_EQ(MEC_GetSmsCenter(centre), 0);
    EXPECT_STREQ(centre, "+4412345678");

    // Setting 1 before 0 lets each read prove that its own set took effect, since the two values
    // differ.
    for (int32_t location : {1, 0}) {
        ASSERT_EQ(MEC_SetSmsSaveLocation(location), 0);
        int32_t read = -1;
        ASSERT_EQ(MEC_GetSmsSaveLocation(&read), 0);
        EXPECT_EQ(read, location);
    }
}

TEST_F(EngineSettingsTest, EmergencyNumbersComeFromTheSim)
{
    startLoaded();
    MEC_EmergencyList list{};
    ASSERT_EQ(MEC_GetEmergencyCall(&list), 0);
    std::set<std::string> numbers;
    // Unused slots begin with a zero byte and are skipped; the set ignores order and duplicates.
    for (const auto& entry : list.number) {
        if (entry[0])
            numbers.insert(entry);
    }
    EXPECT_EQ(numbers, (std::set<std::string>{"110", "112", "911"}));
}

TEST_F(EngineSettingsTest, FieldSizesOfTheSimStorage)
{
    startLoaded();
    MEC_EngineFieldSizes sizes{};
    // size carries the record's own byte count before the engine fills it.
    sizes.size = sizeof sizes;
    sizes.storageId = 0;
    ASSERT_EQ(MEC_GetFieldSizes(&sizes), 0);
    // Fields of the packed record are copied before the comparison binds a reference to them.
    EXPECT_EQ(std::uint32_t{sizes.contactCapacity}, 250u);
    // 40 * 8 = 320 and 14 * 7 = 98.
    EXPECT_EQ(sizes.numberBits, 40 * 8);
    EXPECT_EQ(sizes.nameBits, 14 * 7);
    EXPECT_EQ(sizes.messageCapacity, 30u);
    EXPECT_STREQ(sizes.numberCharacters, "0123456789+*#pw");
}

TEST_F(EngineSettingsTest, PacketContextAndCallerId)
{
    // Starts without the netcard or the SIM wait, and checks only the return codes.
    start("ready");
    EXPECT_EQ(MEC_SetModemPara("IP", "internet", ""), 0);
    EXPECT_EQ(MEC_CallerModeSetCmd(1), 0);
}

} // namespace
} // namespace modemsim
