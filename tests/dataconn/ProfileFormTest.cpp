/*
 * Tests ValidateProfileForm and BuildProfileRecord. The validator runs its checks over a
 * ProfileFormInput against the names already listed and returns the first failing message, filling
 * a NetConfigRecord when every check passes; the builder turns the same input into the record's
 * text fields. Each table case starts from filled(), a valid add-window input, and applies one
 * change. Names are matched with surrounding blanks ignored on both sides but stored as typed.
 */
#include "dataconn/ProfileForm.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>

namespace {

// A valid input: name, dial number and a manually typed APN whose edit is enabled; DNS and PDP
// settings keep their defaults.
ProfileFormInput filled()
{
    ProfileFormInput in;
    in.name = QStringLiteral("My web");
    in.dialNumber = QStringLiteral("*99#");
    in.manualApn = true;
    in.apn = QStringLiteral("internet.op-1.com");
    in.apnEditEnabled = true;
    return in;
}

struct CheckCase {
    const char* name;
    std::function<void(ProfileFormInput&)> change;
    // The value of the returned failure, or 0 when the validator returns nothing.
    int message;  // 0: accepted
};

void PrintTo(const CheckCase& c, std::ostream* out)
{
    *out << c.name;
}

// Cases that also clear the name still expect the APN, DNS or PDP message, so those checks report
// first. A standby DNS alone passes; a blank inside the APN or an APN of only blanks fails, while
// a quote or trailing blanks pass; with automatic APN the APN text is not checked.
const CheckCase kChecks[] = {
    {"Accepted", [](ProfileFormInput&) {}, 0},
    {"ManualApnEmpty", [](ProfileFormInput& in) { in.apn.clear(); in.name.clear(); }, 3111},
    {"ManualDnsBothBlank", [](ProfileFormInput& in) { in.manualDns = true; in.name.clear(); }, 3112},
    {"ManualDnsStandbyOnly", [](ProfileFormInput& in) { in.manualDns = true; in.standbyDns = QStringLiteral("8.8.4.4"); }, 0},
    {"ManualPdpBlank", [](ProfileFormInput& in) { in.manualPdpAddress = true; in.name.clear(); }, 3113},
    {"NameOfBlanks", [](ProfileFormInput& in) { in.name = QStringLiteral("   "); }, 3059},
    {"DuplicateName", [](ProfileFormInput& in) { in.name = QStringLiteral("Office"); }, 3060},
    {"DuplicateButForBlanks", [](ProfileFormInput& in) { in.name = QStringLiteral(" Office "); }, 3060},
    {"DuplicateOfALineWithBlanks", [](ProfileFormInput& in) { in.name = QStringLiteral("Home"); }, 3060},
    {"ApnWithBlankInside", [](ProfileFormInput& in) { in.apn = QStringLiteral("my apn"); }, 3165},
    {"ApnOfBlanksOnly", [](ProfileFormInput& in) { in.apn = QStringLiteral("   "); }, 3165},
    {"ApnWithQuote", [](ProfileFormInput& in) { in.apn = QStringLiteral("a\"b"); }, 0},
    {"ApnTrailingBlanks", [](ProfileFormInput& in) { in.apn = QStringLiteral("web  "); }, 0},
    {"AutomaticApnAnything", [](ProfileFormInput& in) { in.manualApn = false; in.apn = QStringLiteral("x y"); }, 0},
};

class ProfileFormChecks : public testing::TestWithParam<CheckCase> {};

TEST_P(ProfileFormChecks, FirstFailingCheckGivesItsMessage)
{
    ProfileFormInput in = filled();
    GetParam().change(in);
    NetConfigRecord record;
    // " Home " holds blanks, so "Home" is a duplicate once blanks are ignored on both sides.
    const QStringList lines{QStringLiteral("Office"), QStringLiteral(" Home ")};
    // Add mode with no current name: any match among the lines is a duplicate.
    const auto failed = ValidateProfileForm(in, lines, ProfileWindow::Add, QString(), &record);
    EXPECT_EQ(failed ? failed->value : 0, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileFormChecks, testing::ValuesIn(kChecks),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ProfileForm, EditWindowMayKeepItsOwnNameAndStoresBlankAddressesEmpty)
{
    ProfileFormInput in = filled();
    in.name = QStringLiteral("Office");
    in.manualDns = true;
    in.standbyDns = QStringLiteral("8.8.4.4");
    NetConfigRecord edited;
    // In Edit mode a name equal to the edited profile's own is not a duplicate, and the blank
    // primary DNS goes into the record as an empty text.
    EXPECT_FALSE(ValidateProfileForm(in, {QStringLiteral("Office")}, ProfileWindow::Edit, QStringLiteral("Office"), &edited));
    EXPECT_EQ(edited.text(NetConfigRecord::PrimaryDns), "");
    EXPECT_EQ(edited.text(NetConfigRecord::StandbyDns), "8.8.4.4");
    const NetConfigRecord added = BuildProfileRecord(in, ProfileWindow::Add);
    EXPECT_EQ(added.text(NetConfigRecord::PrimaryDns), "0.0.0.0");
}

TEST(ProfileForm, RecordKeepsTheNameAsTypedAndTheModes)
{
    ProfileFormInput in = filled();
    in.name = QStringLiteral(" Spaced ");
    in.saveCredentials = true;
    in.userName = QStringLiteral("ann");
    in.password = QStringLiteral("pw");
    in.chap = true;
    // Manual APN is stored as ApnMode "0", the untouched DNS as DnsMode "1" with an empty primary
    // address, and chap as AuthType "CHAP".
    const NetConfigRecord r = BuildProfileRecord(in, ProfileWindow::Add);
    EXPECT_EQ(r.name(), " Spaced ");
    EXPECT_EQ(r.text(NetConfigRecord::ApnMode), "0");
    EXPECT_EQ(r.text(NetConfigRecord::Apn), "internet.op-1.com");
    EXPECT_EQ(r.text(NetConfigRecord::DnsMode), "1");
    EXPECT_EQ(r.text(NetConfigRecord::PrimaryDns), "");
    EXPECT_EQ(r.text(NetConfigRecord::PdpType), "IP");
    EXPECT_EQ(r.text(NetConfigRecord::AuthType), "CHAP");
    EXPECT_EQ(r.text(NetConfigRecord::SaveCredentials), "1");
    EXPECT_EQ(r.text(NetConfigRecord::UserName), "ann");
}

} // namespace
