/*
 * Builds the levels panel and keeps three records of each level in step: the slider, the last
 * position the card accepted (m_savedEarPosition, m_savedMicPosition) and the volume file. A level
 * goes to the card only when the slider's mouse button or key is released, through the event
 * filter. The result callback of the m_calls card call either puts the slider back to the saved
 * position and shows an error, or adopts the position and writes it to the file. When the file
 * does not exist, defaults are created and, for the earphone, the card's level is read back.
 */
#include "voice/CallLevels.h"

#include "controls/Theme.h"
#include "engine/card/CardEngine.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"
#include "voice/CallPageWidgets.h"
#include "voice/CardReads.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QSlider>
#include <QTimer>

namespace theme = controls::theme;

CallLevels::CallLevels(QWidget* page, CardEngine& engine, std::filesystem::path volumeFile)
    : m_page(page)
    , m_engine(engine)
    , m_volumeFile(std::move(volumeFile))
{
    AudioPathLabel = CallPageLabel(page, "AudioPathLabel", {24, 184, 290, 54}, 8);
    AudioPathLabel->setWordWrap(true);
    AudioPathLabel->setStyleSheet(QStringLiteral("QLabel{color:%1;background:%2;border-radius:%3px;padding:4px 6px;}")
                                      .arg(theme::text.name(), theme::accentSoft.name())
                                      .arg(theme::cornerRadius));

    EarphoneLabel = CallPageLabel(page, "EarphoneLabel", {24, 246, 100, 20}, 9);
    EarphoneTrackBar = new QSlider(Qt::Horizontal, page);
    EarphoneTrackBar->setObjectName(QStringLiteral("EarphoneTrackBar"));
    EarphoneTrackBar->setGeometry(124, 246, 190, 22);
    // The earphone bar has six positions, 0 to 5. The microphone bar below has four, 0 to 3.
    EarphoneTrackBar->setRange(0, 5);
    EarphoneTrackBar->setPageStep(1);
    EarphoneTrackBar->setTickPosition(QSlider::TicksBelow);
    EarphoneTrackBar->setEnabled(false);
    EarphoneTrackBar->installEventFilter(this);
    MicrophoneTrackBar = new QSlider(Qt::Horizontal, page);
    MicrophoneTrackBar->setObjectName(QStringLiteral("MicrophoneTrackBar"));
    MicrophoneTrackBar->setGeometry(124, 272, 190, 22);
    MicrophoneTrackBar->setRange(0, 3);
    MicrophoneTrackBar->setEnabled(false);
    MicrophoneTrackBar->hide();
    MicrophoneTrackBar->installEventFilter(this);
    MuteCheckBox = new QCheckBox(page);
    MuteCheckBox->setObjectName(QStringLiteral("MuteCheckBox"));
    MuteCheckBox->setGeometry(24, 278, 290, 22);
    MuteCheckBox->setFont(theme::font(9));
    MuteCheckBox->setEnabled(false);
    connect(MuteCheckBox, &QCheckBox::clicked, this, &CallLevels::MuteCheckBoxClick);

    // The levels of the file, or the first start's: the earphone at 3, the microphone at 2.
    if (const auto levels = m_volumeFile.Read()) {
        EarphoneTrackBar->setValue(levels->earLevelAtDial);
        MicrophoneTrackBar->setValue(levels->micLevel);
    } else {
        m_volumeFile.CreateDefaults();
        EarphoneTrackBar->setValue(3);
        MicrophoneTrackBar->setValue(2);
    }
    // The saved positions start equal to the bars, so releasing a bar without moving it sends
    // nothing.
    m_savedEarPosition = EarphoneTrackBar->value();
    m_savedMicPosition = MicrophoneTrackBar->value();
}

void CallLevels::FillTexts()
{
    EarphoneLabel->setText(GetString(5052_msg));
    MuteCheckBox->setText(GetString(5053_msg));
}

void CallLevels::ShowAudioPath()
{
    // A call's voice is not carried by this program: say where it goes, or that it goes nowhere here.
    const VoiceAudioPath path = m_engine.AudioPath();
    // Only ModemSoundDevice gets text 5055. Every other path gets 5054.
    AudioPathLabel->setText(GetString(path == VoiceAudioPath::ModemSoundDevice ? 5055_msg : 5054_msg));
}

void CallLevels::SetControls(const callscreen::Controls& controls)
{
    MicrophoneTrackBar->setEnabled(controls.microphone);
    EarphoneTrackBar->setEnabled(controls.earphone);
    MuteCheckBox->setEnabled(controls.mute);
}

void CallLevels::EnableEarphone(bool enabled)
{
    EarphoneTrackBar->setEnabled(enabled);
}

bool CallLevels::eventFilter(QObject* watched, QEvent* event)
{
    // Events for any other watched object go to the base filter untouched.
    if (watched != EarphoneTrackBar && watched != MicrophoneTrackBar)
        return QObject::eventFilter(watched, event);
    // The wheel moves nothing; a level is sent once the mouse button or the key is let go.
    if (event->type() == QEvent::Wheel)
        return true;
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease) {
        auto* bar = static_cast<QSlider*>(watched);
        // Returning false lets the slider handle the release itself. The zero-delay shot then
        // reads its value on a later event-loop turn, after the slider has applied it.
        QTimer::singleShot(0, this, [this, bar] {
            if (bar == EarphoneTrackBar)
                EarphoneLevelChosen(bar->value());
            else
                MicrophoneLevelChosen(bar->value());
        });
    }
    return false;
}

