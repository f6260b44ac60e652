// Voice calls: dial, answer, hang up, the call list, hold and multiparty, tones, loudspeaker
// level and microphone mute, over the standard call commands. What the modem reports about
// its calls on its own is followed by the engine's CallMonitor.
#include "devengine/api/CallGuard.h"
#include "devengine/at/CallParsers.h"
#include "devengine/engine/TextBounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

using devengine::CallMonitor;
using devengine::Engine;
using devengine::Reply;
namespace at = devengine::at;

namespace {

using Calls = std::vector<at::CurrentCall>;

// Modems that answer a voice dial only once the call is set up take their time; one that
// never answers must not hold the line for longer.
constexpr std::chrono::seconds kDialTime{20};
// Answering, hanging up and holding wait for the network.
constexpr std::chrono::seconds kCallControlTime{10};
constexpr std::size_t kDialStringMax = 40;

// The engine's earphone scale: one value per position of the program's level bar.
constexpr std::array<int32_t, 6> kEarphoneScale{0, 56, 111, 155, 205, 255};
constexpr int kEarphonePositions = int(kEarphoneScale.size()) - 1;
constexpr int kMicrophonePositionMax = 3;

bool isDialString(const char* number)
{
    if (!number)
        return false;
    const std::string_view text(number);
    return !text.empty() && text.size() <= kDialStringMax
           && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '*' || c == '#' || c == '+'; });
}

bool isHoldValue(int32_t value)
{
    return (value >= 0 && value <= 4) || (value >= 11 && value <= 19) || (value >= 21 && value <= 29);
}

bool anyCall(const Calls& calls, bool (*pred)(const at::CurrentCall&))
{
    return std::any_of(calls.begin(), calls.end(), pred);
}

const at::CurrentCall* settingUpCall(const Calls& calls)
{
    const auto it = std::find_if(calls.begin(), calls.end(), devengine::isSettingUpCall);
    return it == calls.end() ? nullptr : &*it;
}

// +CHUP, which the call commands define, or ATH where the modem does not know it.
int hangUpCommand(Engine& e)
{
    const int status = e.send("AT+CHUP", {}, kCallControlTime).status;
    if (status != MEC_ERR_MODEM_ERROR)
        return status;
    return e.send("ATH", {}, kCallControlTime).status;
}

// The level range of AT+CLVL=?.
std::optional<at::LevelRange> levelRange(Engine& e, int& status)
{
    Reply reply = e.send("AT+CLVL=?", "+CLVL:");
    status = reply.status;
    if (status != MEC_OK)
        return std::nullopt;
    const std::string* line = reply.line("+CLVL:");
    auto range = line ? at::parseClvlTestResponse(*line) : at::ParseResult<at::LevelRange>::failure("no line");
    if (!range) {
        status = MEC_ERR_BAD_RESPONSE;
        return std::nullopt;
    }
    return *range;
}

} // namespace

