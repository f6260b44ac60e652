/*
 * Checks the text PortProblemMessage builds for each port problem. The texts come from a
 * TResStringManager holding three test templates, installed as the global string source for each
 * parameterised case. A separate test checks that HeldByModemManager recognises the holder by its
 * process name.
 */
#include "app/state/PortProblemMessage.h"

#include "ui_common/TResStringManager.h"

#include <gtest/gtest.h>

namespace {

struct MessageCase {
    const char* name;
    PortProblem problem;
    bool heldByModemManager;
    const char* expected;
};

class PortProblemMessages : public testing::TestWithParam<MessageCase> {
protected:
    // In the templates, %1 is the port and %2 is either the holding program or the rule path
    // passed to PortProblemMessage.
    PortProblemMessages()
        : m_texts(StringTable{{9111, QStringLiteral("busy %1 by %2")},
                              {9112, QStringLiteral("ModemManager holds %1; rule %2")},
                              {9113, QStringLiteral("no permission for %1: group dialout")}})
    {
        SetResStringManager(&m_texts);
    }
    // Uninstalls the string source so no pointer to the destroyed m_texts is left installed.
    ~PortProblemMessages() override { SetResStringManager(nullptr); }

    TResStringManager m_texts;
};

TEST_P(PortProblemMessages, NameThePortAndTheFix)
{
    const MessageCase& c = GetParam();
    EXPECT_EQ(PortProblemMessage(c.problem, c.heldByModemManager, QStringLiteral("/x/77-modemdesk.rules")),
              QString::fromUtf8(c.expected));
}

// Gives gtest the case name to print instead of a byte dump of the struct.
void PrintTo(const MessageCase& c, std::ostream* out)
{
    *out << c.name;
}

// For example, Busy held by minicom with no ModemManager flag must give "busy /dev/ttyUSB2 by
// minicom", and None must give an empty string.
INSTANTIATE_TEST_SUITE_P(
    Problems, PortProblemMessages,
    testing::Values(
        MessageCase{"None", {PortProblem::None, QStringLiteral("/dev/ttyUSB2"), {}}, false, ""},
        MessageCase{"BusyByAnotherProgram", {PortProblem::Busy, QStringLiteral("/dev/ttyUSB2"), QStringLiteral("minicom")},
                    false, "busy /dev/ttyUSB2 by minicom"},
        MessageCase{"HeldByModemManager",
                    {PortProblem::Busy, QStringLiteral("/dev/ttyUSB2"), QStringLiteral("ModemManager")}, true,
                    "ModemManager holds /dev/ttyUSB2; rule /x/77-modemdesk.rules"},
        MessageCase{"NoPermission", {PortProblem::NoPermission, QStringLiteral("/dev/ttyUSB2"), {}}, false,
                    "no permission for /dev/ttyUSB2: group dialout"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PortProblemHolder, ModemManagerIsKnownByItsProcessName)
{
    EXPECT_TRUE(HeldByModemManager({PortProblem::Busy, QStringLiteral("/dev/ttyUSB2"), QStringLiteral("ModemManager")}));
    // Any other process name, here minicom, is not taken for ModemManager.
    EXPECT_FALSE(HeldByModemManager({PortProblem::Busy, QStringLiteral("/dev/ttyUSB2"), QStringLiteral("minicom")}));
}

} // namespace
