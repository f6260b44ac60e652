#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One operator of an operator search, as the settings windows show it.
struct OperatorEntry {
    enum State : int { Unknown = 0, Available = 1, Current = 2, Forbidden = 3 };
    int state = Unknown;
    std::string shortName;
    std::string numericId;
    std::string accessTechnology; // as the engine gives it: "2G", "3G", "0", "2", or other
};

// Which SIM code an attempt count is asked for.
enum class SimCode : std::uint8_t { Pin = 1, Puk = 2 };

// The device-engine calls of the settings windows: network selection, the SIM's PIN
// protection and the backup of the engine's database. The real engine by default; tests wrap
// it to inject failures. Results follow the engine: low 16 bits 0 on success; the engine
// codes that callers single out are below. Any of these may take long on a real modem: call
// them off the UI thread.
class SettingsEngineCalls {
public:
    static constexpr int kWrongCode = 7305;
    static constexpr int kPukRequired = 7306;

    virtual ~SettingsEngineCalls() = default;

    // Selection modes: 0 manual, 4 prepare a search, 5, 2 and 1 the automatic modes.
    virtual int GetNetworkSelectMode(std::uint8_t& mode) = 0;
    virtual int SetNetworkSelectMode(std::uint8_t mode) = 0;
    virtual int GetOperatorList(std::vector<OperatorEntry>& operators) = 0;
    // Registers manually on numericId with access technology 0 (2G) or 2 (3G).
    virtual int SetOperator(const std::string& numericId, std::uint32_t accessTechnology) = 0;

    virtual int IfPinEnable(std::uint8_t& enabled) = 0;
    // 1 PIN required, 2 PUK required, other: no code needed.
    virtual int GetPinState(std::uint8_t& state) = 0;
    virtual int SetPinEnable(bool enable, const std::string& pin) = 0;
    virtual int ChangePinPasswd(const std::string& oldPin, const std::string& newPin) = 0;
    virtual int SetPin(const std::string& puk, const std::string& newPin) = 0;
    // The attempts left for code, or nothing when the modem does not say.
    virtual std::optional<int> PinRetries(SimCode code) = 0;

    virtual int BackUpDBToFile(const std::string& path) = 0;
    virtual int LoadDBFromFile(const std::string& path) = 0;
};

// The calls of the real device engine.
SettingsEngineCalls& RealSettingsEngineCalls();
