#pragma once

#include "engine/settings/NetConfigRecord.h"
#include "ui_common/MsgId.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the add and edit windows hold when OK is pressed.
struct ProfileFormInput {
    QString name;
    QString dialNumber;
    QString userName;
    QString password;
    bool manualApn = false;
    QString apn;
    bool apnEditEnabled = false;
    bool manualDns = false;
    QString primaryDns = QStringLiteral("0.0.0.0");  // a blank address control reads 0.0.0.0
    QString standbyDns = QStringLiteral("0.0.0.0");
    bool manualPdpAddress = false;
    QString pdpAddress = QStringLiteral("0.0.0.0");
    bool ppp = false;
    bool chap = false;
    bool askCredentials = false;
    bool saveCredentials = false;
};

// The add window keeps a blank address as 0.0.0.0, the edit window stores it empty.
enum class ProfileWindow { Add, Edit };

// The profile record the form describes.
NetConfigRecord BuildProfileRecord(const ProfileFormInput& input, ProfileWindow window);

// The seven checks of OK, in order: the message of the first that fails, or nothing (and the
// built record in *record). listLines are the profile list's names; the edit window skips the
// line of the profile it opened (openingName).
std::optional<MsgId> ValidateProfileForm(const ProfileFormInput& input, const QStringList& listLines,
                                         ProfileWindow window, const QString& openingName, NetConfigRecord* record);
