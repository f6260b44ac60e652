/*
 * Holds the account page's fixed list of services and builds the USSD request that a chosen
 * service sends.
 */
#include "services/AccountServices.h"

const std::array<AccountService, 5>& AccountServices()
{
    using Input = AccountService::Input;
    // Built once, on the first call, and every caller gets this same array. The first three
    // entries send their fixed code; the last two send what the user types.
    static const std::array<AccountService, 5> services = {{
        {9014_msg, 9029_msg, 9026_msg, Input::None, std::nullopt, 9027_msg, "*111#"},
        {9015_msg, 9031_msg, 9032_msg, Input::None, std::nullopt, 9033_msg, "*111#"},
        {9017_msg, 9034_msg, 9038_msg, Input::None, std::nullopt, 9039_msg, "*121#"},
        {9018_msg, 9037_msg, 9035_msg, Input::VoucherCode, 9036_msg, 9061_msg, ""},
        {9019_msg, 9040_msg, 9041_msg, Input::ServiceCode, 9063_msg, 9064_msg, ""},
    }};
    return services;
}

QString ComposeUssdRequest(const AccountService& service, const QString& input)
{
    switch (service.input) {
    case AccountService::Input::None: return QString::fromLatin1(service.code);
    // A voucher code 1234 becomes "*123*1234#".
    case AccountService::Input::VoucherCode: return QStringLiteral("*123*") + input + QStringLiteral("#");
    case AccountService::Input::ServiceCode: return input;
    }
    return {};
}
