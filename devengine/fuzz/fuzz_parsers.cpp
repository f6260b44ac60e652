// Feeds one modem line to every answer parser: none may crash, hang or read out of bounds.
#include "devengine/at/CallParsers.h"
#include "devengine/at/FinalResult.h"
#include "devengine/at/MessagingParsers.h"
#include "devengine/at/NetworkParsers.h"
#include "devengine/at/PhonebookParsers.h"
#include "devengine/at/SimParsers.h"
#include "devengine/at/ToolkitParsers.h"
#include "devengine/at/UnsolicitedCodes.h"
#include "devengine/at/UssdParsers.h"
#include "devengine/at/VendorParsers.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace at = devengine::at;

// The entry point that libFuzzer calls for each input, and that the replay driver calls once per
// corpus file. Every parser's result is thrown away, so the only check is that each call returns
// without a crash, hang or out-of-bounds read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The view spans exactly size bytes, which may include zero bytes and bytes above 0x7F, and
    // has no terminating zero. A parser that reads past the end of its view therefore finds no
    // zero byte to stop it.
    std::string_view line(reinterpret_cast<const char*>(data), size);
    // Only the parsers that take a charset run twice, once under Ira and once under Ucs2, so that
    // the same bytes reach each charset's handling. The parsers below take only the line and run
    // once.
    for (at::Charset charset : {at::Charset::Ira, at::Charset::Ucs2}) {
        (void)at::parseCopsReadResponse(line, charset);
        (void)at::parseCopsTestResponse(line, charset);
        (void)at::parseCscaReadResponse(line, charset);
        (void)at::parseCpbrExecResponse(line, charset);
        (void)at::parseCpbrContactLine(line, charset);
        (void)at::parseCpbfWriteResponse(line, charset);
        (void)at::decodeModemText(line, charset);
        (void)at::parseClccExecLine(line, charset);
        (void)at::parseClipUnsolicited(line, charset);
        (void)at::parseCcwaUnsolicited(line, charset);
    }
    (void)at::parseCpinReadResponse(line);
    (void)at::parseClckWriteResponse(line);
    (void)at::parseCsqExecResponse(line);
    (void)at::parseCfunReadResponse(line);
    (void)at::parseCregReadResponse(line);
    (void)at::parseCgregReadResponse(line);
    (void)at::parseCregUnsolicited(line);
    (void)at::parseCgregUnsolicited(line);
    (void)at::parseCpmsReadResponse(line);
    (void)at::parseCpmsWriteResponse(line);
    (void)at::parseCpbrTestResponse(line);
    (void)at::parseCpbsReadResponse(line);
    (void)at::parseCpbsReadStatus(line);
    (void)at::parseCpbwWriteResponse(line);
    (void)at::parseCscsReadResponse(line);
    (void)at::parseCscsTestResponse(line);
    (void)at::parseMdSupplyReadResponse(line);
    (void)at::parseMdSimReadyReadResponse(line);
    (void)at::parseMdNetModeReadResponse(line);
    (void)at::parseMdNumCharsReadResponse(line);
    (void)at::parseMdRadioUnsolicited(line);
    (void)at::parseCusdResponse(line);
    (void)at::decodePackedUssd(line);
    (void)at::looksLikePackedUssd(line);
    (void)at::parseToolkitResponse({std::string(line)});
    (void)at::classifyFinalResult(line);
    (void)at::matchUnsolicited(line);
    (void)at::callEndKind(line);
    (void)at::isVoiceCring(line);
    (void)at::parseClvlTestResponse(line);
    (void)at::parseClvlReadResponse(line);
    (void)at::parseCmutReadResponse(line);
    // Always 0, since a failing parser shows itself by crashing or aborting rather than through
    // this value.
    return 0;
}
