/*
 * Tests page navigation against plain Qt widgets and a fake main window. The fixture registers one
 * button, caption and window per page, gives the Help page an action instead of a window, and sets
 * USSD hooks that count cancels and clears. Tests click buttons or call Open, then check caption
 * fonts, button enabling by device state, and when leaving a page cancels a pending request. A
 * last test checks how the help path is chosen from a folder's files.
 */
#include "StatusTestDoubles.h"

#include "app/navigation/HelpLauncher.h"
#include "app/navigation/Navigation.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class NavigationTest : public ::testing::Test {
protected:
    // Help gets no window and a do-nothing action; every other page gets a window and an empty
    // action. The hooks read accountDialogue and count cancels and clears, so each row can set
    // them.
    NavigationTest()
    {
        for (int page = 0; page < Navigation::PageCount; ++page) {
            buttons.push_back(std::make_unique<QPushButton>());
            captions.push_back(std::make_unique<QLabel>());
            windows.push_back(std::make_unique<QWidget>());
            Navigation::PageEntry entry{buttons.back().get(), captions.back().get(),
                                        page == Navigation::Help ? nullptr : windows.back().get(),
                                        page == Navigation::Help ? std::function<void()>([] {})
                                                                 : std::function<void()>(),
                                        {}};
            navigation.SetPage(static_cast<Navigation::Page>(page), entry);
        }
        navigation.SetUssdHooks([this] { return accountDialogue; }, [this] { ++cancels; },
                                [this] { ++clears; });
    }

    // window is declared before navigation, so it is built first and can be handed to it.
    FakeMainWindow window;
    Navigation navigation{window};
    std::vector<std::unique_ptr<QPushButton>> buttons;
    std::vector<std::unique_ptr<QLabel>> captions;
    std::vector<std::unique_ptr<QWidget>> windows;
    bool accountDialogue = false;
    int cancels = 0;
    int clears = 0;
};

TEST_F(NavigationTest, OnlyTheCurrentCaptionIsBoldAndUnderlined)
{
    for (int page : {Navigation::Messages, Navigation::Settings, Navigation::Internet}) {
        buttons[page]->click();
        EXPECT_EQ(navigation.CurrentPage(), page);
        for (int other = 0; other < Navigation::PageCount; ++other) {
            EXPECT_EQ(captions[other]->font().bold(), other == page) << page << "/" << other;
            EXPECT_EQ(captions[other]->font().underline(), other == page) << page << "/" << other;
        }
        EXPECT_TRUE(windows[page]->isVisible());
    }
}

TEST_F(NavigationTest, AccountButtonIsEnabledOnlyWhenReady)
{
    // The Account button follows the device state, enabled at Ready only, while Messages is
    // enabled in both; disabling all buttons turns Account off too.
    for (DeviceState state : {DeviceState::SimAccepted, DeviceState::Ready}) {
        window.deviceState = state;
        navigation.SetButtonsEnabled(true);
        EXPECT_EQ(buttons[Navigation::Account]->isEnabled(), state == DeviceState::Ready);
        EXPECT_TRUE(buttons[Navigation::Messages]->isEnabled());
    }
    navigation.SetButtonsEnabled(false);
    EXPECT_FALSE(buttons[Navigation::Account]->isEnabled());
}

TEST_F(NavigationTest, LeavingAnOpenAccountDialogueCancelsThePendingRequest)
{
    const struct {
        Navigation::Page page;
        bool dialogue;
        bool pending;
        int cancels;
    } rows[] = {
        {Navigation::Messages, true, true, 1},  {Navigation::Messages, false, true, 0},
        {Navigation::Messages, true, false, 0}, {Navigation::Account, false, true, 1},
        {Navigation::Help, true, true, 1},      {Navigation::Settings, false, true, 0},
    };
    // With a request pending, leaving for Messages or Help cancels it when the dialogue is open,
    // and Account cancels even with it closed; with nothing pending there is no cancel. Each Open
    // clears once.
    for (const auto& row : rows) {
        cancels = clears = 0;
        accountDialogue = row.dialogue;
        window.ussdPending = row.pending;
        navigation.Open(row.page);
        EXPECT_EQ(cancels, row.cancels) << row.page << row.dialogue << row.pending;
        EXPECT_EQ(clears, 1);
    }
}

TEST(NavigationHelpTest, HelpOpensTheFirstHtmlFile)
{
    QTemporaryDir dir;
    // An empty folder gives an empty path; with b.html, a.html and 0.txt present, a.html is
    // chosen, so the text file is skipped and names are taken in sorted order.
    EXPECT_TRUE(HelpFilePath(dir.path()).isEmpty());
    for (const char* name : {"b.html", "a.html", "0.txt"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(HelpFilePath(dir.path()), dir.filePath("a.html"));
}

} // namespace
