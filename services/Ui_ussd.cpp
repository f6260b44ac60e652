/*
 * Runs the USSD window of the account page. ApplyEntry or ApplyOwnCode picks what to send, and
 * ShowChoice shows it. Send composes the request, or the reply when the network asked for more,
 * and SendText hands it to the engine. Results come back through the send callback
 * (RequestAnswered), WM_USSD_STATE (RefreshUssdState) and WM_ENGINE_USSD_DATA (TakeUssdData).
 * USSDTimer animates the waiting mark and gives up after kAnswerWait, and m_furtherActionPending
 * decides whether the conversation offers a reply field.
 */
#include "services/Ui_ussd.h"

#include "controls/TImButton.h"
#include "controls/Theme.h"
#include "engine/TBL_base.h"
#include "engine/bridge/Bl_facade.h"
#include "platform/MessageIds.h"
#include "ui_common/BoxKind.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <cstring>

namespace {

// The operator's page about prepaid Internet packages.
const char kInternetPackagesUrl[] = "https://www.example.com/prepaid/internet";

using controls::TImButton;

} // namespace

Tussdfrm::Tussdfrm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Tussdfrm"));
    CreateControls();
    USSDTimer.setInterval(kTickInterval);
    connect(&USSDTimer, &QTimer::timeout, this, &Tussdfrm::USSDTimerTimer);
    ApplyEntry(0);
}

