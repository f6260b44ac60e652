#pragma once

#include "engine/card/CardWorker.h"
#include "voice/CallScreenRules.h"
#include "voice/VolumeFile.h"

#include <QObject>

#include <filesystem>

class CardEngine;
class QCheckBox;
class QLabel;
class QSlider;
class QWidget;

// Owns the levels panel of the Calls page: where the call's voice goes, the earphone and
// microphone bars with their file volconfig.ran, and the mute box. The levels reach the card
// through card calls of their own; a level the modem refuses puts its bar back.
class CallLevels : public QObject {
    Q_OBJECT

public:
    CallLevels(QWidget* page, CardEngine& engine, std::filesystem::path volumeFile);

    void FillTexts();
    // The word on the audio path, as the engine tells it.
    void ShowAudioPath();
    void SetControls(const callscreen::Controls& controls);
    void EnableEarphone(bool enabled);

    // The earphone level the card has, into the bar and the file.
    void ReadEarphoneLevel();
    // The levels of the file into the bars, the earphone's from the card, and the mute state.
    void Load();
    // A call is dialled: the earphone is set to position 2, its bar's position noted in the file.
    void SetDialLevel();
    // The call is set up: the earphone is back at its bar's position.
    void RestoreEarLevel();

    // A bar let go at a position, and the mute box clicked.
    void EarphoneLevelChosen(int position);
    void MicrophoneLevelChosen(int position);
    void MuteCheckBoxClick(bool mute);

    // Card calls asked for and not yet applied.
    bool Busy() const { return m_calls.Busy(); }

    QLabel* AudioPathLabel = nullptr;
    QLabel* EarphoneLabel = nullptr;
    QSlider* EarphoneTrackBar = nullptr;
    QSlider* MicrophoneTrackBar = nullptr;
    QCheckBox* MuteCheckBox = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetEarphoneLevel(int position, bool moveBar = true);
    VolumeLevels LevelsOrDefaults();
    // The earphone position into the file, when it changed.
    void NoteEarLevel(int position);
    // A level the modem refused: the bar goes back to where it was and the user is told.
    bool Refused(int status, QSlider* bar, int savedPosition, MsgId text);

    QWidget* m_page;
    CardEngine& m_engine;
    CardCalls m_calls;
    VolumeFile m_volumeFile;
    int m_savedEarPosition = 3;
    int m_savedMicPosition = 2;
};
