/*
 * Creates, shows and frees the start-up PIN and PUK dialogs, and turns their answers into the next
 * device state. OpenPin or OpenPuk builds the dialogs and shows them without waiting. The
 * WM_PIN_RESULT or WM_PUK_RESULT handler then passes the typed code to PinResultHandler, which
 * sets it through the card. The returned action is applied in order: enable the main window, show
 * an error box, post a device state, then free the dialogs. The members are QPointers, so a dialog
 * deleted elsewhere reads as null and is neither used nor deleted again.
 */
#include "app/state/StartupPinDialogs.h"

#include "engine/card/CardEngine.h"
#include "platform/MessageIds.h"
#include "ui_common/MessageRouter.h"
#include "ui_common/DialogService.h"
#include "ui_common/PinResultHandler.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"
#include "ui_common/Ui_passwd.h"

#include <QLineEdit>
#include <QWidget>

namespace {

// The message-box style of the start-up dialogs: kept above the other windows.
void SetBoxStyle(QWidget* dialog, bool boxStyle)
{
    // A flag that already matches returns early, so the dialog is not needlessly hidden and
    // reshown.
    if (!dialog || dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == boxStyle)
        return;
    const bool visible = dialog->isVisible();
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint, boxStyle);
    // Changing the flags hides a shown window.
    if (visible)
        dialog->show();
}

} // namespace

StartupPinDialogs::StartupPinDialogs(QWidget* mainWindow, HWND mainHandle, CardEngine& engine,
                                     PostState postState)
    : m_mainWindow(mainWindow)
    , m_mainHandle(mainHandle)
    , m_engine(engine)
    , m_postState(std::move(postState))
{
}

StartupPinDialogs::~StartupPinDialogs()
{
    FreePin();
    FreePuk();
}

void StartupPinDialogs::OpenPin()
{
    // Deleting any earlier PIN dialog first means repeated entries into state 8 leave only one
    // dialog.
    FreePin();
    // The main window stays disabled until a PIN answer's action enables it or Close runs.
    m_mainWindow->setEnabled(false);
    m_pinDialog = new TPasswordDlg(m_mainWindow, TPasswordDlg::kModeStartupPin, m_mainHandle, m_emergency);
    m_pinDialog->SetPrompt(GetString(1038_msg));
    SetBoxStyle(m_pinDialog, true);
    m_pinDialog->move(m_mainWindow->pos() + QPoint(kPinDialogLeft, kPinDialogTop));
    GetDialogService().ShowModeless(*m_pinDialog);
    // The dialog is shown before the card answers; the attempts appear later, when the engine task
    // returns.
    ShowAttemptsLeft(m_pinDialog, SimCode::Pin);
}

void StartupPinDialogs::OpenPuk()
{
    // The old PUK and new-PIN pair is freed together. The new-PIN dialog is not shown here,
    // because OnPukResult runs it modally when a new PIN is needed.
    FreePuk();
    m_pukDialog = new TPasswordDlg(m_mainWindow, TPasswordDlg::kModeStartupPuk, m_mainHandle, m_emergency);
    m_newPinDialog = new TPasswordDlg(m_mainWindow, TPasswordDlg::kModeNewPin, m_mainHandle, m_emergency);
    SetBoxStyle(m_pukDialog, true);
    GetDialogService().ShowModeless(*m_pukDialog);
    ShowAttemptsLeft(m_pukDialog, SimCode::Puk);
}

void StartupPinDialogs::ShowAttemptsLeft(TPasswordDlg* dialog, SimCode code)
{
    // Guarding the dialog with a QPointer drops a retry count that arrives after the dialog was
    // freed.
    QPointer<TPasswordDlg> target = dialog;
    m_tasks.Run<std::optional<int>>([engine = &m_engine, code] { return engine->PinRetries(code); },
                                    [target](std::optional<int> left) {
                                        if (target)
                                            target->SetAttemptsLeft(left);
                                    });
}

void StartupPinDialogs::Close()
{
    FreePin();
    FreePuk();
    // The main window is enabled even when no dialog existed.
    m_mainWindow->setEnabled(true);
}

void StartupPinDialogs::FreePin()
{
    // data() is null once the dialog is gone, so deleting it is a no-op.
    delete m_pinDialog.data();
}

void StartupPinDialogs::FreePuk()
{
    delete m_pukDialog.data();
    delete m_newPinDialog.data();
}

void StartupPinDialogs::ShowMessage(MsgId message)
{
    ShowMessageBox(m_mainWindow, GetString(message), BoxKind::Error);
}

PinResultHandler StartupPinDialogs::ResultHandler() const
{
    // The handler captures this, so it is built for each answer and must not outlive the object.
    return PinResultHandler([this](const char* code, const char* newPin) { return m_engine.SetPin(code, newPin); });
}

void StartupPinDialogs::RegisterHandlers(MessageRouter& router)
{
    router.OnWParam(WM_PIN_RESULT, [this](WPARAM answer) { OnPinResult(answer); });
    router.OnWParam(WM_PUK_RESULT, [this](WPARAM answer) { OnPukResult(answer); });
}

void StartupPinDialogs::OnPinResult(WPARAM answer)
{
    // An answer that outlived its dialog (the card went away meanwhile) has nothing to enter.
    if (!m_pinDialog)
        return;
    const PinResultAction action = ResultHandler().OnPinResult(answer, m_pinDialog->Password1());
    // An answer the handler does not take leaves the dialog open and the state unchanged.
    if (!action.handled)
        return;
    if (action.enableMainWindow)
        m_mainWindow->setEnabled(true);
    if (action.message)
        ShowMessage(*action.message);
    if (action.nextDeviceState)
        m_postState(*action.nextDeviceState);
    // The dialog is freed last, after its message and the posted state.
    FreePin();
}

void StartupPinDialogs::OnPukResult(WPARAM answer)
{
    if (!m_pukDialog || !m_newPinDialog)
        return;
    TPasswordDlg* newPinDialog = m_newPinDialog;
    const auto askNewPin = [newPinDialog]() -> std::optional<QString> {
        // Any result other than OK means no new PIN was given.
        if (GetDialogService().ExecModal(*newPinDialog) != TPasswordDlg::kResultOk)
            return std::nullopt;
        return newPinDialog->Password1();
    };
    const PinResultAction action = ResultHandler().OnPukResult(answer, m_pukDialog->Password1(), askNewPin);
    if (!action.handled)
        return;
    if (action.message)
        ShowMessage(*action.message);
    if (action.nextDeviceState)
        m_postState(*action.nextDeviceState);
    FreePuk();
}

void StartupPinDialogs::MakeOrdinaryWindow()
{
    // Only the PIN dialog changes style; the PUK dialog keeps its stay-on-top flag.
    SetBoxStyle(m_pinDialog, false);
}

void StartupPinDialogs::RestoreBoxStyle()
{
    SetBoxStyle(m_pinDialog, true);
}
