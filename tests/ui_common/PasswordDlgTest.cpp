/*
 * Drives TPasswordDlg through its entry filter, its OK checks, its cancel paths and its layout in
 * each mode, using tables of cases. The fixture installs numbered texts, so a message box reading
 * "#1027" maps back to message 1027. Its scripted dialog service records boxes without blocking.
 * Answers the dialog posts to the main window's handle stay queued until deliverPosted() flushes
 * them into the MessageRecorder and reads back each message and wParam.
 */
#include "MessageRecorder.h"

#include "ui_common/Ui_passwd.h"

#include "NumberedTexts.h"

#include "controls/TImButton.h"
#include "controls/TImImage.h"
#include "platform/MessageIds.h"
#include "ui_common/EmergencyNumbers.h"
#include "ui_common/ScriptedDialogService.h"
#include "ui_common/TResStringManager.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <vector>

namespace {

// Only the message and wParam are compared; the defaulted == checks both fields.
struct Posted {
    UINT msg;
    WPARAM wParam;
    friend bool operator==(const Posted&, const Posted&) = default;
};

// The card's list as the call manager keeps it: 16 slots, the unused ones empty.
class FixedEmergencyNumbers final : public EmergencyNumbers {
public:
    // Two slots are filled and the other 14 are empty QStrings, so find() on an empty text matches
    // an unused slot. The NothingTypedAnywhere cancel case relies on the dialog not taking that
    // match as an emergency number.
    std::array<QString, 16> numbers{QStringLiteral("112"), QStringLiteral("911")};
    // This is what TypedNumber() reports. Each cancel case sets it before the dialog is built.
    QString typed;

    bool IsEmergencyNumber(const QString& number) const override
    {
        return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
    }
    QString TypedNumber() const override { return typed; }
};

class PasswordDlgTest : public testing::Test {
protected:
    // The numbers of the message boxes shown so far, in order.
    std::vector<int> shownMessages() const
    {
        // mid(1) drops the leading '#' that NumberedTexts writes, so "#1100" becomes 1100. A text
        // from outside the table would read as 0.
        std::vector<int> numbers;
        for (const ShownDialog& box : m_dialogs.Shown())
            numbers.push_back(box.text.mid(1).toInt());
        return numbers;
    }

    std::vector<Posted> deliverPosted()
    {
        // The queue is flushed first so that messages the dialog posted have reached
        // m_mainWindow.received before it is read.
        MessageRecorder::deliverPosted();
        std::vector<Posted> posted;
        for (const MessageRecorder::Received& message : m_mainWindow.received)
            posted.push_back({message.msg, message.wParam});
        return posted;
    }

