// Writes the default skin (set 2) as PNG files into the folder given on the command line: the
// tray image lists, the signal and supply images of the status bar, and the splash background.
// The images are the program's drawn ones, so the skin path runs with the same look; a skin
// designer replaces the files.

#include "app/tray/TrayImages.h"
#include "controls/Glyph.h"
#include "controls/Theme.h"

#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>

namespace {

// Tray and status images are stored at the largest size they are shown.
constexpr int kImageSize = 64;

bool Save(const QDir& folder, const QString& name, const QPixmap& image)
{
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (image.save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

QPixmap SplashBackground()
{
    QPixmap pixmap(384, 240);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 384, 240);
    fill.setColorAt(0, controls::theme::titleBar);
    fill.setColorAt(1, controls::theme::accent);
    p.fillRect(pixmap.rect(), fill);
    controls::DrawGlyph(p, controls::Glyph::Logo, QRectF(300, 24, 60, 60), controls::theme::titleText);
    return pixmap;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_skin_images FOLDER\n");
        return 2;
    }
    // Drawing needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    bool ok = true;
    const struct {
        const char* key;
        ImageList list;
    } lists[] = {
        {"MAIN.TRAYIMAGES", ImageList::Main},
        {"MAIN.TRAYSMS", ImageList::NewSms},
        {"MAIN.TRAYCALL", ImageList::IncomingCall},
        {"MAIN.TRAYINTERNET", ImageList::Internet},
    };
    for (const auto& entry : lists) {
        for (int i = 0; i < ImageCount(entry.list); ++i)
            ok &= Save(folder, QStringLiteral("%1.%2").arg(QLatin1String(entry.key)).arg(i),
                       trayimages::ListImage(entry.list, i, kImageSize));
    }
    for (int level = 0; level <= 5; ++level)
        ok &= Save(folder, QStringLiteral("MAIN.SIGNAL.%1").arg(level), trayimages::SignalImage(level, kImageSize));
    for (int index = 0; index <= 4; ++index)
        ok &= Save(folder, QStringLiteral("MAIN.POWER.%1").arg(index), trayimages::SupplyImage(index, kImageSize));
    ok &= Save(folder, QStringLiteral("START.IMAGE_BACKGROUND"), SplashBackground());
    return ok ? 0 : 1;
}
