// The default skin drawn at build time, and the skin's images outliving the skin manager.
#include "MainTestSupport.h"

#include "app/Ui_mainfrm.h"
#include "app/Ui_startfrm.h"
#include "app/tray/TrayImages.h"
#include "controls/TImPanel.h"
#include "platform/FaceManager.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Skin 2 from the shipped resource folder must give each tray list the count the tray code
// indexes, and the fixed counts for the signal and power lists.
TEST(DefaultSkinTest, ShippedSkinHasEveryListAndTheSplashPicture)
{
    FaceManager skin(QStringLiteral(MODEMDESK_APP_DIR "/resource/image"));
    ASSERT_TRUE(skin.LoadSkin(2));
    const struct {
        const char* key;
        int count;
    } lists[] = {
        {"MAIN.TRAYIMAGES", ImageCount(ImageList::Main)},
        {"MAIN.TRAYSMS", ImageCount(ImageList::NewSms)},
        {"MAIN.TRAYCALL", ImageCount(ImageList::IncomingCall)},
        {"MAIN.TRAYINTERNET", ImageCount(ImageList::Internet)},
        {"MAIN.SIGNAL", 6},
        {"MAIN.POWER", 5},
    };
    for (const auto& list : lists)
        EXPECT_EQ(skin.ImageList(QLatin1String(list.key)).size(), list.count) << list.key;

    // The manager is set only while the splash is built, so passing checks show the form took its
    // images at construction.
    setFaceManager(&skin);
    TStartForm splash;
    setFaceManager(nullptr);
    EXPECT_TRUE(splash.Image_Background()->HasSkin());
    EXPECT_FALSE(splash.Label_ProductName()->isHidden());
    EXPECT_FALSE(splash.Label_Progress()->isHidden());
}

TEST(DefaultSkinTest, StatusAndTrayImagesKeepTheSkinAfterTheSkinManagerIsGone)
{
    // Builds a throwaway skin2 folder holding only the main tray list, each image plain red.
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("skin2"));
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    for (int i = 0; i < ImageCount(ImageList::Main); ++i)
        ASSERT_TRUE(red.save(root.filePath(QStringLiteral("skin2/MAIN.TRAYIMAGES.%1.png").arg(i))));
    FaceManager skin(root.path());
    ASSERT_TRUE(skin.LoadSkin(2));

    SimulatedEngine engine("ready");
    setFaceManager(&skin);
    auto mainform = std::make_unique<TMainform>();
    // Releasing the skin and clearing the manager before Drain means the tray images must survive
    // on copies of their own.
    skin.Release();
    setFaceManager(nullptr);
    Drain();

    // Pixel (8,8) lies outside the 8x8 source, so the 16-pixel image was enlarged and must still
    // be red.
    EXPECT_EQ(QColor(trayimages::ListImage(ImageList::Main, 1, 16).toImage().pixel(8, 8)), QColor(Qt::red));
    mainform.reset();
    Drain();
    // Clears the tray images' skin so later tests start without it.
    trayimages::UseSkin(nullptr);
}

} // namespace
