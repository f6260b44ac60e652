/*
 * Loads the optional media module on first need and wraps its player, so callers get a SoundOutput
 * whether or not the module loads. MediaModule keeps the load result in a function-local static:
 * the path search runs once per process, and a failed load is not retried. MediaSoundOutput makes
 * the module's player on the first Open and keeps the end handler, so a player made later still
 * receives it.
 */
#include "sound/MediaModule.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

namespace {

// The paths are tried in order: beside the executable, then ../lib/modemdesk next to it, then the
// build's path. The first existing file that has the entry wins.
QStringList ModuleCandidates()
{
    const QString name = QStringLiteral(MODEMDESK_MEDIA_MODULE_NAME);
    const QString programDir = QCoreApplication::applicationDirPath();
    return {programDir + QLatin1Char('/') + name, programDir + QStringLiteral("/../lib/modemdesk/") + name,
            QStringLiteral(MODEMDESK_MEDIA_MODULE_BUILT)};
}

const MediaModuleApi* LoadModule()
{
    for (const QString& path : ModuleCandidates()) {
        if (!QFileInfo::exists(path))
            continue;
        // Never unloaded: the players it made live as long as the program.
        auto* library = new QLibrary(path);
        if (auto entry = reinterpret_cast<MediaModuleEntry>(library->resolve(kMediaModuleEntry)))
            return entry();
        // A file that exists but lacks the entry is dropped, and the search goes on.
        delete library;
    }
    return nullptr;
}

class MediaSoundOutput final : public SoundOutput {
public:
    SoundOpen Open(const QString& path) override
    {
        // If the module is missing, m_output stays null and each Open calls MakePlayer again,
        // which then gets the cached null.
        if (!m_output)
            MakePlayer();
        if (m_output)
            return m_output->Open(path);
        // Without a player, the file is still checked: it must be a regular file that can be
        // opened for reading, otherwise the result is FileUnusable. Decoding is not checked, so
        // any readable file gives NoAudioOutput.
        QFile content(path);
        if (!QFileInfo(path).isFile() || !content.open(QIODevice::ReadOnly))
            return SoundOpen::FileUnusable;
        return SoundOpen::NoAudioOutput;
    }
    // Without a player, Play reports failure and Stop reports success, as nothing is playing.
    bool Play() override { return m_output && m_output->Play(); }
    void Rewind() override
    {
        if (m_output)
            m_output->Rewind();
    }
    bool Stop() override { return !m_output || m_output->Stop(); }
    void Close() override
    {
        if (m_output)
            m_output->Close();
    }
    void Beep() override { QApplication::beep(); }
    void SetEndHandler(std::function<void(SoundEnd)> handler) override
    {
        // The handler is stored so a player made later by MakePlayer gets it too.
        m_onEnd = std::move(handler);
        if (m_output)
            m_output->SetEndHandler(m_onEnd);
    }

private:
    void MakePlayer()
    {
        if (const MediaModuleApi* module = MediaModule()) {
            m_output.reset(module->createOutput());
            m_output->SetEndHandler(m_onEnd);
        }
    }

    std::unique_ptr<SoundOutput> m_output;
    std::function<void(SoundEnd)> m_onEnd;
};

} // namespace

const MediaModuleApi* MediaModule()
{
    static const MediaModuleApi* const module = LoadModule();
    return module;
}

std::unique_ptr<SoundOutput> MakeMediaSoundOutput()
{
    return std::make_unique<MediaSoundOutput>();
}
