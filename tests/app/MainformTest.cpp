#include "app/Ui_mainfrm.h"

#include "controls/TImButton.h"
#include "controls/TImImage.h"
#include "ui_common/ScriptedDialogService.h"
#include "ui_common/TResStringManager.h"

#include <gtest/gtest.h>

namespace {

struct CloseCase {
    const char* name;
    int answer;
    bool closes;
};

class MainformCloseTest : public testing::TestWithParam<CloseCase> {};

TEST_P(MainformCloseTest, CloseImageAsksBeforeClosing)
{
    TResStringManager texts(StringTable{{1042, QStringLiteral("Exit?")}});
    SetResStringManager(&texts);
    ScriptedDialogService dialogs;
    dialogs.AnswerNext(GetParam().answer);
    TMainform mainform;
    mainform.show();

    mainform.findChild<controls::TImImage*>("ImImage_Title_Close")->click();

    EXPECT_EQ(mainform.isVisible(), !GetParam().closes);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].text, "Exit?");
    EXPECT_EQ(dialogs.Shown()[0].kind, 3);
    SetResStringManager(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Answers, MainformCloseTest,
                         testing::Values(CloseCase{"Ok", 1, true}, CloseCase{"Cancel", 2, false}),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST(MainformTest, AccountButtonWaitsForTheReadyState)
{
    TMainform mainform;
    EXPECT_EQ(mainform.GetDeviceState(), 1);
    EXPECT_FALSE(mainform.PageButton(TMainform::Account)->isEnabled());
    EXPECT_TRUE(mainform.PageButton(TMainform::Internet)->isEnabled());
    mainform.DisableAllTools();
    EXPECT_FALSE(mainform.PageButton(TMainform::Internet)->isEnabled());
}

} // namespace