extern "C" {

int MEC_Dial(const char* number, uint8_t* unused)
{
    if (unused)
        *unused = 0;
    if (!isDialString(number))
        return MEC_ERR_BAD_ARGUMENT;
    const std::string text(number);
    return devengine::withEngine([&](Engine& e) {
        return e.calls().runOwn(
            [&](CallMonitor::Own& own) {
                const int status = e.send("ATD" + text + ";", {}, kDialTime).status;
                own.dialled = status == MEC_OK;
                return status;
            },
            [&](const Calls& before, Calls& after, bool listed, int status) {
                if (status != MEC_OK)
                    return;
                // The new call is followed from its set-up, so that its connection is told
                // with the dial result even when the modem connected it at once.
                bool found = false;
                for (at::CurrentCall& c : after) {
                    const bool isNew = std::none_of(before.begin(), before.end(), [&c](const at::CurrentCall& b) {
                        return b.index == c.index && b.incoming == c.incoming;
                    });
                    if (isNew && !c.incoming) {
                        c.status = int(at::CallStatus::Dialling);
                        found = true;
                    }
                }
                if (!listed && !found) {
                    at::CurrentCall call;
                    call.index = 1;
                    for (const at::CurrentCall& c : after)
                        call.index = std::max(call.index, c.index + 1);
                    call.status = int(at::CallStatus::Dialling);
                    call.number = text;
                    after.push_back(call);
                }
            });
    });
}

int MEC_ATDAbort(void)
{
    return devengine::withEngine([](Engine& e) {
        return e.calls().runOwn(
            [&](CallMonitor::Own& own) {
                const Calls calls = own.list().value_or(own.known);
                const at::CurrentCall* dialled = settingUpCall(calls);
                // Beside other calls only the call being set up is released.
                if (dialled && calls.size() > 1)
                    return e.send("AT+CHLD=1" + std::to_string(dialled->index), {}, kCallControlTime).status;
                if (calls.size() > 1)
                    return int(MEC_ERR_MODEM_ERROR);
                const int status = e.send("ATH", {}, kCallControlTime).status;
                return status == MEC_ERR_MODEM_ERROR ? hangUpCommand(e) : status;
            },
            [](const Calls&, Calls& after, bool listed, int status) {
                if (!listed && status == MEC_OK)
                    std::erase_if(after, devengine::isSettingUpCall);
            });
    });
}

int MEC_Answer(uint8_t* result)
{
    if (result)
        *result = 0;
    if (!result)
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([result](Engine& e) {
        return e.calls().runOwn(
            [&](CallMonitor::Own& own) {
                Reply ata = e.send("ATA", {}, kCallControlTime);
                if (ata.status == MEC_OK) {
                    *result = 1;
                    return int(MEC_OK);
                }
                if (ata.status == MEC_ERR_NO_CARRIER) {
                    *result = 3;  // the caller gave up
                    return int(MEC_OK);
                }
                if (ata.status != MEC_ERR_MODEM_ERROR)
                    return ata.status;  // the modem did not answer
                const auto calls = own.list();
                // A call that waits beside a held one is taken with the hold command.
                if (calls && anyCall(*calls, devengine::isRingingCall)
                    && !std::any_of(calls->begin(), calls->end(), [](const at::CurrentCall& c) {
                           return c.status == int(at::CallStatus::Active);
                       })
                    && e.send("AT+CHLD=2", {}, kCallControlTime).status == MEC_OK) {
                    *result = 1;
                    return int(MEC_OK);
                }
                *result = !calls || anyCall(*calls, devengine::isRingingCall) ? 2 : 3;
                return int(MEC_OK);
            },
            [result](const Calls&, Calls& after, bool listed, int) {
                if (listed)
                    return;
                for (at::CurrentCall& c : after) {
                    if (devengine::isRingingCall(c) && *result == 1)
                        c.status = int(at::CallStatus::Active);
                }
                if (*result == 3)
                    std::erase_if(after, devengine::isRingingCall);
            });
    });
}

int MEC_Hangup(void)
{
    return devengine::withEngine([](Engine& e) {
        return e.calls().runOwn(
            [&](CallMonitor::Own& own) {
                int status = hangUpCommand(e);
                if (status != MEC_OK)
                    return status;
                // A modem whose hang-up leaves held or waiting calls: those go one by one.
                auto calls = own.list();
                if (!calls || calls->empty())
                    return int(MEC_OK);
                e.send("AT+CHLD=0", {}, kCallControlTime);
                calls = own.list();
                for (const at::CurrentCall& c : calls.value_or(Calls{}))
                    e.send("AT+CHLD=1" + std::to_string(c.index), {}, kCallControlTime);
                calls = own.list();
                return calls && calls->empty() ? int(MEC_OK) : int(MEC_ERR_MODEM_ERROR);
            },
            [](const Calls&, Calls& after, bool listed, int status) {
                if (!listed && status == MEC_OK)
                    after.clear();
            });
    });
}

int MEC_SendCLCCCmd(MEC_CallList* list)
{
    devengine::clearOut(list);
    if (!list)
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([list](Engine& e) {
        Calls calls;
        const int status = e.calls().readCalls(calls);
        if (status != MEC_OK)
            return status;
        const std::size_t count = std::min<std::size_t>(calls.size(), MEC_CALL_LIST_MAX);
        list->count = int32_t(count);
        for (std::size_t i = 0; i < count; ++i) {
            MEC_CallListEntry& entry = list->entries[i];
            entry.callIndex = calls[i].index;
            entry.direction = calls[i].incoming ? 1 : 0;
            entry.status = calls[i].status;
            entry.mode = calls[i].mode;
            entry.multiparty = calls[i].multiparty ? 1 : 0;
            devengine::copyBounded(entry.number, sizeof entry.number, calls[i].number);
        }
        return int(MEC_OK);
    });
}

int MEC_SendCHLDCommand(int32_t value)
{
    if (!isHoldValue(value))
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([value](Engine& e) {
        return e.calls().runOwn([&](CallMonitor::Own&) {
            return e.send("AT+CHLD=" + std::to_string(value), {}, kCallControlTime).status;
        });
    });
}

// No standard command tells whether a headset is plugged in: a USB modem's voice goes to its
// own audio port or the computer's sound, which the engine cannot see. The engine answers
// "plugged in", so that the program does not ask for a headset it cannot know of.
int MEC_CheckEarPhone(uint8_t* plugged)
{
    devengine::clearOut(plugged);
    if (!plugged)
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([plugged](Engine&) {
        *plugged = 1;
        return int(MEC_OK);
    });
}

// A tone on the connected call. P (pause) and W (wait) of a dial string are the caller's to
// time; they carry no tone and are taken without a command.
int MEC_SetDTMF(char tone)
{
    const char upper = tone >= 'a' && tone <= 'z' ? char(tone - 32) : tone;
    const bool isTone = (upper >= '0' && upper <= '9') || upper == '*' || upper == '#' || (upper >= 'A' && upper <= 'D');
    if (!isTone && upper != 'P' && upper != 'W')
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([upper, isTone](Engine& e) {
        if (!isTone)
            return int(MEC_OK);
        return e.send(std::string("AT+VTS=") + upper).status;
    });
}

int MEC_ReadEarPhoneVol(int32_t* volume)
{
    devengine::clearOut(volume);
    if (!volume)
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([volume](Engine& e) {
        int status = MEC_OK;
        const auto range = levelRange(e, status);
        if (!range)
            return status;
        Reply reply = e.send("AT+CLVL?", "+CLVL:");
        if (reply.status != MEC_OK)
            return reply.status;
        const std::string* line = reply.line("+CLVL:");
        auto level = line ? at::parseClvlReadResponse(*line) : at::ParseResult<int>::failure("no line");
        if (!level)
            return int(MEC_ERR_BAD_RESPONSE);
        const int clamped = std::clamp(*level, range->min, range->max);
        const double share = double(clamped - range->min) / double(range->max - range->min);
        *volume = kEarphoneScale[std::size_t(std::lround(share * kEarphonePositions))];
        return int(MEC_OK);
    });
}

int MEC_SetEarphoneVol(int32_t position)
{
    if (position < 0 || position > kEarphonePositions)
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([position](Engine& e) {
        int status = MEC_OK;
        const auto range = levelRange(e, status);
        if (!range)
            return status;
        const long level = range->min + std::lround(double(position) * (range->max - range->min) / kEarphonePositions);
        return e.send("AT+CLVL=" + std::to_string(level)).status;
    });
}

// 27.007 has no microphone gain; the bar has no command to drive.
int MEC_SetMicrophoneVol(int32_t position)
{
    if (position < 0 || position > kMicrophonePositionMax)
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([](Engine&) { return int(MEC_ERR_NOT_SUPPORTED); });
}

int MEC_SetMicMute(int32_t mute)
{
    return devengine::withEngine([mute](Engine& e) { return e.send(mute ? "AT+CMUT=1" : "AT+CMUT=0").status; });
}

int MEC_GetMicMuteState(void)
{
    return devengine::withEngine([](Engine& e) {
        Reply reply = e.send("AT+CMUT?", "+CMUT:");
        if (reply.status != MEC_OK)
            return reply.status;
        const std::string* line = reply.line("+CMUT:");
        auto muted = line ? at::parseCmutReadResponse(*line) : at::ParseResult<bool>::failure("no line");
        if (!muted)
            return int(MEC_ERR_BAD_RESPONSE);
        return int(*muted ? MEC_MIC_MUTED : MEC_MIC_UNMUTED);
    });
}

} // extern "C"
