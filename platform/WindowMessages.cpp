#include "platform/WindowMessages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

const QEvent::Type kMessageEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

// Qt hands a posted event from one thread to the other under its own locks, which
// ThreadSanitizer does not see (Qt is not built with it): these tell it that the handover
// orders what the poster wrote before what the receiver reads.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_release(void* address);
extern "C" void __tsan_acquire(void* address);
void HandOver(QEvent* event) { __tsan_release(event); }
void TakeOver(QEvent* event) { __tsan_acquire(event); }
#else
void HandOver(QEvent*) {}
void TakeOver(QEvent*) {}
#endif

// The answer slot of one SendMessage from a foreign thread. The sender waits on it; the event
// fills it when the handler returns, or empty when the event is dropped unhandled.
struct SendReply {
    std::mutex mutex;
    std::condition_variable done;
    bool answered = false;
    LRESULT result = 0;

    // Only the first answer counts; true when this was it.
    bool answer(LRESULT value)
    {
        std::lock_guard guard(mutex);
        if (answered)
            return false;
        answered = true;
        result = value;
        done.notify_all();
        return true;
    }
};

// The send each handler now running on this thread may answer early; nullptr for posted messages
// and same-thread sends, so a nested handler never answers an outer one's sender.
thread_local std::vector<SendReply*> t_repliesInProgress;

// Marks reply as the current handler's for the scope of one WndProc call.
class ReplyScope {
public:
    explicit ReplyScope(SendReply* reply) { t_repliesInProgress.push_back(reply); }
    ~ReplyScope() { t_repliesInProgress.pop_back(); }
    ReplyScope(const ReplyScope&) = delete;
    ReplyScope& operator=(const ReplyScope&) = delete;
};

// One queued message; a sent one carries the slot its sender waits on, a posted one may own a
// payload until a handler adopts it.
class MessageEvent final : public QEvent {
public:
    MessageEvent(UINT msg, WPARAM wParam, LPARAM lParam, std::shared_ptr<SendReply> reply = {},
                 PayloadFree freePayload = nullptr)
        : QEvent(kMessageEventType), m_msg(msg), m_wParam(wParam), m_lParam(lParam),
          m_reply(std::move(reply)), m_freePayload(freePayload)
    {
    }
    // An event deleted without being handled (its target died, the application quit) still
    // releases a waiting sender and frees its payload.
    ~MessageEvent() override
    {
        if (m_reply)
            m_reply->answer(0);
        if (m_freePayload)
            m_freePayload(m_wParam, m_lParam);
    }

    UINT m_msg;
    WPARAM m_wParam;
    LPARAM m_lParam;
    std::shared_ptr<SendReply> m_reply;
    PayloadFree m_freePayload;
};

// The hidden UI-thread object that receives a target's queued messages.
class Mailbox final : public QObject {
public:
    explicit Mailbox(MessageTarget* target) : m_target(target) {}

    bool event(QEvent* e) override;

    MessageTarget* m_target; // cleared under the registry lock when the target dies
    int m_deliveries = 0;    // handlers of this mailbox now running on the UI thread
    bool m_refusesSends = false; // under the registry lock
};

// Every live target and its mailbox.
class TargetRegistry {
public:
    static TargetRegistry& instance()
    {
        static TargetRegistry registry;
        return registry;
    }

    void add(MessageTarget* target, Mailbox* mailbox)
    {
        std::lock_guard guard(m_mutex);
        m_mailboxes[target] = mailbox;
    }

    Mailbox* remove(MessageTarget* target)
    {
        std::lock_guard guard(m_mutex);
        auto it = m_mailboxes.find(target);
        if (it == m_mailboxes.end())
            return nullptr;
        Mailbox* mailbox = it->second;
        mailbox->m_target = nullptr;
        m_mailboxes.erase(it);
        return mailbox;
    }

    bool contains(MessageTarget* target)
    {
        std::lock_guard guard(m_mutex);
        return m_mailboxes.count(target) != 0;
    }

    // Queues the event for a live target; takes ownership of the event either way.
    bool post(MessageTarget* target, std::unique_ptr<MessageEvent> event)
    {
        std::lock_guard guard(m_mutex);
        auto it = m_mailboxes.find(target);
        if (it == m_mailboxes.end())
            return false;
        HandOver(event.get());
        QCoreApplication::postEvent(it->second, event.release());
        return true;
    }

    // The thread on which the target's handler runs, or nullptr when it is gone.
    QThread* handlerThread(MessageTarget* target)
    {
        std::lock_guard guard(m_mutex);
        auto it = m_mailboxes.find(target);
        return it == m_mailboxes.end() ? nullptr : it->second->thread();
    }