VolumeLevels CallLevels::LevelsOrDefaults()
{
    // When Read gives nothing, a default file is created and default-constructed levels are
    // returned.
    if (const auto levels = m_volumeFile.Read())
        return *levels;
    m_volumeFile.CreateDefaults();
    return VolumeLevels{};
}

bool CallLevels::Refused(int status, QSlider* bar, int savedPosition, MsgId text)
{
    // CardOk decides success. On a refusal the bar jumps back to savedPosition and an error box
    // shows text.
    if (CardOk(status))
        return false;
    bar->setValue(savedPosition);
    ShowMessageBox(m_page->window(), GetString(text), BoxKind::Error);
    return true;
}

void CallLevels::NoteEarLevel(int position)
{
    VolumeLevels levels = LevelsOrDefaults();
    // The file is written only when the position differs from what it already holds.
    if (levels.earLevel != position) {
        levels.earLevel = position;
        m_volumeFile.Write(levels);
    }
}

void CallLevels::ReadEarphoneLevel()
{
    // The result lambda runs when the card call completes. A failed read leaves the bar, the saved
    // position and the file as they were.
    RunRead<std::int32_t>(m_calls, m_engine, &CardEngine::ReadEarPhoneVol, 0, [this](CardRead<std::int32_t> volume) {
        if (!volume.Ok())
            return;
        const int position = EarphonePosition(volume.value);
        m_savedEarPosition = position;
        EarphoneTrackBar->setValue(position);
        NoteEarLevel(position);
    });
}

void CallLevels::SetEarphoneLevel(int position, bool moveBar)
{
    CardEngine& engine = m_engine;
    // With moveBar false (dial and restore), an accepted level leaves the saved position and the
    // file alone, so the bar keeps the user's choice. A refusal still resets the bar.
    m_calls.Run<int>([&engine, position] { return engine.SetEarphoneVol(position); }, [this, moveBar](int status) {
        if (Refused(status, EarphoneTrackBar, m_savedEarPosition, 5011_msg) || !moveBar)
            return;
        m_savedEarPosition = EarphoneTrackBar->value();
        // With no file, defaults are written and the card's own level is read back, instead of
        // storing the bar's position.
        if (!m_volumeFile.Exists()) {
            m_volumeFile.CreateDefaults();
            ReadEarphoneLevel();
            return;
        }
        NoteEarLevel(EarphoneTrackBar->value());
    });
}

void CallLevels::SetDialLevel()
{
    if (const auto levels = m_volumeFile.Read()) {
        VolumeLevels changed = *levels;
        // The current earphone level is copied into earLevelAtDial, which the constructor later
        // uses as the bar's starting value.
        changed.earLevelAtDial = changed.earLevel;
        m_volumeFile.Write(changed);
    } else {
        m_volumeFile.CreateDefaults();
        ReadEarphoneLevel();
    }
    // The call is set up at position 2 while the bar stays where the user put it.
    SetEarphoneLevel(2, false);
}

void CallLevels::RestoreEarLevel()
{
    if (!m_volumeFile.Exists()) {
        m_volumeFile.CreateDefaults();
        ReadEarphoneLevel();
    }
    // The bar still shows the user's level, which SetDialLevel left untouched, so that level is
    // what the card gets back.
    SetEarphoneLevel(EarphoneTrackBar->value(), false);
}

void CallLevels::Load()
{
    const VolumeLevels levels = LevelsOrDefaults();
    MicrophoneTrackBar->setValue(levels.micLevel);
    m_savedMicPosition = levels.micLevel;
    EarphoneTrackBar->setValue(levels.earLevel);
    m_savedEarPosition = levels.earLevel;
    EarphoneTrackBar->setEnabled(true);
    // The file's earphone level shows first, and a successful card read then replaces it.
    ReadEarphoneLevel();
    CardEngine& engine = m_engine;
    m_calls.Run<int>([&engine] { return engine.GetMicMuteState(); }, [this](int state) {
        // Only 7312 and 7313 change the box. Any other state leaves it as it was.
        if (state == 7312)
            MuteCheckBox->setChecked(true);
        else if (state == 7313)
            MuteCheckBox->setChecked(false);
    });
}

void CallLevels::EarphoneLevelChosen(int position)
{
    // Releasing at the position the card already has sends nothing.
    if (position == m_savedEarPosition)
        return;
    EarphoneTrackBar->setValue(position);
    SetEarphoneLevel(position);
}

void CallLevels::MicrophoneLevelChosen(int position)
{
    if (position == m_savedMicPosition)
        return;
    MicrophoneTrackBar->setValue(position);
    CardEngine& engine = m_engine;
    m_calls.Run<int>([&engine, position] { return engine.SetMicrophoneVol(position); }, [this, position](int status) {
        if (Refused(status, MicrophoneTrackBar, m_savedMicPosition, 5012_msg))
            return;
        // The saved position moves only once the card accepts, so a later refusal returns the bar
        // to this value.
        m_savedMicPosition = position;
        if (const auto levels = m_volumeFile.Read()) {
            if (levels->micLevel != position) {
                VolumeLevels changed = *levels;
                changed.micLevel = position;
                m_volumeFile.Write(changed);
            }
        } else {
            // With no file, defaults are created and the new microphone level is not written into
            // them.
            m_volumeFile.CreateDefaults();
        }
    });
}

void CallLevels::MuteCheckBoxClick(bool mute)
{
    CardEngine& engine = m_engine;
    // No result is handled, so the box keeps the state the user clicked.
    m_calls.Send([&engine, mute] { engine.SetMicMute(mute); });
}
