/*
 * Tests `TMessageBoxForm`: which controls each mode string shows and where it places them, which
 * caption numbers each `BoxKind` picks, the memo font for long texts, and the result each action
 * leaves. It also covers how the two non-modal modes end. The shared functions `ShowMessageBox`,
 * `ShowMessageBoxOnTop` and `AskMessageBox` are checked through `ScriptedDialogService`, which
 * records each box shown and answers it from a script. Captions are compared with
 * `NumberedTexts::Text` of the expected message number.
 */
#include "NumberedTexts.h"

#include "controls/TImButton.h"
#include "controls/TImImage.h"
#include "controls/TImMemo.h"
#include "ui_common/ScriptedDialogService.h"
#include "ui_common/Ui_messagebox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// `okCentred` means OK's x equals (box width - OK width) / 2; `labelMovedTo73` means the label's
// top is at 73.
struct ModeCase {
    const char* mode;
    bool ok;
    bool cancel;
    bool close;
    bool okCentred;
    bool labelMovedTo73;
};

void PrintTo(const ModeCase& c, std::ostream* out)
{
    *out << c.mode;
}

class MessageBoxModeTest : public testing::TestWithParam<ModeCase> {};

TEST_P(MessageBoxModeTest, ShowsTheButtonsOfTheMode)
{
    const ModeCase& c = GetParam();
    TMessageBoxForm box(nullptr, BoxKind::Information, QString::fromLatin1(c.mode));
    EXPECT_EQ(box.BtOK()->isHidden(), !c.ok);
    EXPECT_EQ(box.BtCancel()->isHidden(), !c.cancel);
    EXPECT_EQ(box.CloseImage()->isHidden(), !c.close);
    EXPECT_EQ(box.BtOK()->x() == (box.width() - box.BtOK()->width()) / 2, c.okCentred);
    EXPECT_EQ(box.MessageStrLabel()->y() == 73, c.labelMovedTo73);
    // Every mode keeps the box at 237 by 147.
    EXPECT_EQ(box.size(), QSize(237, 147));
}

// The no-button mode also hides the close image and moves the label down to 73. Both non-modal
// modes show the same controls as the single-button mode.
INSTANTIATE_TEST_SUITE_P(
    Modes, MessageBoxModeTest,
    testing::Values(ModeCase{MSG_BUTTON_SINGLE, true, false, true, true, false},
                    ModeCase{MSG_BUTTON_DOUBLE, true, true, true, false, false},
                    ModeCase{MSG_BUTTON_NO, false, false, false, false, true},
                    ModeCase{MSG_BUTTON_NOMODAL, true, false, true, true, false},
                    ModeCase{MSG_NONE_MODAL, true, false, true, true, false}),
    [](const testing::TestParamInfo<ModeCase>& test) { return std::string(test.param.mode); });

// The kind is a plain int so that out-of-range values can be cast to `BoxKind`.
struct KindCase {
    int kind;
    int okCaption;
    int cancelCaption;
};

void PrintTo(const KindCase& c, std::ostream* out)
{
    *out << "kind " << c.kind;
}

class MessageBoxKindTest : public testing::TestWithParam<KindCase> {};

TEST_P(MessageBoxKindTest, KindSelectsTheButtonCaptions)
{
    NumberedTexts texts;
    TMessageBoxForm box(nullptr, static_cast<BoxKind>(GetParam().kind), MSG_BUTTON_DOUBLE);
    EXPECT_EQ(box.BtOK()->text(), NumberedTexts::Text(GetParam().okCaption));
    EXPECT_EQ(box.BtCancel()->text(), NumberedTexts::Text(GetParam().cancelCaption));
}

