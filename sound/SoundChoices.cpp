#include "sound/SoundChoices.h"

#include "engine/settings/AllConfigRecord.h"
#include "engine/settings/SettingsFiles.h"
#include "sound/MediaModule.h"

#include <QStringList>

namespace {

SoundSlot SlotOf(AlertSound sound)
{
    // The default arm covers InternetDisconnected and any other value, Count included.
    switch (sound) {
    case AlertSound::NewMessage: return SoundSlot::NewMessage;
    case AlertSound::IncomingCall: return SoundSlot::IncomingCall;
    case AlertSound::InternetConnected: return SoundSlot::InternetConnected;
    default: return SoundSlot::InternetDisconnected;
    }
}

QString FactoryPath(AlertSound sound)
{
    const std::string_view path = FactorySoundPath(SlotOf(sound));
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

std::size_t Index(AlertSound sound)
{
    return static_cast<std::size_t>(sound);
}

} // namespace

// Keeps one path per alert sound in an array indexed by the enum's value. Load fills it from the
// config's sound slots, Choose and Reset change single entries, and Store writes all of them back.
// An entry counts as factory when it equals the factory path.
void SoundChoices::Load(const AllConfigRecord& config)
{
    for (int i = 0; i < static_cast<int>(AlertSound::Count); ++i) {
        const auto sound = static_cast<AlertSound>(i);
        const std::string path = config.soundPath(SlotOf(sound));
        // An empty slot stands for the factory file, so after Load no entry is empty.
        m_paths[Index(sound)] = path.empty() ? FactoryPath(sound) : QString::fromStdString(path);
    }
}

QString SoundChoices::Path(AlertSound sound) const
{
    return m_paths[Index(sound)];
}

void SoundChoices::Choose(AlertSound sound, const QString& path)
{
    // An empty path, such as a cancelled dialog's, leaves the choice unchanged.
    if (!path.isEmpty())
        m_paths[Index(sound)] = path;
}

void SoundChoices::Reset(AlertSound sound)
{
    m_paths[Index(sound)] = FactoryPath(sound);
}

bool SoundChoices::IsFactory(AlertSound sound) const
{
    // This is a plain string compare, so a chosen file whose path equals the factory path counts
    // as factory.
    return m_paths[Index(sound)] == FactoryPath(sound);
}

void SoundChoices::Store(AllConfigRecord& config) const
{
    for (int i = 0; i < static_cast<int>(AlertSound::Count); ++i) {
        const auto sound = static_cast<AlertSound>(i);
        // The factory path is written out in full rather than as empty, and the off flag is
        // cleared, so every sound is switched on after Store.
        config.setSoundPath(SlotOf(sound), m_paths[Index(sound)].toStdString());
        config.setSoundOff(SlotOf(sound), 0);
    }
}

QString PlayableSoundFilter(const QString& caption)
{
    const MediaModuleApi* media = MediaModule();
    // A missing module or an empty list falls back to "*.wav". For example, caption "Sounds" with
    // *.wav and *.mp3 gives "Sounds (*.wav *.mp3)".
    QStringList patterns = media ? media->decodableAudioPatterns() : QStringList();
    if (patterns.isEmpty())
        patterns.append(QStringLiteral("*.wav"));
    return caption + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}
