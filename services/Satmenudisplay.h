#pragma once

#include "engine/stk/StkInput.h"
#include "ui_common/DeviceStateListener.h"
#include "ui_common/EngineTask.h"
#include "ui_common/MessageRouter.h"
#include "ui_common/Ui_messagebox.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QStackedWidget;
class TBL_base;

struct StkMenu;
struct StkRecord;
enum class StkBack;

namespace controls {
class TImButton;
class TImPanel;
}

// Owns the SIM toolkit page of the content panel: the SIM's menus with Select, Back and Exit,
// the SIM's notices, confirmations and input requests, the notice while the SIM sends an SMS,
// and the page that says the SIM offers no menu when the modem gives no toolkit.
class TSatMenuDisplayForm : public QWidget, public DeviceStateListener, public MessageHandlerOwner {
    Q_OBJECT

public:
    // After an answer to the SIM the controls wait this long for its next request.
    static constexpr int kListTimerInterval = 3000;
    static constexpr int kSmsSendingInterval = 3000;
    // The SIM's main menu arrives within the engine's time for a toolkit command, or never.
    static constexpr int kMenuWaitInterval = 12000;

    // What the page shows.
    enum class View { Waiting, Menu, NoMenu };

    // What the page changes outside itself.
    struct ShellHooks {
        // The content panel, disabled while the SIM sends an SMS.
        std::function<void(bool)> setContentEnabled;
        // The account page in front.
        std::function<void()> showAccountPage;
        // The account page's way in, enabled while the card is ready.
        std::function<void(bool)> setAccountToolkitEnabled;
    };

    explicit TSatMenuDisplayForm(QWidget* contentPanel);
    ~TSatMenuDisplayForm() override;

    void SetShellHooks(ShellHooks hooks) { m_shell = std::move(hooks); }

    // The account page's toolkit button and the page's own Main menu button: the page in front
    // with the sub menu shown last, or the main menu asked of the SIM.
    void OpenToolkit();

    // The WM_ENGINE_STK_* messages: each record is copied and the engine released first.
    void RegisterHandlers(MessageRouter& router) override;
    void DeviceStateChanged(DeviceState state) override;

    void MainMenuArrived(const StkRecord& record);
    void SubMenuArrived(const StkRecord& record);
    void DisplayTextArrived(const StkRecord& record);
    void SmsStateArrived(const StkRecord& record);
    void InputRequested(const StkRecord& record);

    void SatMenuDisplay_OkButtonClick();
    void SatMenuDisplay_BackButtonClick();
    void SatMenuDisplay_BackEndButtonClick();
    void buttonUssdBTNClick();

    // Timer ticks.
    void SatMenuDisplayListBoxTimerTimer();
    void SMSSendingTimer();
    void MenuWaitTimer();

    View CurrentView() const { return m_view; }
    // The SMS-sending notice, while it is open.
    TMessageBoxForm* SmsBox() const { return m_smsBox; }
    // Engine calls started and not yet answered.
    int PendingCalls() const { return m_tasks.Pending(); }

    controls::TImPanel* LeftImage = nullptr;
    QLabel* LabelHeading = nullptr;
    QLabel* LabelHint = nullptr;
    controls::TImButton* buttonStkBTN = nullptr;
    controls::TImButton* buttonUssdBTN = nullptr;
    QLabel* SatMenuLabel = nullptr;
    QListWidget* SatMenuDisplayListBox = nullptr;
    QLabel* LabelNoMenu = nullptr;
    QLabel* LabelNoMenuDetail = nullptr;
    QLabel* LabelWaiting = nullptr;
    controls::TImButton* SatMenuDisplay_OkButton = nullptr;
    controls::TImButton* SatMenuDisplay_BackButton = nullptr;
    controls::TImButton* SatMenuDisplay_BackEndButton = nullptr;
    QTimer SatMenuDisplayListBoxTimer;
    QTimer SMSSending;
    QTimer MenuWait;

private:
    void CreateControls();
    void ShowView(View view);
    void ShowMenu(const StkMenu& menu);
    void SetActionsEnabled(bool enabled);
    void EnableActions();
    void DisableActions();
    void CloseSmsBox();
    // Runs call with the engine's business-logic root on a thread of its own, then done with its
    // status on the UI thread.
    void CallEngine(std::function<int(TBL_base*)> call, std::function<void(int)> done = {});
    void MenuBack(StkBack how);

    ShellHooks m_shell;
    View m_view = View::Waiting;
    QStackedWidget* m_views = nullptr;
    QPointer<TMessageBoxForm> m_smsBox;
    EngineTasks m_tasks;
};
