// Status readings: signal, supply, network parameters, registration, PDP context.
#include "devengine/api/CallGuard.h"
#include "devengine/at/NetworkParsers.h"
#include "devengine/at/VendorParsers.h"
#include "devengine/engine/TextBounds.h"

#include <array>
#include <string>

using devengine::Engine;
using devengine::Reply;

extern "C" {

int MEC_GetCsq(int32_t* quality)
{
    if (!quality)
        return MEC_ERR_BAD_ARGUMENT;
    *quality = 99;
    return devengine::withEngine([quality](Engine& e) {
        Reply reply = e.send("AT+CSQ", "+CSQ:");
        if (reply.status != MEC_OK)
            return reply.status;
        const std::string* line = reply.line("+CSQ:");
        auto csq = line ? devengine::at::parseCsqExecResponse(*line)
                        : devengine::at::ParseResult<devengine::at::SignalQuality>::failure("");
        if (!csq)
            return int(MEC_ERR_BAD_RESPONSE);
        *quality = csq->rssi;
        // The signal poll is also when a modem without radio reports is asked for its radio.
        e.checkRadio();
        return int(MEC_OK);
    });
}

int MEC_GetCspower(MEC_SupplyLevel* supply)
{
    if (!supply)
        return MEC_ERR_BAD_ARGUMENT;
    // Cleared first, so a failure leaves level at zero.
    devengine::clearOut(supply);
    return devengine::withEngine([supply](Engine& e) {
        Reply reply = e.send("AT*MDSUPPLY?", "*MDSUPPLY:");
        if (reply.status != MEC_OK)
            return reply.status;
        const std::string* line = reply.line("*MDSUPPLY:");
        auto level = line ? devengine::at::parseMdSupplyReadResponse(*line)
                          : devengine::at::ParseResult<int>::failure("no line");
        if (!level)
            return int(MEC_ERR_BAD_RESPONSE);
        supply->level = *level;
        return int(MEC_OK);
    });
}

int MEC_GetNetworkPara(MEC_NetworkPara* para)
{
    if (!para)
        return MEC_ERR_BAD_ARGUMENT;
    devengine::clearOut(para);
    return devengine::withEngine([para](Engine& e) {
        // Asks the modem again; the cached parameters are copied only on success, otherwise the
        // cleared struct remains.
        int status = e.refreshRegistration(false);
        if (status == MEC_OK)
            *para = e.registration().networkPara();
        return status;
    });
}

int MEC_GetReadNetworkPara(MEC_NetworkPara* para)
{
    if (!para)
        return MEC_ERR_BAD_ARGUMENT;
    devengine::clearOut(para);
    // Sends nothing and returns the last parameters the engine kept, which may be stale.
    return devengine::withEngine([para](Engine& e) {
        *para = e.registration().networkPara();
        return int(MEC_OK);
    });
}

int MEC_GetZdonPara(MEC_ZdonPara* para)
{
    if (!para)
        return MEC_ERR_BAD_ARGUMENT;
    devengine::clearOut(para);
    return devengine::withEngine([para](Engine& e) {
        // The true argument refreshes for the vendor parameters; as above, they are copied only on
        // success.
        int status = e.refreshRegistration(true);
        if (status == MEC_OK)
            *para = e.registration().zdonPara();
        return status;
    });
}

int MEC_SetModemPara(const char* pdpType, const char* apn, const char* pdpAddress)
{
    // A null argument becomes empty. For example, (null, "internet", null) becomes
    // AT+CGDCONT=1,"IP","internet", always for context 1.
    std::string type = pdpType ? pdpType : "";
    std::string name = apn ? apn : "";
    std::string address = pdpAddress ? pdpAddress : "";
    if (type.empty() && name.empty())
        return MEC_ERR_BAD_ARGUMENT;  // nothing to set: keep the modem's own context
    if (type.empty())
        type = "IP";
    static constexpr std::array<const char*, 4> kTypes{"IP", "PPP", "IPV6", "IPV4V6"};
    bool knownType = false;
    for (const char* known : kTypes)
        knownType = knownType || type == known;
    if (!knownType || !devengine::isSafeQuotedText(name, 99)
        || !devengine::isSafeQuotedText(address, 99))
        return MEC_ERR_BAD_ARGUMENT;
    std::string command = "AT+CGDCONT=1,\"" + type + "\",\"" + name + "\"";
    // The address is added only when one is given, so an empty one leaves the modem to assign it.
    if (!address.empty())
        command += ",\"" + address + "\"";
    return devengine::withEngine([&](Engine& e) { return e.send(command).status; });
}

} // extern "C"
