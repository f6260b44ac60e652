/*
 * Checks the window-message layer. PostMessage queues a message for the target's handler to run
 * later on the UI thread. SendMessage runs the handler at once when called on the UI thread, and a
 * foreign thread blocks until the UI thread answers; ReplyMessage can release such a sender early.
 * Sends and posts to a destroyed or null handle are refused or dropped, and StopAnsweringSends
 * releases blocked foreign senders. A free function passed to PostMessage runs only when its
 * message is never delivered. runPostedMessages drives delivery by flushing Qt's posted events.
 */
#include "MessageRecorder.h"

#include "platform/WindowMessages.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Records every message it handles and the thread it handled it on; answers wParam * 2.
class RecordingTarget : public MessageRecorder {
public:
    RecordingTarget()
    {
        // Doubling makes the answer show it came from this handler: 21 gives 42, and 5 gives 10.
        answer = [](WPARAM wParam) { return static_cast<LRESULT>(wParam * 2); };
    }
};

constexpr UINT kMsg = WM_USER + 1;

// Posted messages reach their handlers only when Qt delivers posted events, so tests call this
// after posting.
void runPostedMessages()
{
    QCoreApplication::sendPostedEvents();
}

// Sends from a worker thread while the UI thread keeps handling messages; returns the answer.
LRESULT sendFromForeignThread(HWND hwnd, WPARAM wParam)
{
    // The UI thread keeps processing events while it waits. A foreign SendMessage blocks until the
    // UI thread handles the message, so waiting with join alone would never end.
    std::atomic<bool> done{false};
    LRESULT answer = 0;
    std::thread sender([&] {
        answer = SendMessage(hwnd, kMsg, wParam, 0);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents();
    sender.join();
    return answer;
}

TEST(WindowMessages, PostsFromAForeignThreadArriveOnTheUiThreadInOrder)
{
    RecordingTarget target;
    std::thread poster([&] {
        for (WPARAM i = 0; i < 50; ++i)
            EXPECT_TRUE(PostMessage(target.handle(), kMsg, i, 0));
    });
    poster.join();
    // join ensures all 50 posts have returned, so an empty list proves none ran inside
    // PostMessage.
    EXPECT_TRUE(target.received.empty()) << "a post must not run the handler at once";
    runPostedMessages();

    ASSERT_EQ(target.received.size(), 50u);
    for (WPARAM i = 0; i < 50; ++i) {
        EXPECT_EQ(target.received[i].wParam, i);
        EXPECT_EQ(target.received[i].thread, QCoreApplication::instance()->thread());
    }
}

TEST(WindowMessages, SendFromAForeignThreadReturnsTheHandlersAnswer)
{
    RecordingTarget target;
    const LRESULT answer = sendFromForeignThread(target.handle(), 21);

    EXPECT_EQ(answer, 42);
    ASSERT_EQ(target.received.size(), 1u);
    EXPECT_EQ(target.received[0].thread, QCoreApplication::instance()->thread());
}

// Releases its sender early with 255, then finishes its work and returns something else.
class EarlyReplyTarget final : public MessageTarget {
public:
    LRESULT WndProc(UINT, WPARAM, LPARAM) override
    {
        // ReplyMessage reports whether there was a sender to release. The second call finds it
        // already released, and m_repliedTwice starts true so the test sees it set to false.
        m_replied = ReplyMessage(255);
        m_repliedTwice = ReplyMessage(1);
        return 7;
    }
    bool m_replied = false;
    bool m_repliedTwice = true;
};

TEST(WindowMessages, ReplyMessageAnswersAForeignSenderBeforeTheHandlerEnds)
{
    EarlyReplyTarget target;
    const LRESULT answer = sendFromForeignThread(target.handle(), 0);

    // The sender gets the early reply of 255, not the handler's return value of 7.
    EXPECT_EQ(answer, 255);
    EXPECT_TRUE(target.m_replied);
    EXPECT_FALSE(target.m_repliedTwice);
}

TEST(WindowMessages, ReplyMessageDoesNothingOutsideAForeignSend)
{
    EarlyReplyTarget target;
    EXPECT_EQ(SendMessage(target.handle(), kMsg, 0, 0), 7) << "a same-thread send has no one to release";
    EXPECT_FALSE(target.m_replied);

    PostMessage(target.handle(), kMsg, 0, 0);
    runPostedMessages();
    EXPECT_FALSE(target.m_replied);
    // Outside any handler there is no sender to release either.
    EXPECT_FALSE(ReplyMessage(1));
}

TEST(WindowMessages, SendOnTheUiThreadRunsTheHandlerAtOnce)
{
    RecordingTarget target;
    EXPECT_EQ(SendMessage(target.handle(), kMsg, 5, 0), 10);
    EXPECT_EQ(target.received.size(), 1u);
}

TEST(WindowMessages, MessagesToADestroyedTargetAreDropped)
{
    auto target = std::make_unique<RecordingTarget>();
    const HWND hwnd = target->handle();
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(PostMessage(hwnd, kMsg, 1, 0)); // still queued when the target dies
    target.reset();

    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(PostMessage(hwnd, kMsg, 2, 0));
    // A send to a dead handle answers 0 without running anything.
    EXPECT_EQ(SendMessage(hwnd, kMsg, 3, 0), 0);
    runPostedMessages(); // the queued message must not reach the dead target
}

// Closes itself on its first message, as a window handling its own close request does.
class SelfClosingTarget final : public MessageTarget {
public:
    explicit SelfClosingTarget(int* handled) : m_handled(handled) {}
    LRESULT WndProc(UINT, WPARAM, LPARAM) override
    {
        ++*m_handled;
        // Deleting itself inside WndProc must keep the second queued message from reaching the
        // freed object, so handled stays 1.
        delete this;
        return 0;
    }
    int* m_handled;
};

TEST(WindowMessages, ATargetMayDestroyItselfInItsHandler)
{
    int handled = 0;
    auto* target = new SelfClosingTarget(&handled);
    const HWND hwnd = target->handle();
    EXPECT_TRUE(PostMessage(hwnd, kMsg, 1, 0));
    EXPECT_TRUE(PostMessage(hwnd, kMsg, 2, 0));
    runPostedMessages();
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(WindowMessages, ASenderIsReleasedWhenItsTargetDiesBeforeAnswering)
{
    auto target = std::make_unique<RecordingTarget>();
    const HWND hwnd = target->handle();
    std::atomic<bool> sending{false};
    std::thread sender([&] {
        sending = true;
        // The sender may block inside SendMessage or find the target already gone. Either way it
        // must return 0.
        EXPECT_EQ(SendMessage(hwnd, kMsg, 7, 0), 0);
    });
    while (!sending)
        std::this_thread::yield();
    // Destroying the target while a foreign send waits must release that sender, or join would
    // hang.
    target.reset();
    sender.join();
    runPostedMessages();
}

TEST(WindowMessages, ATargetThatStopsAnsweringReleasesItsSendersWithoutRunningTheHandler)
{
    RecordingTarget target;
    const HWND hwnd = target.handle();
    std::atomic<bool> sending{false};
    std::thread sender([&] {
        sending = true;
        EXPECT_EQ(SendMessage(hwnd, kMsg, 7, 0), 0);
    });
    while (!sending)
        std::this_thread::yield();
    // The UI thread does not run its loop here, as when it waits for the sending thread to end.
    StopAnsweringSends(hwnd);
    sender.join();
    EXPECT_EQ(SendMessage(hwnd, kMsg, 8, 0), 16) << "the UI thread's own sends still run";
    std::thread later([&] { EXPECT_EQ(SendMessage(hwnd, kMsg, 9, 0), 0); });
    later.join();
    runPostedMessages();
    // Only the UI thread's own send with 8 ran the handler. The foreign sends with 7 and 9
    // returned 0 without it, and runPostedMessages did not run them late.
    EXPECT_EQ(target.received.size(), 1u);
    // Posts are still delivered after foreign sends stop being answered.
    EXPECT_TRUE(PostMessage(hwnd, kMsg, 10, 0));
    runPostedMessages();
    EXPECT_EQ(target.received.size(), 2u);
}

// Counts the payloads freed by the messaging rather than by a handler.
std::atomic<int> g_payloadsFreed{0};

// Deletes the int whose address travelled as wParam and counts each call.
void countFree(WPARAM wParam, LPARAM)
{
    delete reinterpret_cast<int*>(wParam);
    ++g_payloadsFreed;
}

TEST(WindowMessages, APayloadIsFreedWhenItsMessageIsNeverDelivered)
{
    g_payloadsFreed = 0;
    auto target = std::make_unique<RecordingTarget>();
    HWND hwnd = target->handle();
    // The target dies with the message still queued, so delivery never happens and the free
    // function runs once.
    EXPECT_TRUE(PostMessage(hwnd, kMsg, reinterpret_cast<WPARAM>(new int(1)), 0, countFree));
    target.reset();
    runPostedMessages();
    EXPECT_EQ(g_payloadsFreed, 1);

    // A post to a dead handle is refused and frees its payload at once, so the count reaches 2
    // here.
    EXPECT_FALSE(PostMessage(hwnd, kMsg, reinterpret_cast<WPARAM>(new int(2)), 0, countFree));
    EXPECT_EQ(g_payloadsFreed, 2);
}

TEST(WindowMessages, ADeliveredPayloadBelongsToTheHandler)
{
    g_payloadsFreed = 0;
    RecordingTarget target;
    // The test frees the payload itself through unique_ptr. After delivery the free function must
    // not run, so the count stays 0.
    auto payload = std::make_unique<int>(3);
    EXPECT_TRUE(PostMessage(target.handle(), kMsg, reinterpret_cast<WPARAM>(payload.get()), 0, countFree));
    runPostedMessages();
    ASSERT_EQ(target.received.size(), 1u);
    EXPECT_EQ(g_payloadsFreed, 0);
}

TEST(WindowMessages, NullHandleIsNoWindow)
{
    EXPECT_FALSE(IsWindow(nullptr));
    EXPECT_FALSE(PostMessage(nullptr, kMsg, 0, 0));
    EXPECT_EQ(SendMessage(nullptr, kMsg, 0, 0), 0);
}

} // namespace
