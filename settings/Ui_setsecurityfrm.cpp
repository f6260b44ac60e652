/*
 * Builds the security page: a PIN group and a backup group placed at fixed offsets from the page
 * body, with the PIN controls enabled only while the device state is Ready. Showing the page
 * reloads both checkboxes from the shared configuration. When the device is ready, it also asks
 * the SIM in the background whether the PIN request is on. Apply and the PIN change each build a
 * PinSecurity on the spot, with dialog-based questions, a callback that posts device states to the
 * host and a configuration save. Backup and restore pick a file, refuse the engine's own database,
 * then wait for the engine call before reporting the outcome.
 */
#include "settings/Ui_setsecurityfrm.h"

#include "controls/TImButton.h"
#include "controls/Theme.h"
#include "engine/EngineResult.h"
#include "engine/card/CardEngine.h"
#include "engine/settings/Settings.h"
#include "platform/core/AppDirectory.h"
#include "settings/BackupRules.h"
#include "ui_common/EngineTask.h"
#include "settings/PinSecurity.h"
#include "settings/SettingsHost.h"
#include "ui_common/DialogService.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"
#include "ui_common/Ui_passwd.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr DeviceState kReady = DeviceState::Ready;
constexpr BoxKind kKindInfo = BoxKind::Information;

// Asks for codes with the password dialog and shows messages in the message box.
class DialogQuestions final : public PinQuestions {
public:
    explicit DialogQuestions(QWidget* owner) : m_owner(owner) {}

    // Returns an empty string when the dialog ends with anything but OK. The prompt text is set
    // only outside the PUK mode, and the remaining attempts are passed on as given.
    std::string AskCode(MsgId prompt, int mode, std::optional<int> attemptsLeft) override
    {
        TPasswordDlg dialog(m_owner, mode);
        if (mode != pin_flow::kModePuk)
            dialog.SetPrompt(GetString(prompt));
        dialog.SetAttemptsLeft(attemptsLeft);
        if (GetDialogService().ExecModal(dialog) != TPasswordDlg::kResultOk)
            return {};
        return dialog.Password1().toStdString();
    }
    void Show(MsgId message, BoxKind kind) override { ShowMessageBox(m_owner, GetString(message), kind); }

private:
    QWidget* m_owner;
};

// Where the engine keeps its database.
QString EngineDatabasePath()
{
    // Backup and restore compare the chosen path with this one so they can refuse to overwrite or
    // read the engine's live database.
    return QString::fromStdString(platform::appFile("db.dat").string());
}

// A plain function wrapping AwaitEngine, so the same waiting call can be handed to PinSecurity and
// used by backup and restore; it returns the engine call's status.
int AwaitStatus(const std::function<int()>& call)
{
    return AwaitEngine(call);
}

} // namespace

