// Feeds one PDU to the decoder both ways, as hex digits and as raw octets turned into hex: none
// may crash, hang or read out of bounds; whatever decodes must encode again without a crash.
#include "devengine/sms/Pdu.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace sms = devengine::sms;

namespace {

void decodeBothWays(std::string_view hex)
{
    for (sms::Direction d : {sms::Direction::FromCentre, sms::Direction::ToCentre}) {
        auto pdu = sms::decodePdu(hex, d);
        if (!pdu)
            continue;
        if (const auto* deliver = std::get_if<sms::SmsDeliver>(&*pdu))
            (void)sms::encodeDeliver(*deliver);
        else if (const auto* submit = std::get_if<sms::SmsSubmit>(&*pdu))
            (void)sms::encodeSubmit(*submit);
        else
            (void)sms::encodeStatusReport(std::get<sms::SmsStatusReport>(*pdu));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    decodeBothWays(std::string_view(reinterpret_cast<const char*>(data), size));
    static const char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (size_t i = 0; i < size; ++i) {
        hex.push_back(kHex[data[i] >> 4]);
        hex.push_back(kHex[data[i] & 0x0F]);
    }
    decodeBothWays(hex);
    return 0;
}
