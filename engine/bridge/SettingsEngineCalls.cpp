/*
 * Implements SettingsEngineCalls over devctl.h's MEC_ functions. Reference out-parameters become
 * pointers, strings become C strings, and fixed-width character fields come back as std::string.
 * RealSettingsEngineCalls hands out one static RealCalls, built on first use.
 */
#include "engine/bridge/SettingsEngineCalls.h"

#include "devengine/devctl.h"

#include <array>
#include <cstring>

namespace {

std::string FieldText(const char* field, std::size_t width)
{
    // strnlen stops at width, so a full field with no terminator gives width characters: an 8-byte
    // field holding 8 letters yields all 8.
    return std::string(field, strnlen(field, width));
}

class RealCalls final : public SettingsEngineCalls {
public:
    int GetNetworkSelectMode(std::uint8_t& mode) override { return MEC_GetNetworkSelectMode(&mode); }
    int SetNetworkSelectMode(std::uint8_t mode) override { return MEC_SetNetworkSelectMode(mode); }

    int GetOperatorList(std::vector<OperatorEntry>& operators) override
    {
        // Cleared first, so a failing status leaves operators empty.
        operators.clear();
        std::array<MEC_OperatorEntry, MEC_OPERATOR_LIST_MAX> buffer{};
        MEC_OperatorEntry* entries = buffer.data();
        int count = 0;
        const int status = MEC_GetOperaterList(&entries, &count);
        if ((status & 0xFFFF) != 0)
            return status;
        // count is capped at the buffer's size, so a larger count from the engine never reads past
        // buffer.
        for (int i = 0; i < count && i < MEC_OPERATOR_LIST_MAX; ++i) {
            const MEC_OperatorEntry& e = buffer[static_cast<std::size_t>(i)];
            operators.push_back({e.state, FieldText(e.shortName, sizeof e.shortName),
                                 FieldText(e.numericId, sizeof e.numericId),
                                 FieldText(e.accessTechnology, sizeof e.accessTechnology)});
        }
        return status;
    }

    int SetOperator(const std::string& numericId, std::uint32_t accessTechnology) override
    {
        MEC_SelectOperatorRecord record{};
        record.mode = 1;
        record.format = 2;
        // Copying one byte less than the field leaves its last byte at the zero that record{} gave
        // it. An over-long id is therefore cut and still terminated.
        std::strncpy(record.operatorId, numericId.c_str(), sizeof record.operatorId - 1);
        record.accessTechnology = accessTechnology;
        return MEC_SetOperator(&record);
    }

    int IfPinEnable(std::uint8_t& enabled) override { return MEC_IfPinEnable(&enabled); }
    int GetPinState(std::uint8_t& state) override { return MEC_GetPinState(&state); }
    int SetPinEnable(bool enable, const std::string& pin) override
    {
        return MEC_SetPinEnable(enable ? 1 : 0, pin.c_str());
    }
    int ChangePinPasswd(const std::string& oldPin, const std::string& newPin) override
    {
        return MEC_ChangePinPasswd(oldPin.c_str(), newPin.c_str());
    }
    int SetPin(const std::string& puk, const std::string& newPin) override
    {
        return MEC_SetPin(puk.c_str(), newPin.c_str());
    }
    std::optional<int> PinRetries(SimCode code) override
    {
        // left starts at -1, so an engine that leaves it untouched or reports a negative count
        // maps to nullopt, as a failing status does.
        std::int32_t left = -1;
        if ((MEC_GetPinRetries(static_cast<std::uint8_t>(code), &left) & 0xFFFF) != 0 || left < 0)
            return std::nullopt;
        return left;
    }

    int BackUpDBToFile(const std::string& path) override { return MEC_BackUpDBToFile(path.c_str()); }
    int LoadDBFromFile(const std::string& path) override { return MEC_LoadDBFromFile(path.c_str()); }
};

} // namespace

SettingsEngineCalls& RealSettingsEngineCalls()
{
    static RealCalls calls;
    return calls;
}
