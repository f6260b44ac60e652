#pragma once

#include "ui_common/MsgId.h"

#include <QString>

#include <array>
#include <optional>

// One service of the account page: its texts and the USSD string it sends.
struct AccountService {
    enum class Input { None, VoucherCode, ServiceCode };

    MsgId listText;
    MsgId title;
    MsgId description;
    Input input;
    std::optional<MsgId> inputLabel;
    MsgId sendCaption;
    const char* code;  // the string sent when the service asks for no input
};

// The account page's services, in the order of its list.
const std::array<AccountService, 5>& AccountServices();

// The USSD string a service sends: its code, "*123*" + the voucher code + "#", or the typed
// service code as it is.
QString ComposeUssdRequest(const AccountService& service, const QString& input);
