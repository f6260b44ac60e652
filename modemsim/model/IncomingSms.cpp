/*
 * Builds the hex PDUs for a tester's incoming message and for delivery reports. partsOf() picks
 * GSM 7-bit when the text converts to septets and UCS-2 was not asked for, UCS-2 otherwise, and
 * splits long texts; deliverPdus() gives the parts concatenation headers and encodes one
 * SMS-DELIVER per part in the requested order. Both builders stamp the local time. A part the
 * encoder cannot encode is left out.
 */
#include "modemsim/model/IncomingSms.h"

#include "devengine/sms/GsmCharset.h"
#include "devengine/sms/Pdu.h"
#include "platform/core/Utf.h"

#include <ctime>

namespace modemsim {
namespace {

namespace sms = devengine::sms;

// A single message takes up to 160 septets or 70 units; a longer one splits into parts of these
// sizes. Example: 400 septets give parts of 153, 153 and 94.
constexpr std::size_t kSeptetsPerPart = 153;
constexpr std::size_t kUnitsPerPart = 67;

sms::Address addressOf(const std::string& text)
{
    if (!text.empty() && text.front() == '+')
        return {sms::Address::Kind::International, text};
    // A leading '+' is international, all digits (or empty) is Unknown, anything else
    // alphanumeric.
    for (char c : text) {
        if (c < '0' || c > '9')
            return {sms::Address::Kind::Alphanumeric, text};
    }
    return {sms::Address::Kind::Unknown, text};
}

sms::Timestamp now()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is in seconds and the timestamp counts quarter hours. Example: UTC+8 is 28800 s,
    // giving 32.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
            local.tm_sec, int(local.tm_gmtoff / 900)};
}

// The user data of each part, in part order.
std::vector<sms::UserData> partsOf(const IncomingSms& in)
{
    std::vector<sms::UserData> parts;
    auto septets = in.ucs2 ? std::nullopt : sms::utf8ToGsmSeptets(in.text);
    if (septets) {
        if (septets->size() <= 160) {
            // A single part carries both the text and its septets; the parts of a long text carry
            // septets only.
            parts.push_back({sms::Alphabet::Gsm7, in.text, *septets, std::nullopt});
            return parts;
        }
        for (std::size_t i = 0; i < septets->size(); i += kSeptetsPerPart) {
            const std::size_t end = std::min(septets->size(), i + kSeptetsPerPart);
            sms::UserData ud{sms::Alphabet::Gsm7, {}, {}, std::nullopt};
            ud.septets.assign(septets->begin() + std::ptrdiff_t(i), septets->begin() + std::ptrdiff_t(end));
            parts.push_back(ud);
        }
        return parts;
    }
    const std::u16string units = platform::utf8ToUtf16(in.text);
    if (units.size() <= 70) {
        parts.push_back({sms::Alphabet::Ucs2, in.text, {}, std::nullopt});
        return parts;
    }
    for (std::size_t i = 0; i < units.size();) {
        std::size_t end = std::min(units.size(), i + kUnitsPerPart);
        // A surrogate pair stays in one part.
        if (end < units.size() && units[end - 1] >= 0xD800 && units[end - 1] <= 0xDBFF)
            --end;
        parts.push_back({sms::Alphabet::Ucs2, platform::utf16ToUtf8(units.substr(i, end - i)), {}, std::nullopt});
        i = end;
    }
    return parts;
}

} // namespace

std::vector<std::string> deliverPdus(const IncomingSms& in, int reference, const std::string& centre)
{
    std::vector<sms::UserData> parts = partsOf(in);
    const auto total = std::uint8_t(parts.size());
    if (parts.size() > 1) {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            parts[i].concatenation = sms::Concatenation{
                std::uint16_t(in.wideReference ? reference : reference & 0xFF), total,
                std::uint8_t(i + 1), in.wideReference};
        }
    }
    std::vector<int> order = in.partOrder;
    if (order.empty()) {
        for (std::size_t i = 1; i <= parts.size(); ++i)
            order.push_back(int(i));
    }
    std::vector<std::string> pdus;
    for (int part : order) {
        // Part numbers outside 1..parts are skipped; a repeated number sends that part again.
        if (part < 1 || part > int(parts.size()))
            continue;
        sms::SmsDeliver d;
        d.serviceCentre = {sms::Address::Kind::International, centre};
        d.originator = addressOf(in.sender);
        d.serviceCentreTime = now();
        // Flash messages are class 0; others pass -1.
        d.messageClass = in.flash ? 0 : -1;
        d.userData = parts[std::size_t(part - 1)];
        if (auto encoded = sms::encodeDeliver(d))
            pdus.push_back(encoded->hex);
    }
    return pdus;
}

std::string deliveredReportPdu(int mr, const std::string& recipient, const std::string& centre)
{
    sms::SmsStatusReport r;
    r.serviceCentre = {sms::Address::Kind::International, centre};
    r.messageReference = std::uint8_t(mr);
    r.recipient = addressOf(recipient);
    r.serviceCentreTime = now();
    r.dischargeTime = now();
    r.status = 0;
    auto encoded = sms::encodeStatusReport(r);
    // An empty string when the report could not be encoded.
    return encoded ? encoded->hex : std::string();
}

} // namespace modemsim
