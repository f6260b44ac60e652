#pragma once

#include "engine/ussd/TBL_Ussd.h"
#include "services/AccountServices.h"
#include "services/OwnUssdCodes.h"
#include "services/UssdConversation.h"
#include "ui_common/DeviceStateListener.h"
#include "ui_common/MessageRouter.h"

#include "platform/core/Clock.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QTextBrowser;

namespace controls {
class TImButton;
}

// Owns the USSD window of the account page: the chosen service's title and description, the
// input it asks for, the request sent through the USSD session, the wait for the network's
// answer (24 seconds at most) and the session shown as a conversation, with the reply to an
// answer that asks for further action.
class Tussdfrm : public QWidget, public DeviceStateListener, public MessageHandlerOwner {
    Q_OBJECT

public:
    static constexpr int kTickInterval = 400;
    static constexpr std::chrono::seconds kAnswerWait{24};

    // What the window changes in the main window.
    struct ShellHooks {
        std::function<void(bool)> setNavigationEnabled;
        std::function<void(bool)> setAccountButtonEnabled;
        std::function<bool()> internetButtonEnabled;
    };

    explicit Tussdfrm(QWidget* parent = nullptr);

    void SetShellHooks(ShellHooks hooks) { m_shell = std::move(hooks); }
    // The account page's list of services, enabled and disabled with sending.
    void SetAccountListHook(std::function<void(bool)> setEnabled) { m_setAccountListEnabled = std::move(setEnabled); }

    // A click on a service of the account page's list, or on one of the user's own codes.
    void ApplyEntry(int entry);
    void ApplyOwnCode(const QString& name, const QString& code);

    void btnSendClick();
    void btnBackClick();
    // Sends request outside the page's services (the balance activation); sent learns whether
    // the modem took it.
    void SendRequest(const QString& request, std::function<void(bool sent)> sent);

    // WM_ENGINE_USSD_DATA (copied, the engine released, then decoded) and WM_USSD_STATE.
    void RegisterHandlers(MessageRouter& router) override;
    // A copy of WM_ENGINE_USSD_DATA's record.
    void TakeUssdData(const UssdReply& record);
    // WM_USSD_STATE: the controls follow the session's state.
    void RefreshUssdState();
    void DeviceStateChanged(DeviceState state) override;

    // A request is on its way to the modem or waits for the network's answer.
    bool IsRequestPending() const;
    // The last answer asked for further action and the user has not replied.
    bool FurtherActionPending() const { return m_furtherActionPending; }
    void ClearFurtherActionPending() { m_furtherActionPending = false; }
    // Ends the session at the network.
    void CancelUssd();

    // One tick of the wait.
    void USSDTimerTimer();

    const UssdConversation& Conversation() const { return m_conversation; }

    QLabel* Memo2 = nullptr;      // title
    QLabel* Memo1 = nullptr;      // description
    QLabel* lblUssdStr = nullptr;
    QLineEdit* UserEdit = nullptr;
    QLabel* lblUssdInf = nullptr;
    QTextBrowser* USSDinf = nullptr;  // the conversation
    controls::TImButton* btn_Internet = nullptr;
    controls::TImButton* btnBack = nullptr;
    controls::TImButton* btnSend = nullptr;
    QTimer USSDTimer;

private:
    void CreateControls();
    // The chosen service's or own code's page, as before anything was sent.
    void ShowChoice();
    // The conversation view: what was asked and what came back; reply field while the network
    // waits for the user.
    void ShowConversation();
    void SendText(const QString& text, std::function<void(bool sent)> sent = {});
    // The modem's result for a request: the conversation waits for the answer (unless it came
    // already), or the failure.
    void RequestAnswered(int result);
    void SendFailed(MsgId message);
    void SetSendingEnabled(bool enabled);
    void StartWaiting();
    void StopWaiting();
    void Render();
    void SetNavigationEnabled(bool enabled);
    void SetAccountButtonEnabled(bool enabled);
    void btn_InternetClick();

    ShellHooks m_shell;
    std::function<void(bool)> m_setAccountListEnabled;
    int m_entry = 0;
    std::optional<OwnUssdCodes::Code> m_ownCode;
    bool m_furtherActionPending = false;
    int m_ticks = 0;
    platform::Clock::TimePoint m_waitStarted{};
    UssdConversation m_conversation;
};