    void refuseSends(MessageTarget* target)
    {
        std::lock_guard guard(m_mutex);
        auto it = m_mailboxes.find(target);
        if (it != m_mailboxes.end())
            it->second->m_refusesSends = true;
    }

    bool refusesSends(MessageTarget* target)
    {
        std::lock_guard guard(m_mutex);
        auto it = m_mailboxes.find(target);
        return it != m_mailboxes.end() && it->second->m_refusesSends;
    }

    MessageTarget* targetOf(const Mailbox* mailbox)
    {
        std::lock_guard guard(m_mutex);
        return mailbox->m_target;
    }

private:
    std::mutex m_mutex;
    std::unordered_map<MessageTarget*, Mailbox*> m_mailboxes;
};

bool Mailbox::event(QEvent* e)
{
    TakeOver(e);
    if (e->type() != kMessageEventType)
        return QObject::event(e);
    auto* message = static_cast<MessageEvent*>(e);
    MessageTarget* target = TargetRegistry::instance().targetOf(this);
    if (!target)
        return true;
    // A sent message that came in before the target stopped answering is dropped; its sender
    // has been released (the event's end answers it).
    if (message->m_reply && TargetRegistry::instance().refusesSends(target))
        return true;
    // While a handler runs, its target's death defers the mailbox's deletion (see ~MessageTarget).
    ++m_deliveries;
    // The handler adopts the payload.
    message->m_freePayload = nullptr;
    LRESULT result = 0;
    {
        ReplyScope scope(message->m_reply.get());
        result = target->WndProc(message->m_msg, message->m_wParam, message->m_lParam);
    }
    --m_deliveries;
    if (message->m_reply)
        message->m_reply->answer(result);
    return true;
}

QThread* uiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app ? app->thread() : QThread::currentThread();
}

// Whether a sender still has someone to answer it.
bool receiverGone(HWND hwnd)
{
    return !IsWindow(hwnd) || !QCoreApplication::instance() || QCoreApplication::closingDown();
}

} // namespace

MessageTarget::MessageTarget()
{
    auto* mailbox = new Mailbox(this);
    QThread* ui = uiThread();
    if (mailbox->thread() != ui)
        mailbox->moveToThread(ui);
    TargetRegistry::instance().add(this, mailbox);
}

MessageTarget::~MessageTarget()
{
    Mailbox* mailbox = TargetRegistry::instance().remove(this);
    if (!mailbox)
        return;
    // Deleting the mailbox discards its queued messages and releases their senders. A target that
    // dies inside its own handler, or on another thread, leaves that to the UI thread's loop; its
    // messages are dropped meanwhile because the mailbox no longer knows it.
    if (QThread::currentThread() == mailbox->thread() && mailbox->m_deliveries == 0)
        delete mailbox;
    else
        mailbox->deleteLater();
}

bool IsWindow(HWND hwnd)
{
    return hwnd && TargetRegistry::instance().contains(hwnd);
}

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return hwnd && TargetRegistry::instance().post(hwnd, std::make_unique<MessageEvent>(msg, wParam, lParam));
}

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, PayloadFree free)
{
    auto event = std::make_unique<MessageEvent>(msg, wParam, lParam, nullptr, free);
    return hwnd && TargetRegistry::instance().post(hwnd, std::move(event));
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!hwnd)
        return 0;
    QThread* handlerThread = TargetRegistry::instance().handlerThread(hwnd);
    if (!handlerThread)
        return 0;
    if (handlerThread == QThread::currentThread()) {
        ReplyScope scope(nullptr);
        return hwnd->WndProc(msg, wParam, lParam);
    }

    if (TargetRegistry::instance().refusesSends(hwnd))
        return 0;
    auto reply = std::make_shared<SendReply>();
    if (!TargetRegistry::instance().post(hwnd, std::make_unique<MessageEvent>(msg, wParam, lParam, reply)))
        return 0;
    // The handler normally answers; the periodic check covers an application that quits without
    // ever delivering the message.
    std::unique_lock lock(reply->mutex);
    while (!reply->answered) {
        if (reply->done.wait_for(lock, std::chrono::milliseconds(50)) == std::cv_status::timeout
            && (receiverGone(hwnd) || TargetRegistry::instance().refusesSends(hwnd)))
            break;
    }
    return reply->result;
}

void StopAnsweringSends(HWND hwnd)
{
    if (hwnd)
        TargetRegistry::instance().refuseSends(hwnd);
}

bool ReplyMessage(LRESULT result)
{
    if (t_repliesInProgress.empty() || !t_repliesInProgress.back())
        return false;
    return t_repliesInProgress.back()->answer(result);
}
