/*
 * Turns what the profile window holds into a stored profile record after checking it.
 * ValidateProfileForm runs its checks in a fixed order and returns the message of the first one
 * that fails. It builds the record only after the blank-field and duplicate-name checks pass.
 * BuildProfileRecord stores each auto/manual choice as "1" for auto and "0" for manual, and
 * empties the value of every automatic choice.
 */
#include "dataconn/ProfileForm.h"

#include <algorithm>

namespace {

const QString kBlankAddress = QStringLiteral("0.0.0.0");

QString withoutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

bool isApnCharacter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.'
           || c == u'"';
}

std::string bytes(const QString& text)
{
    return text.toStdString();
}

} // namespace

NetConfigRecord BuildProfileRecord(const ProfileFormInput& in, ProfileWindow window)
{
    const auto address = [window](const QString& text) {
        return window == ProfileWindow::Edit && text == kBlankAddress ? std::string() : bytes(text);
    };
    NetConfigRecord r;
    r.setText(NetConfigRecord::Name, bytes(in.name));
    r.setText(NetConfigRecord::UserName, bytes(in.userName));
    r.setText(NetConfigRecord::Password, bytes(in.password));
    r.setText(NetConfigRecord::DialNumber, bytes(in.dialNumber));
    r.setText(NetConfigRecord::ApnMode, in.manualApn ? "0" : "1");
    r.setText(NetConfigRecord::Apn, in.manualApn ? bytes(in.apn) : std::string());
    r.setText(NetConfigRecord::DnsMode, in.manualDns ? "0" : "1");
    r.setText(NetConfigRecord::PrimaryDns, in.manualDns ? address(in.primaryDns) : std::string());
    r.setText(NetConfigRecord::StandbyDns, in.manualDns ? address(in.standbyDns) : std::string());
    r.setText(NetConfigRecord::PdpAddrMode, in.manualPdpAddress ? "0" : "1");
    r.setText(NetConfigRecord::PdpAddress, in.manualPdpAddress ? address(in.pdpAddress) : std::string());
    r.setText(NetConfigRecord::PdpType, in.ppp ? "PPP" : "IP");
    r.setText(NetConfigRecord::AuthType, in.chap ? "CHAP" : "PAP");
    r.setText(NetConfigRecord::AskCredentials, in.askCredentials ? "1" : "0");
    r.setText(NetConfigRecord::SaveCredentials, in.saveCredentials ? "1" : "0");
    return r;
}

std::optional<MsgId> ValidateProfileForm(const ProfileFormInput& in, const QStringList& listLines,
                                         ProfileWindow window, const QString& openingName, NetConfigRecord* record)
{
    if (in.manualApn && in.apn.isEmpty())
        return 3111_msg;
    if (in.manualDns && in.primaryDns == kBlankAddress && in.standbyDns == kBlankAddress)
        return 3112_msg;
    if (in.manualPdpAddress && in.pdpAddress == kBlankAddress)
        return 3113_msg;
    const QString trimmed = in.name.trimmed();
    if (trimmed.isEmpty())
        return 3059_msg;
    // Names are compared with and without surrounding blanks on both sides, so " Home" clashes
    // with "Home". When editing, the line equal to the opening name is skipped, so keeping the
    // same name is no clash.
    for (const QString& line : listLines) {
        if (window == ProfileWindow::Edit && line == openingName)
            continue;
        const QString lineTrimmed = line.trimmed();
        if (line == in.name || line == trimmed || lineTrimmed == in.name || lineTrimmed == trimmed)
            return 3060_msg;
    }
    *record = BuildProfileRecord(in, window);
    if (in.manualApn) {
        const QString apn = withoutTrailingBlanks(in.apn);
        // Allowed characters are ASCII letters, digits, '-', '.' and '"', checked after trailing
        // blanks are cut. An APN of only blanks passes the empty check above, but it fails here
        // while its edit is enabled.
        if ((apn.isEmpty() && in.apnEditEnabled) || !std::all_of(apn.begin(), apn.end(), isApnCharacter))
            return 3165_msg;
    }
    return std::nullopt;
}
