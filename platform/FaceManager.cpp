/*
 * Keeps the PNG files of one skin folder by trimmed, upper-case key and reads each image only when
 * it is first asked for, caching it in a mutable map so const lookups can fill it. LoadSkin swaps
 * in a new file map and empties the cache, and Image, ImageList and ApplyImage all go through that
 * cache; a process-wide atomic pointer makes one manager reachable.
 */
#include "platform/FaceManager.h"

#include "platform/core/AppDirectory.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPalette>

#include <atomic>

namespace {

// Read and written atomically so faceManager and setFaceManager need no lock; the pointer never
// owns the manager.
std::atomic<FaceManager*> currentFaceManager{nullptr};

QString normalisedKey(const QString& key)
{
    return key.trimmed().toUpper();
}

} // namespace

FaceManager::FaceManager(QString imageRoot)
    : m_imageRoot(imageRoot.isEmpty() ? QString::fromStdString(platform::appFile("resource/image").string())
                                      : std::move(imageRoot))
{
}

bool FaceManager::SetMode(int mode)
{
    m_mode = mode;
    return true;
}

bool FaceManager::LoadSkin(int n)
{
    const QDir folder(QDir(m_imageRoot).filePath(QStringLiteral("skin%1").arg(n)));
    if (!folder.exists() || !folder.isReadable())
        return false;
    QHash<QString, QString> files;
    // chopped(4) drops the ".png", so "Main.CallButton.png" gives the key "MAIN.CALLBUTTON"; a
    // later name that differs only in case replaces the earlier one.
    for (const QString& file : folder.entryList({QStringLiteral("*.png")}, QDir::Files | QDir::Readable, QDir::Name))
        files.insert(normalisedKey(file.chopped(4)), folder.filePath(file));
    // The old map is replaced only once the folder was read, and the cache is cleared so the
    // previous skin's images are not served under the new keys.
    m_files = std::move(files);
    m_images.clear();
    return true;
}

QPixmap FaceManager::Image(const QString& key) const
{
    const QString normalised = normalisedKey(key);
    if (const auto read = m_images.constFind(normalised); read != m_images.constEnd())
        return *read;
    const auto file = m_files.constFind(normalised);
    if (file == m_files.constEnd())
        return {};
    // A file that is not a readable image gives a null image: its key keeps the control's look.
    QPixmap pixmap;
    pixmap.load(*file);
    m_images.insert(normalised, pixmap);
    return pixmap;
}

QList<QPixmap> FaceManager::ImageList(const QString& key) const
{
    QList<QPixmap> list;
    const QString base = normalisedKey(key);
    // Stops at the first missing or unreadable index, so a gap ends the list: with only KEY.0 and
    // KEY.2 present, just KEY.0 is returned.
    for (int index = 0;; ++index) {
        const QPixmap image = Image(base + QLatin1Char('.') + QString::number(index));
        if (image.isNull())
            return list;
        list.append(image);
    }
}

bool FaceManager::ApplyImage(QWidget* control, const QString& key) const
{
    if (!control)
        return false;
    const QPixmap image = Image(key);
    if (image.isNull())
        return false;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setPixmap(image);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setIcon(QIcon(image));
        button->setIconSize(image.size());
    } else {
        QPalette palette = control->palette();
        palette.setBrush(control->backgroundRole(), QBrush(image));
        control->setPalette(palette);
        control->setAutoFillBackground(true);
    }
    return true;
}

void FaceManager::Release()
{
    m_files.clear();
    m_images.clear();
}

FaceManager* faceManager()
{
    return currentFaceManager.load();
}

void setFaceManager(FaceManager* manager)
{
    currentFaceManager.store(manager);
}
