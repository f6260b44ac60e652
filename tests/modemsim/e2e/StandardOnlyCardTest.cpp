// The engine against a card that answers the standard commands only: every *MD command is
// refused, no vendor report comes, +CREG= and +CGREG= take <n> 1 at most.
#include "EngineFixture.h"

#include <cstring>

namespace modemsim {
namespace {

using namespace std::chrono_literals;

// Drives the modem engine end to end against a simulated card started with the "standard-only"
// profile. Each test changes the card model through card() and then reads the result back through
// the MEC_ calls, checking return codes and out-parameters. Window messages and operator notices
// that the engine posts are recorded in engineEvents(), and the two helpers search those records.
// Timed behaviour is awaited in one of two ways: advanceUntil, which drives the fixture until its
// predicate holds, or the events' own waitUntil and waitForMessage.
class StandardOnlyCardTest : public EngineFixture {
protected:
    // Scans every recorded message, not just the newest, so a match still counts when later
    // messages follow it; both the message id and its wParam must be equal.
    bool posted(unsigned msg, uintptr_t wParam)
    {
        for (const auto& [m, w] : engineEvents().messages) {
            if (m == msg && w == wParam)
                return true;
        }
        return false;
    }
    bool lastNoticeNames(const char* operatorName, const char* domain)
    {
        const auto& notices = engineEvents().notices;
        return !notices.empty() && std::strcmp(notices.back().operatorName, operatorName) == 0
               && std::strcmp(notices.back().serviceDomain, domain) == 0;
    }
};

TEST_F(StandardOnlyCardTest, StartsAndPostsSimReadyFromStandardCommands)
{
    start("standard-only");
    uint8_t mode = 0;
    ASSERT_EQ(MEC_GetOperationMode(&mode), 0);
    EXPECT_EQ(mode, 5);
    uint8_t pin = 9;
    ASSERT_EQ(MEC_GetPinState(&pin), 0);
    EXPECT_EQ(pin, 0);
    // Right after the start the SIM is not ready yet, so the readiness query first returns a
    // nonzero code and only answers 0 once the status message has been posted.
    ASSERT_EQ(MEC_NetcardStart(), 0);
    uint8_t ready = 9;
    EXPECT_EQ(MEC_TestSimState(&ready), 7309);  // still loading its files
    // advanceUntil keeps the engine running until the SIM status message with wParam 2 has been
    // posted; the second readiness query depends on it.
    EXPECT_TRUE(advanceUntil([&] { return posted(WM_ENGINE_SIM_STATUS, 2); }));
    EXPECT_EQ(MEC_TestSimState(&ready), 0);
    EXPECT_EQ(ready, 1);
}

TEST_F(StandardOnlyCardTest, PinEntry)
{
    start("standard-only");
    // The PIN request is enabled and the SIM powered on before simChanged, so the engine sees a
    // SIM that asks for a PIN, and GetPinState reports 1.
    card().update([](CardModel& m) {
        m.sim().setPinRequestEnabled(true);
        m.sim().powerOn();
        m.simChanged();
    });
    uint8_t pin = 9;
    ASSERT_EQ(MEC_GetPinState(&pin), 0);
    EXPECT_EQ(pin, 1);
    // A wrong PIN returns a nonzero code and does not unlock anything; only the second call
    // succeeds, after which the state reads 0 and the start goes through.
    EXPECT_EQ(MEC_SetPin("1111", nullptr), 7305);
    EXPECT_EQ(MEC_SetPin("1234", nullptr), 0);
    ASSERT_EQ(MEC_GetPinState(&pin), 0);
    EXPECT_EQ(pin, 0);
    EXPECT_EQ(MEC_NetcardStart(), 0);
}

TEST_F(StandardOnlyCardTest, RegistrationTakesTheTechnologyFromTheOperator)
{
    start("standard-only");
    ASSERT_EQ(MEC_NetcardStart(), 0);
    MEC_NetworkPara network{};
    ASSERT_EQ(MEC_GetNetworkPara(&network), 0);
    EXPECT_STREQ(network.systemType, "WCDMA");
    EXPECT_EQ(network.serviceDomain, 2);
    MEC_ZdonPara zdon{};
    ASSERT_EQ(MEC_GetZdonPara(&zdon), 0);
    EXPECT_STREQ(zdon.operatorName, "China Mobile");
    EXPECT_STREQ(zdon.registration, "HOME");

    // Clearing first ensures that the notice checked below comes from the switch to roaming, not
    // from start-up.
    engineEvents().clear();
    card().setCondition(NetworkCondition::Roaming);
    EngineEvents& e = engineEvents();
    // Since no vendor report comes, the roaming operator's name, the combined domain and the
    // ROAM_ON flag must all come from the standard commands.
    EXPECT_TRUE(e.waitUntil([&] {
        return lastNoticeNames("China Unicom", "CS_PS") && std::strcmp(e.notices.back().roaming, "ROAM_ON") == 0;
    }));
}

TEST_F(StandardOnlyCardTest, SignalReadsAndTheSupplyIsUnknown)
{
    start("standard-only");
    int32_t quality = -1;
    ASSERT_EQ(MEC_GetCsq(&quality), 0);
    EXPECT_EQ(quality, 20);
    MEC_SupplyLevel supply{};
    // The supply query fails on this card, and the zero-initialised struct is expected to keep
    // level 0.
    EXPECT_NE(MEC_GetCspower(&supply), 0);
    EXPECT_EQ(supply.level, 0);
}

TEST_F(StandardOnlyCardTest, RadioSwitchedOffByTheCardIsPostedFromCfun)
{
    start("standard-only");
    ASSERT_EQ(MEC_NetcardStart(), 0);
    uint8_t mode = 0;
    ASSERT_EQ(MEC_GetOperationMode(&mode), 0);
    card().setRadio(false);  // the card loses its registration: the engine reads +CFUN?
    EXPECT_TRUE(engineEvents().waitForMessage(WM_ENGINE_OFFLINE, 0));
}

TEST_F(StandardOnlyCardTest, RadioSwitchedOffIsSeenByTheSignalPoll)
{
    start("standard-only");
    uint8_t mode = 0;
    ASSERT_EQ(MEC_GetOperationMode(&mode), 0);
    card().setRadio(false);  // no reports switched on: only the poll can tell
    int32_t quality = -1;
    // The return value is ignored; the call is made only so that the engine polls the card, and
    // the offline message is what is checked.
    MEC_GetCsq(&quality);
    EXPECT_TRUE(engineEvents().waitForMessage(WM_ENGINE_OFFLINE, 0));
}

TEST_F(StandardOnlyCardTest, OperatorListAndManualSelection)
{
    start("standard-only");
    // A zero search duration makes the operator list answer at once instead of after a simulated
    // scan.
    card().update([](CardModel& m) { m.network().setSearchDuration(0ms); });
    ASSERT_EQ(MEC_NetcardStart(), 0);
    uint8_t mode = 9;
    ASSERT_EQ(MEC_GetNetworkSelectMode(&mode), 0);
    EXPECT_EQ(mode, 5);
    ASSERT_EQ(MEC_SetNetworkSelectMode(4), 0);
    std::vector<MEC_OperatorEntry> buffer(MEC_OPERATOR_LIST_MAX);
    MEC_OperatorEntry* entries = buffer.data();
    int count = 0;
    // entries is passed by address and points into a buffer of MEC_OPERATOR_LIST_MAX entries; the
    // card lists five operators.
    ASSERT_EQ(MEC_GetOperaterList(&entries, &count), 0);
    ASSERT_EQ(count, 5);
    EXPECT_STREQ(entries[2].numericId, "46001");
    EXPECT_STREQ(entries[2].accessTechnology, "3G");

    MEC_SelectOperatorRecord unicom{1, 2, "46001", 2};
    ASSERT_EQ(MEC_SetOperator(&unicom), 0);
    ASSERT_EQ(MEC_GetNetworkSelectMode(&mode), 0);
    // After a manual operator choice the select mode reads 0 instead of the 5 read before, and the
    // operator and technology follow the chosen entry.
    EXPECT_EQ(mode, 0);
    MEC_ZdonPara zdon{};
    ASSERT_EQ(MEC_GetZdonPara(&zdon), 0);
    EXPECT_STREQ(zdon.operatorName, "China Unicom");
    MEC_NetworkPara network{};
    ASSERT_EQ(MEC_GetNetworkPara(&network), 0);
    EXPECT_STREQ(network.systemType, "WCDMA");

    ASSERT_EQ(MEC_SetNetworkSelectMode(5), 0);
    EXPECT_NE(MEC_SetNetworkSelectMode(2), 0);  // no automatic preference without *MDNETMODE
    // Setting mode 5 again returns registration to the home operator, even though the attempt to
    // set mode 2 in between failed.
    ASSERT_EQ(MEC_GetZdonPara(&zdon), 0);
    EXPECT_STREQ(zdon.operatorName, "China Mobile");
}

TEST_F(StandardOnlyCardTest, WithoutRegistrationReportsTheRegistrationIsPolled)
{
    start("standard-only");
    card().update([](CardModel& m) { m.setDialect({false, 0}); });
    ASSERT_EQ(MEC_NetcardStart(), 0);
    // With the dialect set so that no registration reports arrive, each notice here can only come
    // from the engine's own polling, which advanceUntil drives.
    card().setCondition(NetworkCondition::Roaming);
    EXPECT_TRUE(advanceUntil([&] { return lastNoticeNames("China Unicom", "CS_PS"); }));
    card().setCondition(NetworkCondition::NoNetwork);
    // With no network the notice carries the name "Not Found" and an empty domain.
    EXPECT_TRUE(advanceUntil([&] { return lastNoticeNames("Not Found", ""); }));
}

} // namespace
} // namespace modemsim
