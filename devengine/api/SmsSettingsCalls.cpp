// SMS settings: centre, validity and reports, storage for incoming messages.
#include "devengine/api/CallGuard.h"
#include "devengine/api/SmsSettings.h"
#include "devengine/at/MessagingParsers.h"
#include "devengine/engine/EngineSettings.h"
#include "devengine/engine/TextBounds.h"

#include <string>

using devengine::Engine;
using devengine::Reply;
namespace at = devengine::at;

namespace devengine {
namespace {

// Length limit for the centre number, used both for what the program sets and for what the modem
// reports; a longer number from the modem is treated as a bad response.
constexpr std::size_t kCentreMaxLength = 32;

// Fills storages with the storages from AT+CPMS? in the order the modem lists them. A modem error
// is passed through, and a missing or unparsable +CPMS: line gives MEC_ERR_BAD_RESPONSE; on any
// failure storages stays as it was.
int readStorages(Engine& e, std::vector<at::MessageStorage>& storages)
{
    Reply reply = e.send("AT+CPMS?", "+CPMS:");
    if (reply.status != MEC_OK)
        return reply.status;
    const std::string* line = reply.line("+CPMS:");
    auto parsed = line ? at::parseCpmsReadResponse(*line)
                       : at::ParseResult<std::vector<at::MessageStorage>>::failure("no line");
    if (!parsed)
        return MEC_ERR_BAD_RESPONSE;
    storages = *parsed;
    return MEC_OK;
}

} // namespace

// Only '0', '1' and '2' have their own value; any other character, including one that is not a
// digit, gets 255.
std::uint8_t relativeValidityOf(char digit)
{
    switch (digit) {
    case '0': return 143;  // 12 hours
    case '1': return 167;  // 1 day
    case '2': return 173;  // 1 week
    default: return 255;   // the longest the network keeps
    }
}

// AT+CPMS sets all three storages at once, so the first two are read back and resent unchanged.
// For example, with SM,SM,SM reported and location 1 it sends AT+CPMS="SM","SM","ME". A modem that
// reports only one storage gets it repeated as the second, and any location other than 0 means ME.
int writeSaveLocation(Engine& e, int location)
{
    std::vector<at::MessageStorage> storages;
    int status = readStorages(e, storages);
    if (status != MEC_OK)
        return status;
    std::string first = storages[0].name;
    std::string second = storages.size() > 1 ? storages[1].name : first;
    std::string command = "AT+CPMS=\"" + first + "\",\"" + second + "\",\""
                          + (location == 0 ? "SM" : "ME") + "\"";
    return e.send(command, "+CPMS:").status;
}

// Does nothing until the program has handed over a configuration, and it returns nothing, so the
// results of the commands are lost.
void applySmsSettings(Engine& e)
{
    std::optional<MEC_SmsConfigRecord> config = EngineSettings::instance().smsConfig();
    if (!config)
        return;
    // 17 marks an SMS-SUBMIT with a relative validity period, and 32 adds the status report
    // request: a report with validity '1' sends AT+CSMP=49,167,0,0.
    int firstOctet = 17 | (config->statusReport ? 32 : 0);
    e.send("AT+CSMP=" + std::to_string(firstOctet) + ","
           + std::to_string(relativeValidityOf(config->validity)) + ",0,0");
    // Any other save location leaves the modem's storage alone; '1' - '0' gives 1, which selects
    // ME.
    if (config->saveLocation == '0' || config->saveLocation == '1')
        writeSaveLocation(e, config->saveLocation - '0');
}

} // namespace devengine

extern "C" {

// The configuration is stored even without a card, and it is sent at once only when an engine
// exists and has a card. The call returns MEC_OK whatever the modem answers.
int MEC_SetSmsConfig(MEC_SmsConfigRecord config)
{
    // Terminates the last byte so the stored centre never runs past its array.
    config.centre[sizeof config.centre - 1] = '\0';
    devengine::EngineSettings::instance().setSmsConfig(config);
    std::shared_ptr<Engine> engine = Engine::current();
    if (engine && engine->cardPresent())
        devengine::applySmsSettings(*engine);
    return MEC_OK;
}

int MEC_GetSmsCenter(char* centre)
{
    if (!centre)
        return MEC_ERR_BAD_ARGUMENT;
    // Clearing first means any failure leaves an empty string.
    devengine::copyBounded(centre, MEC_SMS_CENTRE_SIZE, {});
    return devengine::withEngine([centre](Engine& e) {
        Reply reply = e.send("AT+CSCA?", "+CSCA:");
        if (reply.status != MEC_OK)
            return reply.status;
        const std::string* line = reply.line("+CSCA:");
        auto parsed = line ? at::parseCscaReadResponse(*line, e.charset())
                           : at::ParseResult<at::ServiceCentre>::failure("no line");
        if (!parsed || parsed->number.size() > devengine::kCentreMaxLength)
            return int(MEC_ERR_BAD_RESPONSE);
        devengine::copyBounded(centre, MEC_SMS_CENTRE_SIZE, parsed->number);
        return int(MEC_OK);
    });
}

int MEC_SetSmsCenter(const char* centre)
{
    if (!centre || !devengine::isDialledNumber(centre, devengine::kCentreMaxLength))
        return MEC_ERR_BAD_ARGUMENT;
    std::string number = centre;
    // Type of address 145 is used for a number with a leading '+', which is international, and 129
    // otherwise.
    std::string command =
        "AT+CSCA=\"" + number + "\"," + (number.front() == '+' ? "145" : "129");
    return devengine::withEngine([&](Engine& e) { return e.send(command).status; });
}

int MEC_GetSmsSaveLocation(int32_t* location)
{
    if (!location)
        return MEC_ERR_BAD_ARGUMENT;
    *location = 0;
    return devengine::withEngine([location](Engine& e) {
        std::vector<at::MessageStorage> storages;
        int status = devengine::readStorages(e, storages);
        if (status != MEC_OK)
            return status;
        // The last storage listed is taken as the one for incoming messages; "MT" counts as the
        // modem as well.
        const std::string& incoming = storages.back().name;
        if (incoming == "SM")
            *location = 0;
        else if (incoming == "ME" || incoming == "MT")
            *location = 1;
        else
            return int(MEC_ERR_BAD_RESPONSE);
        return int(MEC_OK);
    });
}

int MEC_SetSmsSaveLocation(int32_t location)
{
    if (location != 0 && location != 1)
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine(
        [location](Engine& e) { return devengine::writeSaveLocation(e, location); });
}

} // extern "C"