    // Test-body locals are destroyed before the fixture's members. The numbered texts and the
    // dialog service are therefore in place for the whole life of every dialog a test builds.
    NumberedTexts m_texts;
    ScriptedDialogService m_dialogs;
    MessageRecorder m_mainWindow;
    // This is the parent of each dialog. CancelTest disables it to check that closing the dialog
    // enables it again.
    QWidget m_owner;
    FixedEmergencyNumbers m_emergency;
};

struct FilterCase {
    const char* name;
    std::vector<QString> typed; // the entry's text after each keystroke or paste, in order
    QString expected;
};

void PrintTo(const FilterCase& c, std::ostream* out)
{
    *out << c.name;
}

class EntryFilterTest : public PasswordDlgTest, public testing::WithParamInterface<FilterCase> {};

TEST_P(EntryFilterTest, KeepsOnlyTextsThatReadAsNumbers)
{
    // Both entries are expected to share the filter, so each case runs against each line edit
    // through a member-function pointer. A fresh dialog per entry keeps earlier text from carrying
    // over.
    for (QLineEdit* (TPasswordDlg::*entry)() const : {&TPasswordDlg::Edit_Password1, &TPasswordDlg::Edit_Password2}) {
        TPasswordDlg dlg(&m_owner, TPasswordDlg::kModeNewPin);
        QLineEdit* edit = (dlg.*entry)();
        for (const QString& text : GetParam().typed) {
            // The caret sits where the user typed, not at the end.
            edit->setText(text);
            edit->setCursorPosition(0);
        }
        edit->setText(GetParam().typed.back());
        EXPECT_EQ(edit->text(), GetParam().expected);
        // When the filter changed the text, the caret must end up after the kept text rather than
        // staying at 0.
        if (edit->text() != GetParam().typed.back()) {
            EXPECT_EQ(edit->cursorPosition(), edit->text().size());
        }
    }
}

// Each case falls back to the last accepted text when the new one is refused. For example, "12"
// then "12a" leaves "12", and in EmptiedThenLetter the accepted "" survives the "x". Leading
// blanks and hex forms with "$" or "0x" and a sign are kept. A trailing blank, a lone sign, a
// prefix without digits, a hex digit without a prefix and digits from another script are refused.
INSTANTIATE_TEST_SUITE_P(
    TypedTexts, EntryFilterTest,
    testing::Values(FilterCase{"Digits", {"1", "12", "123"}, "123"},
                    FilterCase{"LetterAtEnd", {"12", "12a"}, "12"},
                    FilterCase{"LetterInside", {"12", "1a2"}, "12"},
                    FilterCase{"LeadingBlanks", {"  12"}, "  12"},
                    FilterCase{"TrailingBlank", {"12", "12 "}, "12"},
                    FilterCase{"BlanksOnly", {"  "}, ""},
                    FilterCase{"Signs", {"-12", "+12"}, "+12"},
                    FilterCase{"LoneSign", {"7", "-"}, "7"},
                    FilterCase{"BlankAfterSign", {"- 1"}, ""},
                    FilterCase{"DollarHex", {"$1fA"}, "$1fA"},
                    FilterCase{"ZeroXHex", {"0x1F"}, "0x1F"},
                    FilterCase{"SignedHex", {"-$10"}, "-$10"},
                    FilterCase{"PrefixWithoutDigits", {"1", "0x"}, "1"},
                    FilterCase{"HexDigitWithoutPrefix", {"1", "1F"}, "1"},
                    FilterCase{"LargestEightDigits", {"99999999"}, "99999999"},
                    FilterCase{"OtherScriptDigits", {"4", QStringLiteral("\u0661\u0662")}, "4"},
                    FilterCase{"EmptiedThenLetter", {"12", "", "x"}, ""}),
    [](const auto& test) { return std::string(test.param.name); });

struct OkCase {
    const char* name;
    int mode;
    QString entry;
    // This is the number of the single error box expected, or unset when the code is accepted.
    std::optional<int> refusal;
    // This is the one message expected to be posted, or unset when nothing may be posted.
    std::optional<Posted> answer;
};

void PrintTo(const OkCase& c, std::ostream* out)
{
    *out << c.name;
}

class OkTest : public PasswordDlgTest, public testing::WithParamInterface<OkCase> {};

// A refused code must leave the dialog open with result 0 and exactly one error box. An accepted
// code closes it with kResultOk.
TEST_P(OkTest, AcceptsCodesOfFourToEightCharacters)
{
    const OkCase& c = GetParam();
    TPasswordDlg dlg(&m_owner, c.mode, m_mainWindow.handle());
    dlg.show();
    dlg.Edit_Password1()->setText(c.entry);
    dlg.BtOK()->click();

    if (c.refusal) {
        EXPECT_EQ(shownMessages(), std::vector<int>{*c.refusal});
        EXPECT_EQ(m_dialogs.Shown().front().kind, BoxKind::Error);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), 0);
    } else {
        EXPECT_TRUE(shownMessages().empty());
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), TPasswordDlg::kResultOk);
    }
    // An unset answer expects an empty list, so any posted message fails the case.
    const std::vector<Posted> expected = c.answer ? std::vector<Posted>{*c.answer} : std::vector<Posted>{};
    EXPECT_EQ(deliverPosted(), expected);
}