void Tussdfrm::CreateControls()
{
    using namespace controls;
    Memo2 = new QLabel(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setFont(theme::font(12, true));
    Memo1 = new QLabel(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setWordWrap(true);
    Memo1->setFont(theme::font(9));
    Memo1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Memo1->setStyleSheet(QStringLiteral("color:%1").arg(theme::textMuted.name()));

    lblUssdStr = new QLabel(this);
    lblUssdStr->setObjectName(QStringLiteral("lblUssdStr"));
    UserEdit = new QLineEdit(this);
    UserEdit->setObjectName(QStringLiteral("UserEdit"));
    // This caps the characters typed; SendText checks again in UTF-8 bytes, which can be more.
    UserEdit->setMaxLength(TBL_Ussd::kMaxRequestLength);
    connect(UserEdit, &QLineEdit::returnPressed, this, &Tussdfrm::btnSendClick);

    lblUssdInf = new QLabel(GetString(9013_msg), this);
    lblUssdInf->setObjectName(QStringLiteral("lblUssdInf"));
    USSDinf = new QTextBrowser(this);
    USSDinf->setObjectName(QStringLiteral("USSDinf"));
    USSDinf->setFrameShape(QFrame::NoFrame);
    USSDinf->setFont(theme::font(9));
    USSDinf->setStyleSheet(QStringLiteral("QTextBrowser { background:%1; border:1px solid %2; border-radius:%3px; padding:4px; }")
                               .arg(theme::surface.name(), theme::border.name())
                               .arg(theme::cornerRadius));

    btn_Internet = new TImButton(this);
    btn_Internet->setObjectName(QStringLiteral("btn_Internet"));
    btn_Internet->setText(GetString(9062_msg));
    connect(btn_Internet, &QAbstractButton::clicked, this, &Tussdfrm::btn_InternetClick);
    btnBack = new TImButton(this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    connect(btnBack, &QAbstractButton::clicked, this, &Tussdfrm::btnBackClick);
    btnSend = new TImButton(this, TImButton::Look::Primary);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnSend->setText(GetString(2013_msg));
    connect(btnSend, &QAbstractButton::clicked, this, &Tussdfrm::btnSendClick);

    auto* inputRow = new QHBoxLayout;
    inputRow->addWidget(lblUssdStr);
    inputRow->addWidget(UserEdit, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn_Internet);
    buttons->addStretch(1);
    buttons->addWidget(btnBack);
    buttons->addWidget(btnSend);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    column->addWidget(Memo2);
    column->addWidget(Memo1);
    column->addWidget(lblUssdInf);
    column->addWidget(USSDinf, 1);
    column->addLayout(inputRow);
    column->addStretch(0);
    column->addLayout(buttons);
}

// An out-of-range entry keeps the current choice. Choosing a service drops any own code, because
// m_ownCode takes precedence in ShowChoice and btnSendClick.
void Tussdfrm::ApplyEntry(int entry)
{
    if (entry < 0 || entry >= int(AccountServices().size()))
        return;
    m_entry = entry;
    m_ownCode.reset();
    ShowChoice();
}

// m_entry is kept, and the own code is shown and sent in its place until ApplyEntry clears it.
void Tussdfrm::ApplyOwnCode(const QString& name, const QString& code)
{
    m_ownCode = OwnUssdCodes::Code{name, code};
    ShowChoice();
}

// An own code never shows the input row or the Internet button; a service shows the input row only
// if it asks for input.
void Tussdfrm::ShowChoice()
{
    show();
    const AccountService& service = AccountServices()[std::size_t(m_entry)];
    if (m_ownCode) {
        Memo2->setText(m_ownCode->name);
        Memo1->setText(GetString(9081_msg) + QStringLiteral(": ") + m_ownCode->code);
    } else {
        Memo2->setText(GetString(service.title));
        Memo1->setText(GetString(service.description));
    }
    Memo1->show();
    lblUssdInf->hide();
    USSDinf->hide();
    const bool asksInput = !m_ownCode && service.input != AccountService::Input::None;
    UserEdit->clear();
    UserEdit->setVisible(asksInput);
    lblUssdStr->setVisible(asksInput);
    if (asksInput)
        lblUssdStr->setText(GetString(*service.inputLabel));
    btnBack->hide();
    btnSend->setText(m_ownCode ? GetString(2013_msg) : GetString(service.sendCaption));
    btnSend->show();
    btn_Internet->setVisible(!m_ownCode && service.input == AccountService::Input::ServiceCode);
}

// The reply row and Send appear only while the network expects further action. Back is hidden
// while a request is pending, and its text depends on whether a reply is expected.
void Tussdfrm::ShowConversation()
{
    Memo1->hide();
    lblUssdInf->show();
    USSDinf->show();
    btn_Internet->hide();
    UserEdit->clear();
    UserEdit->setVisible(m_furtherActionPending);
    lblUssdStr->setVisible(m_furtherActionPending);
    lblUssdStr->setText(GetString(9070_msg));
    btnSend->setVisible(m_furtherActionPending);
    btnSend->setText(GetString(9071_msg));
    btnBack->setVisible(!IsRequestPending());
    btnBack->setText(m_furtherActionPending ? GetString(9072_msg) : GetString(9053_msg));
    if (m_furtherActionPending)
        UserEdit->setFocus();
    Render();
}

// Rewrites the whole conversation and scrolls to the bottom, so the newest line stays in view.
void Tussdfrm::Render()
{
    USSDinf->setHtml(m_conversation.Html());
    USSDinf->verticalScrollBar()->setValue(USSDinf->verticalScrollBar()->maximum());
}

// Enter in the field also comes here, so a hidden or disabled Send is ignored. A reply must not be
// empty and keeps the earlier lines. A first request needs input only if the service asks for it,
// and it starts a fresh conversation.
void Tussdfrm::btnSendClick()
{
    if (btnSend->isHidden() || !btnSend->isEnabled())
        return;
    if (m_furtherActionPending) {
        const QString reply = UserEdit->text().trimmed();
        if (reply.isEmpty())
            return;
        m_furtherActionPending = false;
        SendText(reply);
        return;
    }
    const AccountService& service = AccountServices()[std::size_t(m_entry)];
    const QString input = UserEdit->text().trimmed();
    if (!m_ownCode && service.input != AccountService::Input::None && input.isEmpty())
        return;
    const QString request = m_ownCode ? m_ownCode->code : ComposeUssdRequest(service, input);
    m_conversation.Clear();
    SendText(request);
}

// sent receives false at once when there is no engine; otherwise it gets the engine's result
// through SendText.
void Tussdfrm::SendRequest(const QString& request, std::function<void(bool)> sent)
{
    if (!g_blBase) {
        sent(false);
        return;
    }
    m_furtherActionPending = false;
    m_conversation.Clear();
    SendText(request, std::move(sent));
}

// A request counts as pending while the answer timer runs or while the engine reports a USSD send
// in progress.
bool Tussdfrm::IsRequestPending() const
{
    return USSDTimer.isActive() || (g_blBase && IsSendingUssd(g_blBase));
}

// The length is counted in UTF-8 bytes, so 100 characters taking 2 bytes each count as 200. Every
// early exit calls sent with false.
void Tussdfrm::SendText(const QString& text, std::function<void(bool)> sent)
{
    TBL_base* base = g_blBase;
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() > TBL_Ussd::kMaxRequestLength) {
        ShowMessageBox(window(), GetString(2043_msg), BoxKind::Information);
        if (sent)
            sent(false);
        return;
    }
    if (!base) {
        SendFailed(9003_msg);
        if (sent)
            sent(false);
        return;
    }
    // Nothing else is asked while the modem takes the request. The request shows at once: the
    // network's answer may come before the modem's OK.
    SetSendingEnabled(false);
    m_conversation.AddRequest(text);
    m_conversation.SetWaiting(1);
    ShowConversation();
    // If the window is destroyed before the callback runs, the QPointer skips the window's part,
    // but sent is still called.
    QPointer<Tussdfrm> self(this);
    SendUssd(base, bytes, [self, sent = std::move(sent)](int result) {
        if (self)
            self->RequestAnswered(result);
        if (sent)
            sent(result == TBL_Ussd::kSent);
    });
}

// On failure the conversation is dropped and an error names either a bad length or a general
// failure. On success the timer starts only if the engine is waiting for the network.
void Tussdfrm::RequestAnswered(int result)
{
    if (result != TBL_Ussd::kSent) {
        m_conversation.Clear();
        SetSendingEnabled(true);
        SendFailed(result == TBL_Ussd::kBadLength ? 2043_msg : 9003_msg);
        return;
    }
    if (g_blBase && GetUssdState(g_blBase) == UssdState::Waiting)
        StartWaiting();
    ShowConversation();
}

// Restores the lists, the choice view and the Account button and stops the timer, then shows the
// error.
void Tussdfrm::SendFailed(MsgId message)
{
    if (m_setAccountListEnabled)
        m_setAccountListEnabled(true);
    ShowChoice();
    StopWaiting();
    SetAccountButtonEnabled(true);
    ShowMessageBox(window(), GetString(message), BoxKind::Error);
}

// The session is cancelled only when the network was waiting for a reply.
void Tussdfrm::btnBackClick()
{
    if (m_furtherActionPending)
        CancelUssd();
    ShowChoice();
}

// The member has the same name as the engine function, so the global function is reached with ::.
void Tussdfrm::CancelUssd()
{
    m_furtherActionPending = false;
    if (TBL_base* base = g_blBase)
        ::CancelUssd(base);
}

void Tussdfrm::RegisterHandlers(MessageRouter& router)
{
    router.On(WM_USSD_STATE, [this](WPARAM, LPARAM) {
        RefreshUssdState();
        return LRESULT{0};
    });
    // The engine waits on this message and keeps the record: copy it, release the engine, then
    // decode the copy.
    router.On(WM_ENGINE_USSD_DATA, [this](WPARAM, LPARAM lParam) {
        // The same value goes back to the engine and is the handler's result, even for a null
        // record.
        constexpr LRESULT kReceived = 255;
        if (!lParam) {
            ReplyMessage(kReceived);
            return kReceived;
        }
        UssdReply record;
        // The record is copied before ReplyMessage releases the engine, after which the record may
        // change.
        std::memcpy(&record, reinterpret_cast<const void*>(lParam), sizeof record);
        ReplyMessage(kReceived);
        TakeUssdData(record);
        return kReceived;
    });
}

// A FurtherAction answer opens the reply row, and any other known outcome closes it; Unknown
// leaves it as it was. Every answer ends the waiting.
void Tussdfrm::TakeUssdData(const UssdReply& record)
{
    TBL_base* base = g_blBase;
    if (!base)
        return;
    const UssdAnswer answer = TakeUssdAnswer(base, record);
    if (answer.outcome == UssdOutcome::FurtherAction)
        m_furtherActionPending = true;
    else if (answer.outcome != UssdOutcome::Unknown)
        m_furtherActionPending = false;
    m_conversation.AddAnswer(answer);
    StopWaiting();
    ShowConversation();
}

void Tussdfrm::SetSendingEnabled(bool enabled)
{
    btnSend->setEnabled(enabled);
    UserEdit->setEnabled(enabled);
    if (m_setAccountListEnabled)
        m_setAccountListEnabled(enabled);
}

void Tussdfrm::StartWaiting()
{
    m_ticks = 0;
    m_waitStarted = platform::clock().now();
    USSDTimer.start();
}

void Tussdfrm::StopWaiting()
{
    USSDTimer.stop();
    m_ticks = 0;
}

// With no engine this acts as Reset. Ended enables the Account button if the shell sets no
// Internet-button check or that check returns true. Waiting locks sending and navigation and
// starts the timer unless it is already running.
void Tussdfrm::RefreshUssdState()
{
    TBL_base* base = g_blBase;
    const UssdState state = base ? GetUssdState(base) : UssdState::Reset;
    switch (state) {
    case UssdState::Reset:
        SetSendingEnabled(false);
        break;
    case UssdState::Ended:
        SetSendingEnabled(true);
        StopWaiting();
        SetAccountButtonEnabled(!m_shell.internetButtonEnabled || m_shell.internetButtonEnabled());
        UserEdit->clear();
        break;
    case UssdState::Waiting:
        SetSendingEnabled(false);
        if (!USSDTimer.isActive())
            StartWaiting();
        btnBack->hide();
        SetNavigationEnabled(false);
        break;
    case UssdState::Answered:
        SetSendingEnabled(true);
        StopWaiting();
        UserEdit->setEnabled(true);
        SetNavigationEnabled(true);
        break;
    }
}

// Each tick locks the Account button. Before kAnswerWait the waiting mark cycles: ticks 1, 2 and 3
// give 2, 3 and 1. After that, every control is unlocked, the pending reply is dropped and a
// notice ends the conversation.
void Tussdfrm::USSDTimerTimer()
{
    SetAccountButtonEnabled(false);
    ++m_ticks;
    if (platform::clock().now() - m_waitStarted < kAnswerWait) {
        m_conversation.SetWaiting(m_ticks % 3 + 1);
        Render();
        return;
    }
    StopWaiting();
    if (m_setAccountListEnabled)
        m_setAccountListEnabled(true);
    SetAccountButtonEnabled(true);
    btnSend->setEnabled(true);
    UserEdit->setEnabled(true);
    SetNavigationEnabled(true);
    m_furtherActionPending = false;
    m_conversation.AddNotice(GetString(9060_msg));
    ShowConversation();
}

// Any state but Ready drops a pending reply, and the engine's USSD state is reset with whether the
// device is ready.
void Tussdfrm::DeviceStateChanged(DeviceState state)
{
    if (state != DeviceState::Ready)
        m_furtherActionPending = false;
    if (TBL_base* base = g_blBase)
        ResetUssd(base, state == DeviceState::Ready);
}

void Tussdfrm::SetNavigationEnabled(bool enabled)
{
    if (m_shell.setNavigationEnabled)
        m_shell.setNavigationEnabled(enabled);
}

void Tussdfrm::SetAccountButtonEnabled(bool enabled)
{
    if (m_shell.setAccountButtonEnabled)
        m_shell.setAccountButtonEnabled(enabled);
}

// The page opens in the desktop's default handler for links.
void Tussdfrm::btn_InternetClick()
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kInternetPackagesUrl)));
}
