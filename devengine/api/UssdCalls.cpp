// USSD: a request and its cancel over +CUSD; the network's answers arrive as +CUSD reports and
// go to the program's window as WM_ENGINE_USSD_DATA.
#include "devengine/api/CallGuard.h"
#include "devengine/at/UssdParsers.h"
#include "devengine/engine/TextBounds.h"

#include <string>

using devengine::Engine;
using devengine::Reply;
namespace at = devengine::at;

namespace {

// The longest USSD string a request carries (182 septets on the air; 160 keeps every modem
// within its buffer).
constexpr int kUssdMaxLength = 160;
// Some modems answer AT+CUSD= only once the network has answered.
constexpr std::chrono::seconds kUssdCommandTime{10};

std::string cusdRequest(const std::string& text)
{
    return "AT+CUSD=1,\"" + text + "\"," + std::to_string(at::kUssdDefaultDcs);
}

} // namespace

extern "C" {

int MEC_SendUssdRequest(const char* text, int32_t length)
{
    if (!text || length < 1 || length > kUssdMaxLength)
        return MEC_ERR_BAD_ARGUMENT;
    const std::string request(text, std::size_t(length));
    if (!devengine::isSafeQuotedText(request, kUssdMaxLength))
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([&](Engine& e) {
        const auto packed = e.charset() == at::Charset::Ucs2 ? std::nullopt : at::encodePackedUssd(request);
        Reply reply;
        if (packed && e.ussdPacked()) {
            reply = e.send(cusdRequest(*packed), "+CUSD:", kUssdCommandTime);
        } else {
            reply = e.send(cusdRequest(at::encodeUssdRequest(request, e.charset())), "+CUSD:", kUssdCommandTime);
            // A modem that takes USSD only packed refuses the text; its answer may come before
            // the retry's own, so it is read as packed from the start.
            if (reply.status == MEC_ERR_MODEM_ERROR && packed) {
                e.setUssdPacked(true);
                reply = e.send(cusdRequest(*packed), "+CUSD:", kUssdCommandTime);
                if (reply.status != MEC_OK)
                    e.setUssdPacked(false);
            }
        }
        // A modem that answers inside the command's own answer: the lines are the network's.
        for (const std::string& line : reply.response.lines) {
            if (line.rfind("+CUSD:", 0) == 0)
                e.ussdAnswered(line);
        }
        return reply.status;
    });
}

int MEC_SendUssdCancel(void)
{
    return devengine::withEngine([](Engine& e) { return e.send("AT+CUSD=2").status; });
}

} // extern "C"