// In modes 1, 4 and 8 an empty entry gives 1027 and a short one gives 1100. In modes 2 and 5 they
// give 1028 and 1101. Only modes 4 and 5 post on acceptance: WM_PIN_RESULT with 100 and
// WM_PUK_RESULT with 104. "0000" passes, so zeros count toward the length.
INSTANTIATE_TEST_SUITE_P(
    Modes, OkTest,
    testing::Values(OkCase{"PinEmpty", 1, "", 1027, {}},
                    OkCase{"PinShort", 1, "123", 1100, {}},
                    OkCase{"PinAccepted", 1, "1234", {}, {}},
                    OkCase{"PukEmpty", 2, "", 1028, {}},
                    OkCase{"PukShort", 2, "1", 1101, {}},
                    OkCase{"PukAccepted", 2, "12345678", {}, {}},
                    OkCase{"StartupPinEmpty", 4, "", 1027, {}},
                    OkCase{"StartupPinShort", 4, "12", 1100, {}},
                    OkCase{"StartupPinAccepted", 4, "1234", {}, Posted{WM_PIN_RESULT, 100}},
                    OkCase{"StartupPukEmpty", 5, "", 1028, {}},
                    OkCase{"StartupPukShort", 5, "123", 1101, {}},
                    OkCase{"StartupPukAccepted", 5, "87654321", {}, Posted{WM_PUK_RESULT, 104}},
                    OkCase{"ConfirmPinShort", 8, "123", 1100, {}},
                    OkCase{"ConfirmPinAccepted", 8, "0000", {}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

struct NewPinCase {
    const char* name;
    QString first;
    QString second;
    std::vector<int> refusals;
};

void PrintTo(const NewPinCase& c, std::ostream* out)
{
    *out << c.name;
}

class NewPinTest : public PasswordDlgTest, public testing::WithParamInterface<NewPinCase> {};

// Each failing check adds its own box in a fixed order. "12" against "1234" shows 1100 then 1029.
// A single empty entry gives 1027 and 1029 but no 1100. Two equal empty entries give only 1027.
TEST_P(NewPinTest, RunsEveryCheckBeforeRefusing)
{
    const NewPinCase& c = GetParam();
    TPasswordDlg dlg(&m_owner, TPasswordDlg::kModeNewPin, m_mainWindow.handle());
    dlg.show();
    dlg.Edit_Password1()->setText(c.first);
    dlg.Edit_Password2()->setText(c.second);
    dlg.BtOK()->click();

    EXPECT_EQ(shownMessages(), c.refusals);
    EXPECT_EQ(dlg.isVisible(), !c.refusals.empty());
    EXPECT_EQ(dlg.result(), c.refusals.empty() ? TPasswordDlg::kResultOk : 0);
    // This mode posts nothing, even when the PIN is accepted.
    EXPECT_TRUE(deliverPosted().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, NewPinTest,
    testing::Values(NewPinCase{"OneEmpty", "", "1234", {1027, 1029}},
                    NewPinCase{"BothEmpty", "", "", {1027}},
                    NewPinCase{"BothShort", "12", "12", {1100}},
                    NewPinCase{"OneShortAndDifferent", "12", "1234", {1100, 1029}},
                    NewPinCase{"Different", "1234", "5678", {1029}},
                    NewPinCase{"Equal", "12345", "12345", {}}),
    [](const auto& test) { return std::string(test.param.name); });

enum class CancelBy { Button, CloseImage, EscapeKey };

struct CancelCase {
    const char* name;
    int mode;
    CancelBy by;
    QString entry;
    QString typedInCallManager;
    std::optional<Posted> answer;
    int result;
};

void PrintTo(const CancelCase& c, std::ostream* out)
{
    *out << c.name;
}

class CancelTest : public PasswordDlgTest, public testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, AnswersUnlessAnEmergencyNumberWasEntered)
{
    const CancelCase& c = GetParam();
    m_emergency.typed = c.typedInCallManager;
    // The owner is disabled before the dialog exists. The check after closing shows that each of
    // the three ways of cancelling enables it again.
    m_owner.setEnabled(false);
    TPasswordDlg dlg(&m_owner, c.mode, m_mainWindow.handle(), &m_emergency);
    dlg.show();
    dlg.Edit_Password1()->setText(c.entry);
    switch (c.by) {
    case CancelBy::Button:
        dlg.BtCancel()->click();
        break;
    case CancelBy::CloseImage:
        dlg.ImImage_Close()->click();
        break;
    case CancelBy::EscapeKey: {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&dlg, &escape);
        break;
    }
    }

    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), c.result);
    EXPECT_TRUE(m_owner.isEnabled());
    const std::vector<Posted> expected = c.answer ? std::vector<Posted>{*c.answer} : std::vector<Posted>{};
    EXPECT_EQ(deliverPosted(), expected);
}

