// The option dialog of the call buttons: its layout for the entries it holds and what it reports.
#include "voice/Ui_callhangupmsg.h"

#include "Shots.h"
#include "controls/TImButton.h"
#include "controls/TImImage.h"

#include <gtest/gtest.h>

namespace {

// Three entries give the sizes shown; closing, Cancel and a close from outside all leave
// ChosenIndex at -1, and only an entry click yields its index.
TEST(OptionDialogTest, EntriesStackAboveCancelAndOnlyAClickedEntryIsAChoice)
{
    TCallHangupMsgDfm dialog(nullptr, {QStringLiteral("Reject the waiting call"), QStringLiteral("End the active call"),
                                       QStringLiteral("End all calls")});
    test_support::SaveShotIfAsked(dialog, QStringLiteral("call-options"));
    EXPECT_EQ(dialog.CancelButton->y(), 126);
    EXPECT_EQ(dialog.height(), 188);
    EXPECT_EQ(dialog.width(), 270);
    // Entries start at y 15 and each lies 37 pixels below the one before, so Entry(1) sits at 52.
    EXPECT_EQ(dialog.Entry(1)->y(), 15 + 37);

    dialog.ImImage_Close->click();
    EXPECT_EQ(dialog.ChosenIndex(), -1);
    dialog.CancelButton->click();
    EXPECT_EQ(dialog.ChosenIndex(), -1);
    dialog.Entry(2)->click();
    EXPECT_EQ(dialog.ChosenIndex(), 2);
    // A close from outside resets the choice already made to -1.
    dialog.CloseFromOutside();
    EXPECT_EQ(dialog.ChosenIndex(), -1);
}

} // namespace
