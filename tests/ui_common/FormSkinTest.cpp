/*
 * Checks which parts of the message box take skin images. `WriteMessageBoxSkin` writes 8x8 PNGs
 * named after the box's skin keys into `skin2`. Each test then builds a box either with a loaded
 * `FaceManager` installed globally or with only the application folder set. It reads `HasSkin`
 * from the background panel, OK, Cancel, caption image and close image. The global setting is
 * reset right after construction because the box takes its skin while being built.
 */
#include "controls/TImButton.h"
#include "controls/TImImage.h"
#include "controls/TImPanel.h"
#include "platform/FaceManager.h"
#include "platform/core/AppDirectory.h"
#include "ui_common/Ui_messagebox.h"

#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A skin set 2 under <root>/resource/image holding every key the message box knows.
void WriteMessageBoxSkin(const QString& root)
{
    const QString folder = root + "/resource/image/skin2";
    QDir().mkpath(folder);
    QPixmap image(8, 8);
    image.fill(Qt::darkCyan);
    // Every key name is used exactly as the box looks it up.
    for (const char* key : {"MESSAGEBOX.BGIMAGE", "MESSAGEBOX.BTOK", "MESSAGEBOX.BTCANCEL", "MESSAGEBOX.CAPTIONIMAGE",
                            "MESSAGEBOX,IMIMAGE_CLOSE"})
        ASSERT_TRUE(image.save(folder + "/" + key + ".png"));
}

struct Skinned {
    bool background, ok, cancel, caption, close;
    bool operator==(const Skinned&) const = default;
};

Skinned SkinnedParts(const TMessageBoxForm& box)
{
    // The background panel has no accessor, so it is found by its object name "BgImage".
    return {box.findChild<controls::TImPanel*>("BgImage")->HasSkin(), box.BtOK()->HasSkin(),
            box.BtCancel()->HasSkin(), box.CaptionImage()->HasSkin(), box.CloseImage()->HasSkin()};
}

TEST(FormSkinTest, StartupManagerSkinsTheBoxButNotItsBackground)
{
    QTemporaryDir root;
    WriteMessageBoxSkin(root.path());
    FaceManager startup(root.path() + "/resource/image");
    ASSERT_TRUE(startup.LoadSkin(2));
    setFaceManager(&startup);
    const TMessageBoxForm box(nullptr, BoxKind::Information, MSG_BUTTON_DOUBLE);
    setFaceManager(nullptr);
    // Through the startup manager the background stays unskinned while the other four parts take
    // images.
    EXPECT_EQ(SkinnedParts(box), (Skinned{false, true, true, true, true}));
}

TEST(FormSkinTest, WithoutStartupManagerTheBoxLoadsSkinSetTwoItself)
{
    QTemporaryDir root;
    WriteMessageBoxSkin(root.path());
    platform::setAppDir(root.path().toStdString());
    const TMessageBoxForm box(nullptr, BoxKind::Information, MSG_BUTTON_DOUBLE);
    platform::setAppDir({});
    // With only the application folder set, the box loads set 2 from `<folder>/resource/image` and
    // all five parts are skinned.
    EXPECT_EQ(SkinnedParts(box), (Skinned{true, true, true, true, true}));
}

TEST(FormSkinTest, MissingSkinLeavesTheDrawnLook)
{
    QTemporaryDir root;
    platform::setAppDir(root.path().toStdString());
    const TMessageBoxForm box(nullptr, BoxKind::Information, MSG_BUTTON_DOUBLE);
    platform::setAppDir({});
    // With no image files nothing is skinned, and the box keeps its drawn look.
    EXPECT_EQ(SkinnedParts(box), (Skinned{false, false, false, false, false}));
}

} // namespace
