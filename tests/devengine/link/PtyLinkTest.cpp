/*
 * Opens a PtyLink on a real pseudo-terminal and checks both directions: bytes written to the peer
 * descriptor reach the data handler, bytes written through the link can be read back at the peer,
 * and closing the peer calls the closed handler. The handlers may run away from the test's own
 * thread, so they change received and closed under the mutex and notify the condition variable
 * that the test waits on.
 */
#include "devengine/link/PtyLink.h"

#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <unistd.h>

namespace {

// A real pseudo-terminal: bytes from the peer reach the data handler, and the peer going away
// is seen as the port vanishing.
TEST(PtyLink, DeliversBytesAndReportsAVanishedPeer)
{
    devengine::PtyLink link;
    std::mutex mutex;
    std::condition_variable changed;
    std::string received;
    bool closed = false;
    link.setDataHandler([&](const char* data, std::size_t size) {
        std::lock_guard lock(mutex);
        received.append(data, size);
        changed.notify_all();
    });
    link.setClosedHandler([&] {
        std::lock_guard lock(mutex);
        closed = true;
        changed.notify_all();
    });
    ASSERT_TRUE(link.open());

    ASSERT_EQ(::write(link.peerFd(), "\r\nOK\r\n", 6), 6);
    // The lock is held whenever the predicate is checked, so the handler cannot append while
    // received is being compared; each wait gives up after ten seconds.
    std::unique_lock lock(mutex);
    EXPECT_TRUE(platform::clock().waitFor(changed, lock, std::chrono::seconds(10),
                                          [&] { return received == "\r\nOK\r\n"; }));
    lock.unlock();

    EXPECT_TRUE(link.write("AT\r"));
    char echo[8] = {};
    EXPECT_EQ(::read(link.peerFd(), echo, sizeof echo), 3);
    EXPECT_STREQ(echo, "AT\r");

    link.closePeer();
    lock.lock();
    EXPECT_TRUE(platform::clock().waitFor(changed, lock, std::chrono::seconds(10),
                                          [&] { return closed; }));
    lock.unlock();
    link.close();
    EXPECT_FALSE(link.isOpen());
}

} // namespace
