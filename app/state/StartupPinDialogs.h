#pragma once

#include "engine/AppStates.h"
#include "platform/WindowMessages.h"
#include "ui_common/MsgId.h"
#include "ui_common/Ui_passwd.h"

#include "engine/card/CardRecords.h"
#include "ui_common/EngineTask.h"

#include <QPointer>

#include <functional>

class CardEngine;
class MessageRouter;
class EmergencyNumbers;
class PinResultHandler;
class QWidget;

// Owns the main window's start-up code dialogs: the PIN dialog of device state 8, the PUK and
// new-PIN dialogs of state 9, and what their answers (WM_PIN_RESULT, WM_PUK_RESULT) do: the
// MEC_SetPin call, its message and the device state that follows. The dialogs are created on
// entering the state and freed once their answer has been handled.
class StartupPinDialogs {
public:
    using PostState = std::function<void(DeviceState state)>;

    // mainWindow owns the dialogs and is disabled while the PIN dialog is up; mainHandle
    // receives their answers.
    StartupPinDialogs(QWidget* mainWindow, HWND mainHandle, CardEngine& engine, PostState postState);
    ~StartupPinDialogs();
    StartupPinDialogs(const StartupPinDialogs&) = delete;
    StartupPinDialogs& operator=(const StartupPinDialogs&) = delete;

    // Device state 8: disables the main window and shows the PIN dialog without waiting,
    // 200 pixels right of and 165 below the main window's top-left corner.
    void OpenPin();
    // Device state 9: creates the PUK and new-PIN dialogs and shows the PUK dialog without waiting.
    void OpenPuk();
    // Frees whatever dialogs exist and enables the main window.
    void Close();

    // Registers WM_PIN_RESULT and WM_PUK_RESULT.
    void RegisterHandlers(MessageRouter& router);
    void OnPinResult(WPARAM answer);
    void OnPukResult(WPARAM answer);

    // The close request: the PIN dialog becomes an ordinary window while the question is asked,
    // and gets its message-box style back when the close is refused.
    void MakeOrdinaryWindow();
    void RestoreBoxStyle();

    // The call manager's emergency numbers (Cancel closes without an answer for them).
    void SetEmergencyNumbers(const EmergencyNumbers* emergency) { m_emergency = emergency; }

    TPasswordDlg* PinDialog() const { return m_pinDialog; }
    TPasswordDlg* PukDialog() const { return m_pukDialog; }
    TPasswordDlg* NewPinDialog() const { return m_newPinDialog; }

    static constexpr int kPinDialogLeft = 200;
    static constexpr int kPinDialogTop = 165;

private:
    void FreePin();
    void FreePuk();
    void ShowMessage(MsgId message);
    // Asks the card for the attempts left for code and shows them in dialog when it says.
    void ShowAttemptsLeft(TPasswordDlg* dialog, SimCode code);
    // The answer rules, setting the code through the card.
    PinResultHandler ResultHandler() const;

    QWidget* m_mainWindow;
    HWND m_mainHandle;
    CardEngine& m_engine;
    PostState m_postState;
    const EmergencyNumbers* m_emergency = nullptr;
    QPointer<TPasswordDlg> m_pinDialog;
    QPointer<TPasswordDlg> m_pukDialog;
    QPointer<TPasswordDlg> m_newPinDialog;
    EngineTasks m_tasks;
};
