/*
 * Checks OwnUssdCodes, a list of named USSD codes kept in an ini file under a temporary folder,
 * and the requests composed for the built-in account services. A second OwnUssdCodes on the same
 * path, after Load, sees what the first saved, in the same order.
 */
#include "services/AccountServices.h"
#include "services/OwnUssdCodes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

class OwnUssdCodesTest : public testing::Test {
protected:
    // Each test gets its own QTemporaryDir, removed with the fixture, so no ini file carries over
    // between tests.
    std::string Path() const { return (m_dir.path() + QStringLiteral("/app.ini")).toStdString(); }

    QTemporaryDir m_dir;
};

TEST_F(OwnUssdCodesTest, KeptAcrossLoadsInTheirOrder)
{
    OwnUssdCodes codes(Path());
    ASSERT_TRUE(codes.Add({QStringLiteral("Roaming"), QStringLiteral("*140#")}));
    ASSERT_TRUE(codes.Add({QStringLiteral("Minutes"), QStringLiteral("*131*2#")}));
    // Removing index 0 drops Roaming; Bonus is then appended after Minutes, and that is the order
    // the second object loads.
    ASSERT_TRUE(codes.Remove(0));
    ASSERT_TRUE(codes.Add({QStringLiteral("Bonus"), QStringLiteral("*122#")}));

    OwnUssdCodes again(Path());
    again.Load();
    EXPECT_EQ(again.Codes(), (std::vector<OwnUssdCodes::Code>{{QStringLiteral("Minutes"), QStringLiteral("*131*2#")},
                                                              {QStringLiteral("Bonus"), QStringLiteral("*122#")}}));
}

TEST_F(OwnUssdCodesTest, RefusesBadCodesAndAFullList)
{
    OwnUssdCodes codes(Path());
    // Refused: an empty name, a quote or letters in the code, a newline in the name, and a code
    // one longer than kMaxCodeLength.
    EXPECT_FALSE(codes.Add({QStringLiteral(""), QStringLiteral("*1#")}));
    EXPECT_FALSE(codes.Add({QStringLiteral("Text"), QStringLiteral("*1\"#")}));
    EXPECT_FALSE(codes.Add({QStringLiteral("Letters"), QStringLiteral("*abc#")}));
    EXPECT_FALSE(codes.Add({QStringLiteral("Two\nlines"), QStringLiteral("*1#")}));
    EXPECT_FALSE(codes.Add({QStringLiteral("Long"), QString(OwnUssdCodes::kMaxCodeLength + 1, QLatin1Char('1'))}));
    // Adding kMaxCodes entries succeeds and one more fails. Index kMaxCodes is one past the last
    // entry, so Remove refuses it.
    for (std::size_t i = 0; i < OwnUssdCodes::kMaxCodes; ++i)
        ASSERT_TRUE(codes.Add({QStringLiteral("Code %1").arg(i), QStringLiteral("*%1#").arg(i)}));
    EXPECT_FALSE(codes.Add({QStringLiteral("One more"), QStringLiteral("*9#")}));
    EXPECT_FALSE(codes.Remove(OwnUssdCodes::kMaxCodes));
}

TEST_F(OwnUssdCodesTest, DamagedEntriesAreLeftOut)
{
    // The count says 40 but only three entries exist. Entry 2's code is not digits and symbols,
    // and entry 3 has an empty name, so only entry 1 loads.
    std::ofstream(Path()) << "[my service codes]\ncount=40\nname1=Good\ncode1=*100#\nname2=Bad\ncode2=rm -rf\n"
                             "name3=\ncode3=*1#\n";
    OwnUssdCodes codes(Path());
    codes.Load();
    EXPECT_EQ(codes.Codes(), (std::vector<OwnUssdCodes::Code>{{QStringLiteral("Good"), QStringLiteral("*100#")}}));
}

TEST(AccountServicesTest, RequestsOfTheServices)
{
    const auto& services = AccountServices();
    // Services 0 and 2 ignore the argument, service 3 puts it between its prefix and #, and
    // service 4 uses the argument as the whole request.
    EXPECT_EQ(ComposeUssdRequest(services[0], {}), QStringLiteral("*111#"));
    EXPECT_EQ(ComposeUssdRequest(services[2], QStringLiteral("ignored")), QStringLiteral("*121#"));
    EXPECT_EQ(ComposeUssdRequest(services[3], QStringLiteral("0042")), QStringLiteral("*123*0042#"));
    EXPECT_EQ(ComposeUssdRequest(services[4], QStringLiteral("*100#")), QStringLiteral("*100#"));
}

} // namespace