// Kinds 4 to 7 pick their own caption pairs, while 0 to 2 and the out-of-range -5 and 8 all fall
// back to 6 and 7.
INSTANTIATE_TEST_SUITE_P(Kinds, MessageBoxKindTest,
                         testing::Values(KindCase{4, 13, 14}, KindCase{5, 6, 16}, KindCase{6, 9027, 7},
                                         KindCase{7, 23, 7}, KindCase{1, 6, 7}, KindCase{2, 6, 7},
                                         KindCase{0, 6, 7}, KindCase{-5, 6, 7}, KindCase{8, 6, 7}),
                         [](const testing::TestParamInfo<KindCase>& test) {
                             // Test names may not contain '-', so a negative kind is spelled with
                             // "Minus".
                             const int kind = test.param.kind;
                             return (kind < 0 ? "KindMinus" : "Kind") + std::to_string(kind < 0 ? -kind : kind);
                         });

struct FontCase {
    const char* name;
    QString text;
    int pointSize;
};

void PrintTo(const FontCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageTextFontTest : public testing::TestWithParam<FontCase> {};

// Any text goes to the memo with the label hidden; only the font size depends on length.
TEST_P(MessageTextFontTest, LongTextsAreSetSmaller)
{
    TMessageBoxForm box(nullptr);
    SetMessageText(&box, GetParam().text);
    EXPECT_TRUE(box.MessageStrLabel()->isHidden());
    EXPECT_FALSE(box.MessageMemo()->isHidden());
    EXPECT_EQ(box.MessageMemo()->Text(), GetParam().text);
    EXPECT_EQ(box.MessageMemo()->font().pointSize(), GetParam().pointSize);
}

// The size drops from 10 to 8 between 28 and 29 characters. Umlauts behave like ASCII, so length
// is not counted in UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Lengths, MessageTextFontTest,
    testing::Values(FontCase{"Ascii28", QString(28, 'x'), 10}, FontCase{"Ascii29", QString(29, 'x'), 8},
                    FontCase{"Umlauts28", QString(28, QChar(0xe4)), 10},
                    FontCase{"Umlauts29", QString(29, QChar(0xe4)), 8},
                    // 15 characters outside the basic plane: 30 UTF-16 units, still short.
                    FontCase{"Emoji15", QString::fromUtf8("\xF0\x9F\x93\xB6").repeated(15), 10},
                    FontCase{"Empty", QString(), 10}),
    [](const testing::TestParamInfo<FontCase>& test) { return std::string(test.param.name); });

enum class Action { Ok, Cancel, CloseImage, Escape };

struct ResultCase {
    const char* name;
    const char* mode;
    Action action;
    int result;
};

