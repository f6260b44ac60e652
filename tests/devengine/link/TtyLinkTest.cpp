/*
 * Checks how TtyLink opens a serial port. A port held by another program is refused as Busy and
 * its holder is named, a free pseudo-terminal opens with no problem and shows no other holder, and
 * open errors map to the PortProblem the user is told of.
 */
#include "devengine/link/TtyLink.h"

#include "tests/support/HeldPort.h"

#include <gtest/gtest.h>

#include <pty.h>

namespace {

TEST(TtyLink, PortHeldByAnotherProgramIsRefusedAsBusyNamingIt)
{
    testsupport::HeldPort port;
    ASSERT_TRUE(port.held());
    devengine::TtyLink link(port.path());
    EXPECT_FALSE(link.open());
    EXPECT_EQ(link.problem(), devengine::PortProblem::Busy);
    EXPECT_FALSE(link.holder().empty());
}

TEST(TtyLink, FreePortOpensAndIsNoLongerSeenAsFree)
{
    int master = -1;
    int slave = -1;
    char name[256] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    ::close(slave);
    devengine::TtyLink link(name);
    ASSERT_TRUE(link.open());
    EXPECT_EQ(link.problem(), devengine::PortProblem::None);
    // Held by this process only: no other holder is seen.
    EXPECT_EQ(devengine::otherHolderOf(name), std::nullopt);
    link.close();
    ::close(master);
}

TEST(PortAccess, OpenErrorsThatTheUserMustHearOf)
{
    EXPECT_EQ(devengine::problemOfOpenError(EBUSY), devengine::PortProblem::Busy);
    EXPECT_EQ(devengine::problemOfOpenError(EACCES), devengine::PortProblem::NoPermission);
    EXPECT_EQ(devengine::problemOfOpenError(EPERM), devengine::PortProblem::NoPermission);
    // ENOENT maps to None, so a port that does not exist is not reported as a port problem of its
    // own.
    EXPECT_EQ(devengine::problemOfOpenError(ENOENT), devengine::PortProblem::None);
}

} // namespace