// Controls sit at fixed offsets below the body's top: the PIN heading, checkbox and change button
// first, then the backup heading at +100 with the explanation and two buttons side by side,
// restore 110 pixels right of backup.
TSet_securityform::TSet_securityform(QWidget* contentPanel, SettingsHost& host, CardEngine& engine)
    : TSettingsPage(contentPanel, "TSet_securityform", 3019_msg, true)
    , m_host(host)
    , m_engine(engine)
{
    const QRect body = Body();
    AddHeading(3209_msg, body.top());
    m_enablePin = new QCheckBox(GetString(3080_msg), this);
    m_enablePin->setObjectName(QStringLiteral("CheckBox_EnablePIN"));
    m_enablePin->setGeometry(body.left(), body.top() + 26, body.width(), 22);
    m_modPin = new controls::TImButton(this, controls::TImButton::Look::Secondary);
    m_modPin->setObjectName(QStringLiteral("ImButton_ModPIN"));
    m_modPin->setText(GetString(3083_msg));
    m_modPin->setGeometry(body.left(), body.top() + 54, 120, 28);
    m_denySuspend = new QCheckBox(GetString(3082_msg), this);
    m_denySuspend->setObjectName(QStringLiteral("CheckBox_DisPwoer"));
    m_denySuspend->setGeometry(body.left(), body.top() + 86, body.width(), 22);
    // The suspend checkbox stays hidden, yet showEvent still loads it and Apply still writes it to
    // the configuration.
    m_denySuspend->hide();

    AddHeading(3208_msg, body.top() + 100);
    auto* explanation = new QLabel(GetString(3081_msg), this);
    explanation->setObjectName(QStringLiteral("Memo_Explain"));
    explanation->setWordWrap(true);
    explanation->setGeometry(body.left(), body.top() + 124, body.width(), 34);
    QPalette palette = explanation->palette();
    palette.setColor(QPalette::WindowText, controls::theme::textMuted);
    explanation->setPalette(palette);
    m_backup = new controls::TImButton(this, controls::TImButton::Look::Secondary);
    m_backup->setObjectName(QStringLiteral("ImButton_BK"));
    m_backup->setText(GetString(3085_msg));
    m_backup->setGeometry(body.left(), body.top() + 164, 100, 28);
    m_restore = new controls::TImButton(this, controls::TImButton::Look::Secondary);
    m_restore->setObjectName(QStringLiteral("ImButton_Restore"));
    m_restore->setText(GetString(3084_msg));
    m_restore->setGeometry(body.left() + 110, body.top() + 164, 100, 28);

    // A click on either checkbox enables Apply; showEvent and Apply disable it again. The
    // background SIM read uses that enabled state to tell whether the user has touched the box.
    connect(m_enablePin, &QCheckBox::clicked, this, [this] { ApplyButton()->setEnabled(true); });
    connect(m_denySuspend, &QCheckBox::clicked, this, [this] { ApplyButton()->setEnabled(true); });
    connect(ApplyButton(), &QAbstractButton::clicked, this, &TSet_securityform::ApplyButtonClick);
    connect(m_modPin, &QAbstractButton::clicked, this, &TSet_securityform::ImButton_ModPINClick);
    connect(m_backup, &QAbstractButton::clicked, this, &TSet_securityform::ImButton_BKClick);
    connect(m_restore, &QAbstractButton::clicked, this, &TSet_securityform::ImButton_RestoreClick);
    ApplyButton()->setEnabled(false);
    // The member default is NoCard, so the PIN controls start disabled until the host reports
    // Ready.
    DeviceStateChanged(m_deviceState);
}

void TSet_securityform::DeviceStateChanged(DeviceState state)
{
    m_deviceState = state;
    SetPinControlsEnabled(state == kReady);
}

void TSet_securityform::SetPinControlsEnabled(bool enabled)
{
    m_enablePin->setEnabled(enabled);
    m_modPin->setEnabled(enabled);
}

void TSet_securityform::showEvent(QShowEvent* event)
{
    TSettingsPage::showEvent(event);
    // The SIM read is queued on m_tasks and answers after the synchronous reload below. A failed
    // status leaves both the configuration and the box alone.
    if (m_deviceState == kReady) {
        // The SIM's answer updates the box unless the user has changed it meanwhile.
        m_tasks.Run<std::pair<int, std::uint8_t>>(
            [engine = &m_engine] {
                std::uint8_t enabled = 0;
                const int status = engine->IfPinEnable(enabled);
                return std::pair(status, enabled);
            },
            [this](std::pair<int, std::uint8_t> read) {
                if (EngineFailed(read.first))
                    return;
                // The SIM's value is stored in the configuration even when the box is kept, so the
                // next show starts from it.
                AllConfig().setPinRequestEnabled(read.second);
                if (!ApplyButton()->isEnabled())
                    m_enablePin->setChecked(read.second == 1);
            });
    }
    m_host.RefreshTitle();
    // These run before the SIM answers: they show the stored values and disable Apply, so a later
    // answer only moves the box if no click re-enabled Apply in between.
    m_enablePin->setChecked(AllConfig().pinRequestEnabled() == 1);
    m_denySuspend->setChecked(AllConfig().denySuspend() != 0);
    ApplyButton()->setEnabled(false);
}