void PrintTo(const ResultCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageBoxResultTest : public testing::TestWithParam<ResultCase> {};

TEST_P(MessageBoxResultTest, AnswersOneForOkAndTwoOtherwise)
{
    TMessageBoxForm box(nullptr, BoxKind::Information, QString::fromLatin1(GetParam().mode));
    // -1 marks a result that the action left untouched.
    box.setResult(-1);
    switch (GetParam().action) {
    case Action::Ok: box.BtOK()->click(); break;
    case Action::Cancel: box.BtCancel()->click(); break;
    case Action::CloseImage: box.CloseImage()->click(); break;
    case Action::Escape: {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Escape is delivered straight to the box as a key press.
        QApplication::sendEvent(&box, &escape);
        break;
    }
    }
    EXPECT_EQ(box.result(), GetParam().result);
}

// The close image and Escape give 2 like Cancel. A box without buttons ignores Escape, and OK on a
// `NOMODAL` box leaves the result alone.
INSTANTIATE_TEST_SUITE_P(
    Answers, MessageBoxResultTest,
    testing::Values(ResultCase{"DoubleOk", MSG_BUTTON_DOUBLE, Action::Ok, 1},
                    ResultCase{"DoubleCancel", MSG_BUTTON_DOUBLE, Action::Cancel, 2},
                    ResultCase{"DoubleCloseImage", MSG_BUTTON_DOUBLE, Action::CloseImage, 2},
                    ResultCase{"DoubleEscape", MSG_BUTTON_DOUBLE, Action::Escape, 2},
                    ResultCase{"SingleOk", MSG_BUTTON_SINGLE, Action::Ok, 1},
                    ResultCase{"SingleCloseImage", MSG_BUTTON_SINGLE, Action::CloseImage, 2},
                    ResultCase{"NoButtonsIgnoresEscape", MSG_BUTTON_NO, Action::Escape, -1},
                    ResultCase{"NoModalLeavesTheResult", MSG_BUTTON_NOMODAL, Action::Ok, -1}),
    [](const testing::TestParamInfo<ResultCase>& test) { return std::string(test.param.name); });

TEST(MessageBoxTest, NoModalBoxAsksItsOwnerToReleaseIt)
{
    TMessageBoxForm box(nullptr, BoxKind::Information, MSG_BUTTON_NOMODAL);
    int released = 0;
    // Both OK and the close image emit `ReleaseRequested` instead of setting a result.
    QObject::connect(&box, &TMessageBoxForm::ReleaseRequested, [&released] { ++released; });
    box.BtOK()->click();
    box.CloseImage()->click();
    EXPECT_EQ(released, 2);
}

TEST(MessageBoxTest, NoneModalBoxClosesAndFreesItself)
{
    QPointer<TMessageBoxForm> box = new TMessageBoxForm(nullptr, BoxKind::Information, MSG_NONE_MODAL);
    box->show();
    box->BtOK()->click();
    // Running pending deferred deletes lets a `deleteLater` take effect, after which the
    // `QPointer` reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
}

TEST(MessageBoxTest, SharedFunctionsShowTheBoxThroughTheDialogService)
{
    NumberedTexts texts;
    ScriptedDialogService dialogs;
    // The error box gets caption 1185 and a single modal OK button; for the on-top variant only
    // the `onTop` flag is checked.
    ShowMessageBox(nullptr, "Saved.", BoxKind::Error);
    ShowMessageBoxOnTop(nullptr, "Low supply.", BoxKind::Information);

    ASSERT_EQ(dialogs.Shown().size(), 2u);
    const ShownDialog& first = dialogs.Shown()[0];
    EXPECT_EQ(first.dialogClass, "TMessageBoxForm");
    EXPECT_EQ(first.text, "Saved.");
    EXPECT_EQ(first.caption, NumberedTexts::Text(1185));
    EXPECT_EQ(first.kind, BoxKind::Error);
    EXPECT_EQ(first.mode, MSG_BUTTON_SINGLE);
    EXPECT_TRUE(first.modal);
    EXPECT_FALSE(first.onTop);
    EXPECT_TRUE(dialogs.Shown()[1].onTop);
}

struct AskCase {
    const char* name;
    int scriptedAnswer;
    bool pressCloseImage; // the user closes the box with its close image while it is shown
    int expected;
};

void PrintTo(const AskCase& c, std::ostream* out)
{
    *out << c.name;
}

class AskMessageBoxTest : public testing::TestWithParam<AskCase> {};

TEST_P(AskMessageBoxTest, ReturnsOkOrCancel)
{
    ScriptedDialogService dialogs;
    // The scripted answer becomes the box result. `AskMessageBox` turns anything but 1 into 2, so
    // 0 gives 2, and a close-image press during the show overrides a scripted 1.
    dialogs.AnswerNext(GetParam().scriptedAnswer);
    if (GetParam().pressCloseImage)
        dialogs.OnShow([](QDialog& box) { static_cast<TMessageBoxForm&>(box).CloseImage()->click(); });

    EXPECT_EQ(AskMessageBox(nullptr, "Quit?", BoxKind::Question), GetParam().expected);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].mode, MSG_BUTTON_DOUBLE);
    EXPECT_EQ(dialogs.Shown()[0].kind, BoxKind::Question);
}

INSTANTIATE_TEST_SUITE_P(Answers, AskMessageBoxTest,
                         testing::Values(AskCase{"Ok", 1, false, 1}, AskCase{"Cancel", 2, false, 2},
                                         AskCase{"ClosedAnotherWay", 0, false, 2},
                                         AskCase{"CloseImage", 1, true, 2}),
                         [](const testing::TestParamInfo<AskCase>& test) { return std::string(test.param.name); });

} // namespace
