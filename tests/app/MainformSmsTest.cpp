// New messages through the simulated card reaching the real main window: filed by the SMS store
// on the engine's thread, posted after filing, and shown in the new-message popup.
// FieldLimits names a member "slots", which Qt's keyword macro would swallow: before Qt.
#include "engine/bridge/Bl_facade.h"

#include "MainWindowFixture.h"

#include "app/notices/NoticePopups.h"
#include "engine/TBL_base.h"
#include "engine/sms/SmsRecord.h"
#include "sms/Ui_newmsgfrm.h"

#include <gtest/gtest.h>

namespace {

using DS = DeviceState;

int usedParts(const SmsRecord& r)
{
    int n = 0;
    for (const SmsPartSlot& slot : r.parts)
        n += slot.inUse ? 1 : 0;
    return n;
}

class MainformSmsTest : public MainWindowFixture {
protected:
    MainformSmsTest()
        : MainWindowFixture(StringTable{{1064, QStringLiteral("New message")}, {2098, QStringLiteral("unreadable")}})
    {
    }

    // The main window alone, hidden.
    void StartReady() { MainWindowFixture::StartReady("ready", {.windows = false, .shown = Shown::No}); }
};

TEST_F(MainformSmsTest, LongMessageInPartsThreeOneTwoReachesThePopupJoined)
{
    StartReady();
    const std::string text = std::string(153, 'a') + std::string(153, 'b') + "end";
    auto deliverPart = [&](int part, int usedAfter) {
        m_sim->Card().receiveSms({"+491701234567", text, false, false, false, {part}, 77});
        return PumpUntil([&] {
            const SmsRecord* r = m_mainform->LastNewMessage();
            return r && usedParts(*r) == usedAfter;
        });
    };

    ASSERT_TRUE(deliverPart(3, 1));
    // The first arrival is part 3 alone, one of three in use.
    EXPECT_EQ(m_mainform->LastNewMessage()->partNumber, 3);
    EXPECT_EQ(m_mainform->LastNewMessage()->totalParts, 3);
    TNewMsgForm* popup = m_mainform->Popups().SmsPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Text(), QStringLiteral("+491701234567\r\nend"));

    ASSERT_TRUE(deliverPart(1, 2));
    ASSERT_TRUE(deliverPart(2, 3));
    const SmsRecord& joined = *m_mainform->LastNewMessage();
    EXPECT_EQ(std::string(joined.text), text);
    EXPECT_STREQ(joined.number, "+491701234567");
    EXPECT_EQ(joined.storage, 0);
    EXPECT_EQ(joined.box, 1);
    // The popup opened for the first part keeps its text.
    EXPECT_EQ(m_mainform->Popups().SmsPopup(), popup);
    EXPECT_EQ(popup->Text(), QStringLiteral("+491701234567\r\nend"));
    EXPECT_EQ(CountMessages(g_blBase, 1, 0), 3);
}

TEST_F(MainformSmsTest, Ucs2MessageShowsInAFreshPopup)
{
    StartReady();
    m_sim->Card().receiveSms({"10086", "余额 12.5 元", false, false, false, {}, -1});
    ASSERT_TRUE(PumpUntil([&] { return m_mainform->LastNewMessage() != nullptr; }));
    TNewMsgForm* popup = m_mainform->Popups().SmsPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Text(), QStringLiteral("10086\r\n余额 12.5 元"));
}

TEST_F(MainformSmsTest, MessageTheEngineCannotReadIsAnnouncedAndKept)
{
    StartReady();
    m_sim->Card().update([](modemsim::CardModel& m) { m.arrivals().push_back({"0004FFFF", false}); });
    ASSERT_TRUE(PumpUntil([&] { return m_mainform->LastNewMessage() != nullptr; }));
    EXPECT_EQ(m_mainform->LastNewMessage()->unreadable, 1);
    ASSERT_NE(m_mainform->Popups().SmsPopup(), nullptr);
    EXPECT_EQ(m_mainform->Popups().SmsPopup()->Text(), QStringLiteral("\r\nunreadable"));
    int kept = 0;
    m_sim->Card().inspect([&](const modemsim::CardModel& m) { kept = m.messages().used("SM"); });
    EXPECT_EQ(kept, 1);
}

} // namespace
