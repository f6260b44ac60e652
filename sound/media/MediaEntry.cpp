// The entry of the media module: what the program asks Qt Multimedia for.
#include "sound/MediaModule.h"
#include "sound/media/QtSoundOutput.h"

#include <QMediaFormat>
#include <QMimeType>

namespace {

// The caller owns the returned output, and each call builds a separate one.
SoundOutput* CreateOutput()
{
    return new QtSoundOutput;
}

// Builds file-dialog patterns from what the Qt Multimedia backend can decode. Only formats whose
// MIME type starts with "audio/" count, and a suffix shared by two formats is listed once.
QStringList DecodableAudioPatterns()
{
    QStringList patterns;
    QMediaFormat probe;
    for (const QMediaFormat::FileFormat format : probe.supportedFileFormats(QMediaFormat::Decode)) {
        const QMediaFormat media(format);
        if (!media.mimeType().name().startsWith(QLatin1String("audio/")))
            continue;
        for (const QString& suffix : media.mimeType().suffixes()) {
            const QString pattern = QStringLiteral("*.") + suffix;
            if (!patterns.contains(pattern))
                patterns.append(pattern);
        }
    }
    return patterns;
}

const MediaModuleApi kApi{CreateOutput, DecodableAudioPatterns};

} // namespace

// The C linkage keeps the exported name unmangled so it can be found in the loaded library; the
// returned table is static and lives as long as the module.
extern "C" Q_DECL_EXPORT const MediaModuleApi* modemdesk_media_module()
{
    return &kApi;
}