void TSet_securityform::ApplyButtonClick()
{
    // Only the in-memory configuration changes here; the save callback is what is handed to
    // PinSecurity.
    AllConfig().setDenySuspend(m_denySuspend->isChecked() ? 1 : 0);
    DialogQuestions questions(m_host.MainWindow());
    PinSecurity security(m_engine, questions, AllConfig(), [this](DeviceState state) { m_host.PostDeviceState(state); },
                         [] { return static_cast<int>(SaveAllConfig()); }, AwaitStatus);
    ApplyButton()->setEnabled(false);
    // The checkbox takes whatever state Apply returns, not necessarily the one the user ticked.
    m_enablePin->setChecked(security.Apply(m_enablePin->isChecked()));
    ApplyButton()->setEnabled(false);
}

// Builds the same PinSecurity as Apply, with fresh questions owned by the main window; the whole
// change flow runs inside ChangePin.
void TSet_securityform::ImButton_ModPINClick()
{
    DialogQuestions questions(m_host.MainWindow());
    PinSecurity security(m_engine, questions, AllConfig(), [this](DeviceState state) { m_host.PostDeviceState(state); },
                         [] { return static_cast<int>(SaveAllConfig()); }, AwaitStatus);
    security.ChangePin();
}

// A chooser set through SetFileChooser takes precedence. Otherwise a file dialog opens in the
// current directory, filtered to .dat files, with the open dialog read-only. Cancelling yields an
// empty string, which both callers treat as giving up.
QString TSet_securityform::ChooseFile(bool forSaving)
{
    if (m_chooseFile)
        return m_chooseFile(forSaving);
    const QString filter = GetString(3210_msg) + QStringLiteral(" (*.dat)");
    return forSaving ? QFileDialog::getSaveFileName(m_host.MainWindow(), GetString(3085_msg), QDir::currentPath(), filter)
                     : QFileDialog::getOpenFileName(m_host.MainWindow(), GetString(3084_msg), QDir::currentPath(), filter,
                                                    nullptr, QFileDialog::ReadOnly);
}

void TSet_securityform::ImButton_BKClick()
{
    const QString chosen = ChooseFile(true);
    if (chosen.isEmpty())
        return;
    // The overwrite check, the refusal and the engine call all use the path from backup_rules
    // rather than the raw choice.
    const QString path = backup_rules::BackupPath(chosen);
    QWidget* owner = m_host.MainWindow();
    // An existing file needs confirmation; any answer but OK abandons the backup.
    if (QFileInfo::exists(path) && AskMessageBox(owner, GetString(3124_msg), kKindInfo) != TMessageBoxForm::kResultOk)
        return;
    if (backup_rules::IsEngineDatabase(path, EngineDatabasePath())) {
        ShowMessageBox(owner, GetString(3114_msg), kKindInfo);
        return;
    }
    const std::string target = path.toStdString();
    // Only the low 16 bits of the status decide the message: for example 0x00010000 masks to 0 and
    // counts as success.
    const int status = AwaitStatus([&] { return m_engine.BackUpDBToFile(target); });
    ShowMessageBox(owner, GetString((status & 0xFFFF) == 0 ? 3114_msg : 3115_msg), kKindInfo);
}

void TSet_securityform::ImButton_RestoreClick()
{
    const QString chosen = ChooseFile(false);
    if (chosen.isEmpty())
        return;
    const QString path = backup_rules::RestorePath(chosen);
    QWidget* owner = m_host.MainWindow();
    // The refusal comes before the existence check, and in both cases the engine is not called.
    if (backup_rules::IsEngineDatabase(path, EngineDatabasePath())) {
        ShowMessageBox(owner, GetString(3116_msg), kKindInfo);
        return;
    }
    if (!QFileInfo::exists(path)) {
        ShowMessageBox(owner, GetString(3117_msg), kKindInfo);
        return;
    }
    const std::string source = path.toStdString();
    // As with backup, a status whose low 16 bits are zero counts as success.
    const int status = AwaitStatus([&] { return m_engine.LoadDBFromFile(source); });
    ShowMessageBox(owner, GetString((status & 0xFFFF) == 0 ? 3116_msg : 3117_msg), kKindInfo);
}
