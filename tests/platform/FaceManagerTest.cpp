/*
 * Checks FaceManager against a temporary skin folder that SetUp fills: subfolder skin1 holds PNG
 * files of distinct sizes and one text file named as a PNG. LoadSkin picks the set by number and
 * must succeed before lookups return images. Image then finds one picture by key without regard to
 * case. ImageList collects the numbered pictures of a prefix, ApplyImage puts a picture on a label
 * or button, and Release empties the loaded set.
 */
#include "platform/FaceManager.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A skin folder: skin1 with a few images named in the ways skins name them.
class FaceManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("skin1"));
        // The sizes differ so each lookup below can be told apart by the size it returns. A file's
        // key is its name without .png.
        saveImage("MAIN.CALLBUTTON.png", QSize(4, 3));
        saveImage("main.logo.png", QSize(2, 2));
        saveImage("LIST.0.png", QSize(1, 1));
        saveImage("LIST.1.png", QSize(2, 1));
        saveImage("LIST.3.png", QSize(3, 1)); // after a gap: not part of the list
        // This file has an image name but text content, so its key must give a null pixmap.
        QFile broken(skinFile("BROKEN.png"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not an image");
    }

    QString skinFile(const char* name) const { return m_root.filePath(QStringLiteral("skin1/") + name); }

    void saveImage(const char* name, QSize size)
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::red);
        ASSERT_TRUE(pixmap.save(skinFile(name), "PNG"));
    }

    QTemporaryDir m_root;
};

TEST_F(FaceManagerTest, LoadSkinAnswersWhetherTheSetExists)
{
    FaceManager faces(m_root.path());
    EXPECT_TRUE(faces.SetMode(1));
    EXPECT_TRUE(faces.LoadSkin(1));
    // No skin2 folder exists. The next line shows that the failed load leaves skin 1 loaded.
    EXPECT_FALSE(faces.LoadSkin(2));
    EXPECT_FALSE(faces.Image("MAIN.CALLBUTTON").isNull()) << "a failed load keeps the loaded skin";
    EXPECT_FALSE(FaceManager(m_root.filePath("absent")).LoadSkin(1));
}

TEST_F(FaceManagerTest, ImagesAreFoundByKeyWithoutRegardToCase)
{
    FaceManager faces(m_root.path());
    ASSERT_TRUE(faces.LoadSkin(1));
    struct Row {
        const char* key;
        QSize size; // invalid: no image
    };
    // Key case is ignored. "MAIN" is only a prefix of file names and matches nothing, and the
    // empty key gives a null pixmap.
    for (const Row& r : {Row{"MAIN.CALLBUTTON", {4, 3}}, Row{"main.CallButton", {4, 3}}, Row{"MAIN.LOGO", {2, 2}},
                         Row{"MAIN", {}}, Row{"BROKEN", {}}, Row{"", {}}}) {
        const QPixmap image = faces.Image(r.key);
        EXPECT_EQ(image.isNull() ? QSize() : image.size(), r.size) << r.key;
    }
}

TEST_F(FaceManagerTest, ImageListStopsAtTheFirstMissingIndex)
{
    FaceManager faces(m_root.path());
    ASSERT_TRUE(faces.LoadSkin(1));
    // list.0 and list.1 are found. list.3 is never reached because index 2 is missing. The
    // lowercase prefix still matches the uppercase files.
    const QList<QPixmap> list = faces.ImageList("list");
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].size(), QSize(1, 1));
    EXPECT_EQ(list[1].size(), QSize(2, 1));
    // A key with no numbered files gives an empty list, even though the key itself names an image.
    EXPECT_TRUE(faces.ImageList("MAIN.CALLBUTTON").isEmpty());
}

TEST_F(FaceManagerTest, ApplyImageSkinsKnownKeysAndLeavesOthersAlone)
{
    FaceManager faces(m_root.path());
    ASSERT_TRUE(faces.LoadSkin(1));

    QLabel label(QStringLiteral("own text"));
    // A failed apply must leave the label's own text in place.
    EXPECT_FALSE(faces.ApplyImage(&label, "MAIN.NOSUCH"));
    EXPECT_EQ(label.text(), QStringLiteral("own text"));
    EXPECT_TRUE(faces.ApplyImage(&label, "main.logo"));
    EXPECT_EQ(label.pixmap().size(), QSize(2, 2));

    QPushButton button;
    EXPECT_TRUE(faces.ApplyImage(&button, "MAIN.CALLBUTTON"));
    EXPECT_FALSE(button.icon().isNull());
    // The icon size follows the image's own size of 4 by 3.
    EXPECT_EQ(button.iconSize(), QSize(4, 3));

    EXPECT_FALSE(faces.ApplyImage(nullptr, "MAIN.LOGO"));
}

TEST_F(FaceManagerTest, ReleaseDropsTheImages)
{
    FaceManager faces(m_root.path());
    ASSERT_TRUE(faces.LoadSkin(1));
    faces.Release();
    EXPECT_TRUE(faces.Image("MAIN.LOGO").isNull());
}

} // namespace
