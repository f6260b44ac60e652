// SIM toolkit over the vendor commands *MDSTK...: each call answers the SIM, and the SIM's next
// request comes in the command's answer and goes to the program's window as a WM_ENGINE_STK_*
// message. A modem without the commands answers ERROR: the call fails and nothing is sent.
#include "devengine/api/CallGuard.h"
#include "devengine/at/ToolkitParsers.h"
#include "devengine/engine/TextBounds.h"

#include <string>

using devengine::Engine;
using devengine::Reply;

namespace {

constexpr std::chrono::seconds kToolkitCommandTime{10};
constexpr std::size_t kMaxInputLength = 255;

int runToolkit(const std::string& command)
{
    return devengine::withEngine([&](Engine& e) {
        Reply reply = e.send(command, "*MDSTK", kToolkitCommandTime);
        if (reply.status == MEC_OK)
            e.toolkitAnswered(reply.response.lines);
        return reply.status;
    });
}

} // namespace

extern "C" {

int MEC_SetStkMainMenu(void)
{
    return runToolkit("AT*MDSTKMENU?");
}

int MEC_SetStkMenuBack(int32_t how)
{
    if (how != 0 && how != 1)
        return MEC_ERR_BAD_ARGUMENT;
    return runToolkit("AT*MDSTKBACK=" + std::to_string(how));
}

int MEC_SelectStkMainMenu(int32_t itemId)
{
    if (itemId < 0)
        return MEC_ERR_BAD_ARGUMENT;
    return runToolkit("AT*MDSTKSEL=" + std::to_string(itemId));
}

int MEC_SelectStkSubMenu(int32_t itemId)
{
    if (itemId < 0)
        return MEC_ERR_BAD_ARGUMENT;
    return runToolkit("AT*MDSTKSUB=" + std::to_string(itemId));
}

int MEC_StkInputText(int32_t inputMode, const char* text)
{
    if (!text || inputMode < 0 || inputMode > 4)
        return MEC_ERR_BAD_ARGUMENT;
    const auto encoded = devengine::at::encodeToolkitInput(text, inputMode);
    if (!encoded || encoded->size() > 4 * kMaxInputLength)
        return MEC_ERR_BAD_ARGUMENT;
    return runToolkit("AT*MDSTKINPUT=" + std::to_string(inputMode) + ",\"" + *encoded + "\"");
}

int MEC_StkConfirmDisplayText(void)
{
    return runToolkit("AT*MDSTKCONFIRM");
}

} // extern "C"
