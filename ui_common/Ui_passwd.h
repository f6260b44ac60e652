#pragma once

#include "platform/WindowMessages.h"
#include "ui_common/MsgId.h"

#include <QDialog>
#include <QString>

#include <optional>

class EmergencyNumbers;
class QLabel;
class QLineEdit;

namespace controls {
class TImButton;
class TImImage;
class TImPanel;
} // namespace controls

// Owns the PIN and PUK entry box: a borderless 238 by 150 dialog with a caption bar the user
// drags, one or two masked entries of at most 8 characters that only take texts reading as a
// number, and OK and Cancel. The mode decides prompts, layout and what OK and Cancel do; the
// start-up modes answer the main window with WM_PIN_RESULT / WM_PUK_RESULT, the others with
// their modal result (1 OK, 2 Cancel) and the caller reads the entries.
class TPasswordDlg : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int mode READ Mode)

public:
    enum : int {
        kModePin = 1,        // security settings: a PIN, prompt set by the caller
        kModePuk = 2,        // security settings: the PUK
        kModeNewPin = 3,     // after the PUK: the new PIN twice
        kModeStartupPin = 4, // the card asks for its PIN; answers WM_PIN_RESULT
        kModeStartupPuk = 5, // the card asks for its PUK; answers WM_PUK_RESULT
        kModeConfirmPin = 8, // security settings: the PIN that confirms a change
    };
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;
    static constexpr int kWidth = 238;
    static constexpr int kHeight = 150;
    static constexpr int kMaxCodeLength = 8;
    static constexpr int kMinCodeLength = 4;

    // mainWindow receives the start-up answers; emergency (not owned) may be null when no
    // call manager exists.
    TPasswordDlg(QWidget* owner, int mode, HWND mainWindow = nullptr, const EmergencyNumbers* emergency = nullptr);

    int Mode() const { return m_mode; }
    // The first prompt; modes 1 and 8 show what the caller set here.
    void SetPrompt(const QString& text);
    // The attempts the card has left for the code asked, shown below the entry; nothing hides it.
    void SetAttemptsLeft(std::optional<int> attempts);

    QString Password1() const;
    QString Password2() const;

    QLabel* LblTitle() const { return m_lblTitle; }
    QLabel* LblPassword1Caption() const { return m_lblPassword1Caption; }
    QLabel* LblPassword2Caption() const { return m_lblPassword2Caption; }
    QLabel* LblRetries() const { return m_lblRetries; }
    QLineEdit* Edit_Password1() const { return m_editPassword1; }
    QLineEdit* Edit_Password2() const { return m_editPassword2; }
    controls::TImButton* BtOK() const { return m_btOK; }
    controls::TImButton* BtCancel() const { return m_btCancel; }
    controls::TImImage* ImImage_Close() const { return m_imImageClose; }

    // Escape works as Cancel, so the box never closes without its answer.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Enter presses OK.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void ApplySkin();
    void ApplyMode();
    void SetTitle(const QString& text);
    void PlaceSingleEntry(int promptTop, int entryTop);
    void PlaceTwoEntries();
    void FilterEntry(QLineEdit* edit, QString& lastAccepted);

    void BtOKClick();
    void BtCancelClick();
    void ImImage_CloseClick();

    // The message of the first failed check of a one-entry mode; none when the code is acceptable.
    std::optional<MsgId> CheckSingleEntry() const;
    bool CheckTwoEntries();
    void Refuse(MsgId message);
    bool IsEmergencyEntry() const;
    void EnableMainWindow();

    int m_mode;
    HWND m_mainWindow;
    const EmergencyNumbers* m_emergency;
    QString m_lastAccepted1;
    QString m_lastAccepted2;

    controls::TImPanel* m_pwdFrmBack = nullptr;
    controls::TImPanel* m_titleImage = nullptr;
    controls::TImPanel* m_bkImage = nullptr;
    QLabel* m_lblTitle = nullptr;
    controls::TImImage* m_imImageClose = nullptr;
    QLabel* m_lblPassword1Caption = nullptr;
    QLabel* m_lblPassword2Caption = nullptr;
    QLabel* m_lblRetries = nullptr;
    QLineEdit* m_editPassword1 = nullptr;
    QLineEdit* m_editPassword2 = nullptr;
    controls::TImButton* m_btOK = nullptr;
    controls::TImButton* m_btCancel = nullptr;
};
