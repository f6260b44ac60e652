// Card control: echo, start and stop of the card's reports, operation mode, presence watch.
#include "devengine/api/CallGuard.h"
#include "devengine/api/SmsSettings.h"
#include "devengine/engine/CardMessages.h"
#include "devengine/at/NetworkParsers.h"
#include "devengine/at/PhonebookParsers.h"

using devengine::Engine;

extern "C" {

int MEC_Echo(void)
{
    // Only the plain AT decides the result. The AT+CMEE=1 that follows is sent only when AT
    // succeeds, and its status is ignored.
    return devengine::withEngine([](Engine& e) {
        int status = e.send("AT").status;
        if (status == MEC_OK)
            e.send("AT+CMEE=1");
        return status;
    });
}

int MEC_ClearEcho(void)
{
    return devengine::withEngine([](Engine& e) { return e.send("ATE0").status; });
}

int MEC_NetcardStart(void)
{
    return devengine::withEngine([](Engine& e) {
        // A failure to start registration reports aborts the whole start, before any other setting
        // is sent.
        if (int status = e.startRegistrationReports(); status != MEC_OK)
            return status;
        e.seedRegistration();
        e.send("AT+COPS=3,0");
        e.setUssdPacked(false);
        // IRA is tried first. If the modem refuses it, its current character set is read and
        // adopted when it is recognised; otherwise the engine's charset stays as it was.
        if (e.send("AT+CSCS=\"IRA\"").status == MEC_OK) {
            e.setCharset(devengine::at::Charset::Ira);
        } else {
            devengine::Reply cscs = e.send("AT+CSCS?", "+CSCS:");
            if (const std::string* line = cscs.line("+CSCS:")) {
                if (auto name = devengine::at::parseCscsReadResponse(*line)) {
                    if (auto charset = devengine::at::charsetFromName(*name))
                        e.setCharset(*charset);
                }
            }
        }
        // Vendor reports are marked as on only when the modem accepted AT*MDURC=1.
        e.setVendorReports(e.send("AT*MDURC=1").status == MEC_OK);
        // Calls ring as +CRING with their kind, with the caller's number, and a call that comes
        // beside another is announced; a modem that refuses one of them still rings.
        e.send("AT+CRC=1");
        e.send("AT+CLIP=1");
        e.send("AT+CCWA=1");
        devengine::applySmsSettings(e);
        // New messages are announced from the start, whether or not the SMS pages ran yet.
        devengine::initMessaging(e);
        return int(MEC_OK);
    });
}

int MEC_NetcardStop(void)
{
    return devengine::withEngine([](Engine& e) {
        e.stopRegistrationReports();
        int status = e.send("AT+CREG=0").status;
        e.send("AT+CGREG=0");
        e.send("AT+CEREG=0");
        return status;
    });
}

int MEC_GetOperationMode(uint8_t* mode)
{
    if (!mode)
        return MEC_ERR_BAD_ARGUMENT;
    *mode = 0;
    return devengine::withEngine([mode](Engine& e) {
        devengine::Reply reply = e.send("AT+CFUN?", "+CFUN:");
        if (reply.status != MEC_OK)
            return reply.status;
        const std::string* line = reply.line("+CFUN:");
        auto fun = line ? devengine::at::parseCfunReadResponse(*line)
                        : devengine::at::ParseResult<int>::failure("no +CFUN: line");
        if (!fun)
            return int(MEC_ERR_BAD_RESPONSE);
        *mode = *fun == 1 ? 5 : *fun == 0 ? 1 : 6;
        e.expectRadio(*fun == 1);
        return int(MEC_OK);
    });
}

int MEC_SetOperationMode(uint8_t mode)
{
    // Only 5 (full function, AT+CFUN=1) and 6 (AT+CFUN=4) can be set.
    if (mode != 5 && mode != 6)
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([mode](Engine& e) {
        e.expectRadio(mode == 5);
        int status = e.send(mode == 5 ? "AT+CFUN=1" : "AT+CFUN=4", {}, std::chrono::seconds(30)).status;
        if (status == MEC_OK)
            e.expectRadio(mode == 5);  // a read answered ahead of the change may have said otherwise
        else
            e.forgetRadio();
        return status;
    });
}

// The argument is ignored. AT+CFUN=0 is given the same 30-second limit as the mode change.
int MEC_Poweroff(uint8_t)
{
    return devengine::withEngine([](Engine& e) {
        e.expectRadio(false);
        int status = e.send("AT+CFUN=0", {}, std::chrono::seconds(30)).status;
        if (status == MEC_OK)
            e.expectRadio(false);
        else
            e.forgetRadio();
        return status;
    });
}

int MEC_enableCheckCard(void)
{
    return devengine::withEngine([](Engine& e) {
        e.setCheckCard(true);
        return int(MEC_OK);
    });
}

int MEC_disableCheckCard(void)
{
    return devengine::withEngine([](Engine& e) {
        e.setCheckCard(false);
        return int(MEC_OK);
    });
}

int MEC_setIsDialing(uint8_t dialing)
{
    return devengine::withEngine([dialing](Engine& e) {
        // Any nonzero value counts as dialing.
        e.setDialing(dialing != 0);
        return int(MEC_OK);
    });
}

} // extern "C"
