/*
 * Tests TProgressBoxForm: where SetProgressText puts the text, which controls each button mode
 * shows and where, and how the three ways of stopping set the cancelled flag. It also checks that
 * the box goes through the dialog service as modeless. Boxes have no parent and are driven
 * directly with clicks and key events sent to them.
 */
#include "NumberedTexts.h"

#include "controls/TImButton.h"
#include "controls/TImImage.h"
#include "controls/TImMemo.h"
#include "ui_common/ScriptedDialogService.h"
#include "ui_common/Ui_messagebox.h"
#include "ui_common/Ui_progressbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TextCase {
    const char* name;
    QString text;
    bool inMemo;
};

void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProgressTextTest : public testing::TestWithParam<TextCase> {};

// Up to 30 characters use the label, and 31 or more use the memo. The umlaut cases show that
// characters are counted, not UTF-8 bytes: 30 two-byte characters still fit the label.
TEST_P(ProgressTextTest, ShortTextsUseTheLabelLongOnesTheMemo)
{
    TProgressBoxForm box(nullptr, MSG_BUTTON_SINGLE);
    SetProgressText(&box, GetParam().text);
    EXPECT_EQ(box.MessageMemo()->isHidden(), !GetParam().inMemo);
    EXPECT_EQ(box.MessageStrLabel()->isHidden(), GetParam().inMemo);
    // MessageText() returns the text whichever control shows it.
    EXPECT_EQ(box.MessageText(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ProgressTextTest,
    testing::Values(TextCase{"Ascii30", QString(30, 'x'), false}, TextCase{"Ascii31", QString(31, 'x'), true},
                    TextCase{"Umlauts30", QString(30, QChar(0xf6)), false},
                    TextCase{"Umlauts31", QString(31, QChar(0xf6)), true}),
    [](const testing::TestParamInfo<TextCase>& test) { return std::string(test.param.name); });

// The control is chosen again on every call. A 40-character text goes to the memo, then the
// 15-character "Deleting 3 of 9" hides the memo.
TEST(ProgressTextTest, ALongTextAfterAShortOneMovesToTheMemoAndBack)
{
    TProgressBoxForm box(nullptr, MSG_BUTTON_NO);
    SetProgressText(&box, QString(40, 'x'));
    SetProgressText(&box, "Deleting 3 of 9");
    EXPECT_TRUE(box.MessageMemo()->isHidden());
    EXPECT_EQ(box.MessageText(), "Deleting 3 of 9");
}

struct ProgressModeCase {
    const char* name;
    const char* mode;
    const char* effectiveMode;
    bool cancel;
    bool close;
    bool cancelCentred;
    bool labelMovedTo73;
};

void PrintTo(const ProgressModeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProgressModeTest : public testing::TestWithParam<ProgressModeCase> {};

TEST_P(ProgressModeTest, ModeSetsTheControls)
{
    const ProgressModeCase& c = GetParam();
    TProgressBoxForm box(nullptr, QString::fromLatin1(c.mode));
    // Mode() reports the mode actually used, which can differ from the one requested.
    EXPECT_EQ(box.Mode(), c.effectiveMode);
    EXPECT_EQ(box.BtCancel()->isHidden(), !c.cancel);
    EXPECT_EQ(box.CloseImage()->isHidden(), !c.close);
    // Centred means x equals half the width that is left beside the button.
    EXPECT_EQ(box.BtCancel()->x() == (box.width() - box.BtCancel()->width()) / 2, c.cancelCentred);
    EXPECT_EQ(box.MessageStrLabel()->y() == 73, c.labelMovedTo73);
    // The box is expected to be 238 by 150 in every mode.
    EXPECT_EQ(box.size(), QSize(238, 150));
}

// Single shows Cancel centred plus the close image. No hides both and moves the label to y 73.
INSTANTIATE_TEST_SUITE_P(
    Modes, ProgressModeTest,
    testing::Values(ProgressModeCase{"Single", MSG_BUTTON_SINGLE, MSG_BUTTON_SINGLE, true, true, true, false},
                    ProgressModeCase{"No", MSG_BUTTON_NO, MSG_BUTTON_NO, false, false, false, true},
                    // Another mode reads as "no buttons" but keeps the designed layout.
                    ProgressModeCase{"Other", MSG_BUTTON_DOUBLE, MSG_BUTTON_NO, true, true, false, false}),
    [](const testing::TestParamInfo<ProgressModeCase>& test) { return std::string(test.param.name); });

enum class Stop { Cancel, CloseImage, Escape };

// These names label printed parameters and test names. The "" after the switch covers values
// outside the enum.
const char* NameOf(Stop stop)
{
    switch (stop) {
    case Stop::Cancel: return "Cancel";
    case Stop::CloseImage: return "CloseImage";
    case Stop::Escape: return "Escape";
    }
    return "";
}

void PrintTo(Stop stop, std::ostream* out)
{
    *out << NameOf(stop);
}

class ProgressCancelTest : public testing::TestWithParam<Stop> {};

TEST_P(ProgressCancelTest, RaisesTheFlagAndKeepsTheBoxOpen)
{
    // The numbered texts are installed so the Cancel caption can be checked as text 7.
    NumberedTexts texts;
    TProgressBoxForm box(nullptr, MSG_BUTTON_SINGLE);
    EXPECT_EQ(box.BtCancel()->text(), NumberedTexts::Text(7));
    box.show();
    EXPECT_FALSE(IsCancelled(&box));
    switch (GetParam()) {
    case Stop::Cancel: box.BtCancel()->click(); break;
    case Stop::CloseImage: box.CloseImage()->click(); break;
    case Stop::Escape: {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&box, &escape);
        break;
    }
    }
    EXPECT_TRUE(IsCancelled(&box));
    // Stopping only raises the flag that IsCancelled() reads. The box stays visible, so closing it
    // is the caller's job.
    EXPECT_TRUE(box.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgressCancelTest, testing::Values(Stop::Cancel, Stop::CloseImage, Stop::Escape),
                         [](const testing::TestParamInfo<Stop>& test) { return std::string(NameOf(test.param)); });

// With MSG_BUTTON_NO, Escape neither raises the flag nor hides the box. IsCancelled(nullptr)
// answers false.
TEST(ProgressBoxTest, BoxWithoutButtonsCannotBeCancelled)
{
    TProgressBoxForm box(nullptr, MSG_BUTTON_NO);
    box.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&box, &escape);
    EXPECT_FALSE(IsCancelled(&box));
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(IsCancelled(nullptr));
}

TEST(ProgressBoxTest, ShownWithoutWaitingThroughTheDialogService)
{
    // The scripted service records the box and its text, and flags it as not modal.
    ScriptedDialogService dialogs;
    TProgressBoxForm box(nullptr, MSG_BUTTON_SINGLE);
    SetProgressText(&box, "Deleting messages");
    GetDialogService().ShowModeless(box);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].dialogClass, "TProgressBoxForm");
    EXPECT_EQ(dialogs.Shown()[0].text, "Deleting messages");
    EXPECT_FALSE(dialogs.Shown()[0].modal);
}

} // namespace
