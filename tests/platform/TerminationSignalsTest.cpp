/*
 * Raises SIGTERM, SIGINT and SIGHUP in the test process. Each must come back, in raising order, as
 * a Requested signal delivered on the Qt event loop instead of ending the process. The loop is
 * pumped for up to 100 rounds of at most 10 ms each, until all three have arrived.
 */
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

TEST(TerminationSignals, EachSignalArrivesOnTheEventLoopInsteadOfEndingTheProcess)
{
    platform::TerminationSignals termination;
    std::vector<int> requested;
    QObject::connect(&termination, &platform::TerminationSignals::Requested, [&](int s) { requested.push_back(s); });

    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ASSERT_EQ(std::raise(s), 0);
    // The notifier fires once the loop looks at the socket.
    for (int round = 0; round < 100 && requested.size() < 3; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);

    EXPECT_EQ(requested, (std::vector<int>{SIGTERM, SIGINT, SIGHUP}));
}

} // namespace
