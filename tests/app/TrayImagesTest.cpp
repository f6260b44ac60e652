/*
 * Checks that a skin overrides a tray signal image only for the levels it supplies. A temporary
 * skin folder holds a red PNG for level 0 alone, and the skin is released right after it is handed
 * over. The test then compares pixels before and after UseSkin(nullptr).
 */
#include "app/tray/TrayImages.h"
#include "platform/FaceManager.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(TrayImagesTest, SkinImageReplacesTheDrawnOneOnlyWhereTheSkinHasIt)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("skin2"));
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(root.filePath("skin2/MAIN.SIGNAL.0.png")));
    FaceManager skin(root.path());
    ASSERT_TRUE(skin.LoadSkin(2));
    trayimages::UseSkin(&skin);
    // The skin manager goes once the windows are made; the images stay.
    skin.Release();

    const QImage skinned = trayimages::SignalImage(0, 16).toImage();
    const QImage drawn = trayimages::SignalImage(1, 16).toImage();

    // The 8x8 file comes back as a 16x16 image, so the skin image is scaled to the size asked for.
    EXPECT_EQ(skinned.size(), QSize(16, 16));
    EXPECT_EQ(QColor(skinned.pixel(8, 8)), QColor(Qt::red));
    EXPECT_NE(QColor(drawn.pixel(8, 8)), QColor(Qt::red));
    // Without the skin, level 0 is drawn again.
    trayimages::UseSkin(nullptr);
    EXPECT_NE(QColor(trayimages::SignalImage(0, 16).toImage().pixel(8, 8)), QColor(Qt::red));
}

} // namespace
