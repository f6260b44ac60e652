/*
 * Drives a TSet_SS page through device states and records each value its callback sends, with a
 * fresh settings store in a temporary folder per test.
 */
#include "services/Ui_setsupply.h"

#include "engine/settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class SetSsTest : public testing::Test {
protected:
    SetSsTest()
    {
        std::string pattern = ::testing::TempDir() + "setss-XXXXXX";
        // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable buffer.
        m_dir = ::mkdtemp(pattern.data());
        SetProcessSettingsStore(std::make_unique<SettingsStore>(m_dir));
    }
    ~SetSsTest() override
    {
        // The store is released before its folder is deleted.
        SetProcessSettingsStore(nullptr);
        std::filesystem::remove_all(m_dir);
    }

    std::filesystem::path m_dir;
    std::vector<int> m_sent;
    TSet_SS m_page{nullptr, [this](std::int32_t on) { m_sent.push_back(on); }};
};

TEST_F(SetSsTest, WithoutAllconfigTheCardIsToldOffWhenItBecomesReady)
{
    // A fresh folder has no saved choice, so the value sent on Ready is the default 0.
    ASSERT_NE(LoadAllConfig(), 0) << "no allconfig.ran in a fresh folder";
    for (DeviceState state : {DeviceState::NoCard, DeviceState::CardFound, DeviceState::CheckingMode,
                              DeviceState::Online, DeviceState::SimAccepted})
        m_page.DeviceStateChanged(state);
    EXPECT_TRUE(m_sent.empty());
    m_page.DeviceStateChanged(DeviceState::Ready);
    EXPECT_EQ(m_sent, std::vector<int>{0});
}

TEST_F(SetSsTest, EveryEntryIntoReadySendsTheSavedChoice)
{
    AllConfig().setCallerIdentification(1);
    m_page.DeviceStateChanged(DeviceState::Ready);
    m_page.DeviceStateChanged(DeviceState::NoCard);
    m_page.DeviceStateChanged(DeviceState::Ready);
    // A second entry into Ready sends the saved value again.
    EXPECT_EQ(m_sent, (std::vector<int>{1, 1}));
}

} // namespace