// Modes 4 and 5 post 102 or 106 and return 0. If the entry or the call manager's typed number is
// in the list, nothing is posted and the result is 2. Modes 1 and 3 post nothing and return 2
// whatever was entered.
INSTANTIATE_TEST_SUITE_P(
    Ways, CancelTest,
    testing::Values(CancelCase{"StartupPin", 4, CancelBy::Button, "12", "", Posted{WM_PIN_RESULT, 102}, 0},
                    CancelCase{"StartupPuk", 5, CancelBy::Button, "", "", Posted{WM_PUK_RESULT, 106}, 0},
                    CancelCase{"CloseImage", 4, CancelBy::CloseImage, "", "", Posted{WM_PIN_RESULT, 102}, 0},
                    CancelCase{"EscapeKey", 5, CancelBy::EscapeKey, "", "", Posted{WM_PUK_RESULT, 106}, 0},
                    CancelCase{"EmergencyInEntry", 4, CancelBy::Button, "112", "", {}, 2},
                    CancelCase{"EmergencyInCallManager", 5, CancelBy::CloseImage, "", "911", {}, 2},
                    // Empty texts match the list's unused slots; they are no emergency number.
                    CancelCase{"NothingTypedAnywhere", 4, CancelBy::Button, "", "", Posted{WM_PIN_RESULT, 102}, 0},
                    CancelCase{"ModalMode", 1, CancelBy::Button, "1234", "", {}, 2},
                    CancelCase{"NewPinMode", 3, CancelBy::CloseImage, "", "", {}, 2}),
    [](const auto& test) { return std::string(test.param.name); });

struct ModeLookCase {
    int mode;
    QString title;
    QString prompt; // empty: the caller's prompt stays
    QString okCaption;
    bool secondEntry;
};

void PrintTo(const ModeLookCase& c, std::ostream* out)
{
    *out << "mode " << c.mode;
}

class ModeLookTest : public PasswordDlgTest, public testing::WithParamInterface<ModeLookCase> {};

// Only visible controls are collected. Each one must lie inside the kWidth by kHeight box, and no
// two may overlap, so a hidden second entry is never judged.
TEST_P(ModeLookTest, ShowsTheModesTextsAndFitsItsControlsInTheBox)
{
    const ModeLookCase& c = GetParam();
    TPasswordDlg dlg(&m_owner, c.mode);
    // The prompt is set before show(). Modes 1 and 8 keep "caller", while the other modes replace
    // it with their own text.
    dlg.SetPrompt(QStringLiteral("caller"));
    dlg.show();

    EXPECT_EQ(dlg.LblTitle()->text(), c.title);
    EXPECT_EQ(dlg.LblPassword1Caption()->text(), c.prompt.isEmpty() ? QStringLiteral("caller") : c.prompt);
    EXPECT_EQ(dlg.BtOK()->text(), c.okCaption);
    EXPECT_EQ(dlg.BtCancel()->text(), QStringLiteral("#1183"));
    EXPECT_EQ(dlg.Edit_Password2()->isVisible(), c.secondEntry);
    EXPECT_FALSE(dlg.LblRetries()->isVisible());

    std::vector<QWidget*> shown;
    for (QWidget* w : std::initializer_list<QWidget*>{dlg.LblPassword1Caption(), dlg.Edit_Password1(),
                                                     dlg.LblPassword2Caption(), dlg.Edit_Password2(), dlg.BtOK(),
                                                     dlg.BtCancel()}) {
        if (w->isVisible())
            shown.push_back(w);
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(QRect(0, 0, TPasswordDlg::kWidth, TPasswordDlg::kHeight).contains(shown[i]->geometry()))
            << shown[i]->objectName().toStdString();
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " / " << shown[j]->objectName().toStdString();
    }
    EXPECT_LT(dlg.Edit_Password1()->geometry().top(), dlg.BtOK()->geometry().top());
}

// Mode 4 alone uses title 1184, mode 8 alone captions OK with text 22, and only mode 3 shows the
// second entry.
INSTANTIATE_TEST_SUITE_P(Modes, ModeLookTest,
                         testing::Values(ModeLookCase{1, "#1185", "", "#6", false},
                                         ModeLookCase{2, "#1185", "#1040", "#6", false},
                                         ModeLookCase{3, "#1185", "#1035", "#6", true},
                                         ModeLookCase{4, "#1184", "#1038", "#6", false},
                                         ModeLookCase{5, "#1185", "#1040", "#6", false},
                                         ModeLookCase{8, "#1185", "", "#22", false}),
                         [](const auto& test) { return "Mode" + std::to_string(test.param.mode); });

} // namespace
