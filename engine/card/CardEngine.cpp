/*
 * Implements the CardEngine interface over the device engine's C calls and the business-logic root
 * g_blBase. Each RealEngine method forwards to one engine call and converts between the engine's
 * fixed-width char fields and raw records on one side and the interface's strings and records on
 * the other. RealCardEngine hands out a single process-wide instance. SelectCardDevice stores the
 * device spec under a mutex and passes it to the engine; AudioPath reads the spec back to decide
 * whether the modem is a sound device. The phonebook and field-size calls read g_blBase on every
 * call, and most of them return BL_ERR_NO_BASE or an empty result while it is null.
 */
#include "engine/card/CardEngine.h"

// devctl.h names the engine's own message numbers as macros, so it comes after MessageIds.h.
#include "platform/MessageIds.h"
#include "devengine/devctl.h"
#include "devengine/link/SysfsModemPorts.h"

#include "engine/EngineResult.h"
#include "engine/TBL_base.h"
#include "engine/bridge/Bl_callbacks.h"
#include "engine/bridge/Bl_facade.h"
#include "engine/bridge/Bl_startup.h"
#include "engine/phonebook/TBL_pb.h"
#include "engine/settings/EngineSmsConfig.h"
#include "engine/settings/Settings.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace {

// The engine's start-up arguments: normal mode, the default timeout scale.
constexpr std::uint8_t kStartMode = 0;
constexpr std::uint16_t kTimeoutScale = 400;

// Guards g_deviceSpec, which SelectCardDevice writes and DeviceSpec reads.
std::mutex g_deviceMutex;
// Until SelectCardDevice is called, AudioPathOf treats the spec "auto" like an empty one: the
// first modem port with a USB device decides.
std::string g_deviceSpec = "auto";

// Returns a copy taken under the lock, so the caller never holds a reference into the string while
// SelectCardDevice replaces it.
std::string DeviceSpec()
{
    std::lock_guard lock(g_deviceMutex);
    return g_deviceSpec;
}

// A USB device with an audio-class interface is a sound device of this computer.
bool HasUsbAudioInterface(const std::string& usbDevice)
{
    namespace fs = std::filesystem;
    // The error_code overloads make a missing device directory or an unreadable entry end the loop
    // instead of throwing; the result is then false.
    std::error_code error;
    const fs::path device = fs::path("/sys/bus/usb/devices") / usbDevice;
    for (fs::directory_iterator it(device, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // A prefix test: only the device's interface directories, named
        // "<device>:<config>.<interface>" (for device "1-2", e.g. "1-2:1.0"), are looked at; other
        // entries of the directory are skipped.
        if (name.rfind(usbDevice + ":", 0) != 0)
            continue;
        std::ifstream file(it->path() / "bInterfaceClass");
        std::string value;
        // bInterfaceClass holds the class as two hex digits, and "01" is the USB audio class; one
        // audio interface is enough.
        if (file >> value && value == "01")
            return true;
    }
    return false;
}

// A spec beginning "sim" gives None. Otherwise the first port that matches decides alone: with
// "auto" or an empty spec that is the first port with a USB device, and with any other spec it is
// the port whose devicePath equals the spec. Ports without a USB device never match, and no match
// gives None.
VoiceAudioPath AudioPathOf(const std::string& spec)
{
    // The simulated card has no voice at all.
    if (spec.rfind("sim", 0) == 0)
        return VoiceAudioPath::None;
    // A new SysfsModemPorts is built on each call, so the answer follows the ports as sysfs lists
    // them at that moment.
    const auto ports = devengine::SysfsModemPorts().ports();
    for (const auto& port : ports) {
        if ((spec == "auto" || spec.empty() || port.devicePath == spec) && !port.usbDevice.empty())
            return HasUsbAudioInterface(port.usbDevice) ? VoiceAudioPath::ModemSoundDevice : VoiceAudioPath::None;
    }
    return VoiceAudioPath::None;
}

// Copies at most width bytes and stops at the first NUL; with width 4, the field "ABCD" with no
// terminator gives "ABCD" and "AB\0D" gives "AB".
std::string FieldText(const char* field, std::size_t width)
{
    return std::string(field, strnlen(field, width));
}

class RealEngine final : public CardEngine {
public:
    int Start(HWND mainWindow) override
    {
        // The main window is kept so that Stop can hand it to StopAnsweringSends.
        m_mainWindow = mainWindow;
        BL_SetMainWindow(mainWindow);
        BL_InstallMessageSink();
        // Only the low 16 bits are kept, the interface's result convention; the callbacks below
        // are registered whatever the result.
        const int result = BL_Startup(kStartMode, kTimeoutScale, 0) & 0xFFFF;
        MEC_SetCallBackMeStateChanged(BL_OnMeStateChanged, 0);
        BL_RegisterAppHandle(mainWindow, 0);
        MEC_SetCallBackZdonNotify(BL_OnZdonNotify, 0);
        return result;
    }
    void Stop() override
    {
        // The engine's thread may be waiting for the main window to answer a sent message, while
        // the main window is about to wait for that thread to end.
        StopAnsweringSends(m_mainWindow);
        m_mainWindow = nullptr;
        // The reverse of Start: the app handle and the main window are unregistered before the
        // engine is shut down.
        BL_RegisterAppHandle(nullptr, 1);
        BL_SetMainWindow(nullptr);
        BL_Shutdown();
    }

    int Echo() override { return MEC_Echo(); }
    int ClearEcho() override { return MEC_ClearEcho(); }
    int GetOperationMode(OperationMode& mode) override
    {
        std::uint8_t value = 0;
        const int status = MEC_GetOperationMode(&value);
        // The byte is cast to the enum without a range check, and mode is assigned even when
        // status reports a failure (then 0 unless the engine wrote value).
        mode = static_cast<OperationMode>(value);
        return status;
    }
    int SetOperationMode(OperationMode mode) override
    {
        return MEC_SetOperationMode(static_cast<std::uint8_t>(mode));
    }
    int NetcardStart() override { return MEC_NetcardStart(); }
    int GetPortProblem(PortProblem& problem) override
    {
        // Zero-initialised, so a record the engine leaves untouched maps to kind None with empty
        // texts.
        MEC_PortProblem raw{};
        const int status = MEC_GetPortProblem(&raw);
        problem = PortProblemOf(raw);
        return status;
    }
    int NetcardStop() override { return MEC_NetcardStop(); }
    int SetModemPara(const std::string& pdpType, const std::string& apn,
                     const std::string& pdpAddress) override
    {
        return MEC_SetModemPara(pdpType.c_str(), apn.c_str(), pdpAddress.c_str());
    }
    int SetIsDialing(std::uint8_t dialing) override { return MEC_setIsDialing(dialing); }
    int SetCallerMode(bool on) override { return MEC_CallerModeSetCmd(on ? 1 : 0); }
    int Poweroff() override { return MEC_Poweroff(0); }
    int EnableCheckCard() override { return MEC_enableCheckCard(); }
    int DisableCheckCard() override { return MEC_disableCheckCard(); }

    int GetPinState(std::uint8_t& state) override { return MEC_GetPinState(&state); }
    int SetPin(const char* pinOrPuk, const char* newPin) override { return MEC_SetPin(pinOrPuk, newPin); }
    int IfPinEnable(std::uint8_t& enabled) override { return MEC_IfPinEnable(&enabled); }
    int TestSimState(std::uint8_t& ready) override { return MEC_TestSimState(&ready); }
    int GetEmergencyCall(std::vector<std::string>& numbers) override
    {
        MEC_EmergencyList list{};
        const int status = MEC_GetEmergencyCall(&list);
        // Cleared before filling, so numbers holds only what this call read.
        numbers.clear();
        for (const auto& entry : list.number) {
            // Each slot is a fixed-width field bounded by MEC_EMERGENCY_ENTRY_SIZE. Empty slots
            // are skipped, so the filled numbers keep the engine's order without gaps.
            const std::string number(entry, strnlen(entry, MEC_EMERGENCY_ENTRY_SIZE));
            if (!number.empty())
                numbers.push_back(number);
        }
        return status;
    }

    int GetCsq(std::int32_t& quality) override { return MEC_GetCsq(&quality); }
    int GetRegistration(RegistrationParams& registration) override
    {
        MEC_ZdonPara para{};
        const int status = MEC_GetZdonPara(&para);
        registration = RegistrationParamsOf(para);
        return status;
    }
    int GetNetwork(NetworkParams& network) override
    {
        MEC_NetworkPara para{};
        const int status = MEC_GetNetworkPara(&para);
        network = NetworkParamsOf(para);
        return status;
    }
    int GetNetworkOfRegistration(NetworkParams& network) override
    {
        MEC_NetworkPara para{};
        // Uses MEC_GetReadNetworkPara, not MEC_GetNetworkPara as GetNetwork does.
        const int status = MEC_GetReadNetworkPara(&para);
        network = NetworkParamsOf(para);
        return status;
    }
    int GetSupplyLevel(std::int32_t& level) override
    {
        MEC_SupplyLevel supply{};
        const int status = MEC_GetCspower(&supply);
        // Only the level is handed out; the rest of the supply record is dropped.
        level = supply.level;
        return status;
    }

    int GetSmsCenter(std::string& centre) override
    {
        char buffer[MEC_SMS_CENTRE_SIZE] = {};
        const int status = MEC_GetSmsCenter(buffer);
        // Bounded by the buffer size, so a centre that fills all MEC_SMS_CENTRE_SIZE bytes without
        // a terminator is still read safely.
        centre.assign(buffer, strnlen(buffer, sizeof buffer));
        return status;
    }
    int SetSmsCenter(const std::string& centre) override { return MEC_SetSmsCenter(centre.c_str()); }
    int GetSmsSaveLocation(std::int32_t& location) override { return MEC_GetSmsSaveLocation(&location); }
    int SetSmsSaveLocation(std::int32_t location) override { return MEC_SetSmsSaveLocation(location); }
    int SetSmsConfig(const SmsConfigRecord& config) override
    {
        // Always reports 0; SendSmsConfigToEngine gives back no result here.
        SendSmsConfigToEngine(config);
        return 0;
    }

    int SetPinEnable(bool enable, const std::string& pin) override
    {
        return MEC_SetPinEnable(enable ? 1 : 0, pin.c_str());
    }
    int ChangePinPasswd(const std::string& oldPin, const std::string& newPin) override
    {
        return MEC_ChangePinPasswd(oldPin.c_str(), newPin.c_str());
    }
    std::optional<int> PinRetries(SimCode code) override
    {
        // -1 marks "not filled": a failed call or a count the engine leaves negative gives
        // nullopt, while a count of 3 gives 3.
        std::int32_t left = -1;
        if (EngineFailed(MEC_GetPinRetries(static_cast<std::uint8_t>(code), &left)) || left < 0)
            return std::nullopt;
        return left;
    }

    int GetNetworkSelectMode(std::uint8_t& mode) override { return MEC_GetNetworkSelectMode(&mode); }
    int SetNetworkSelectMode(std::uint8_t mode) override { return MEC_SetNetworkSelectMode(mode); }
    int GetOperatorList(std::vector<OperatorEntry>& operators) override
    {
        // Cleared first, so a failed search leaves operators empty.
        operators.clear();
        std::vector<MEC_OperatorEntry> buffer(MEC_OPERATOR_LIST_MAX);
        MEC_OperatorEntry* entries = buffer.data();
        int count = 0;
        const int status = MEC_GetOperaterList(&entries, &count);
        if (EngineFailed(status))
            return status;
        // The count is capped at MEC_OPERATOR_LIST_MAX, the buffer's size, so a larger count never
        // reads past the buffer.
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
        // In +COPS terms, mode 1 is manual selection and format 2 names the operator by its
        // numeric id.
        record.mode = 1;
        record.format = 2;
        // record is zero-initialised and at most size - 1 bytes are copied, so the id keeps its
        // terminator; a longer id is cut to fit.
        std::strncpy(record.operatorId, numericId.c_str(), sizeof record.operatorId - 1);
        record.accessTechnology = accessTechnology;
        return MEC_SetOperator(&record);
    }

    int Dial(const std::string& number) override
    {
        // The engine's second output is discarded; only the status is returned.
        std::uint8_t unused = 0;
        return MEC_Dial(number.c_str(), &unused);
    }
    int AbortDial() override { return MEC_ATDAbort(); }
    int Answer(std::uint8_t& result) override { return MEC_Answer(&result); }
    int Hangup() override { return MEC_Hangup(); }
    int ListCalls(std::vector<CallListEntry>& calls) override
    {
        calls.clear();
        // A list the engine leaves untouched has count 0 and gives no calls.
        MEC_CallList list{};
        const int status = MEC_SendCLCCCmd(&list);
        if (EngineFailed(status))
            return status;
        for (int i = 0; i < list.count && i < MEC_CALL_LIST_MAX; ++i) {
            const MEC_CallListEntry& e = list.entries[i];
            // In +CLCC, direction 1 is a mobile-terminated call, so it maps to incoming; any
            // non-zero multiparty flag counts as multiparty.
            calls.push_back({e.callIndex, e.status, e.direction == 1, e.multiparty != 0,
                             FieldText(e.number, sizeof e.number)});
        }
        return status;
    }
    int SendChld(std::int32_t value) override { return MEC_SendCHLDCommand(value); }
    int CheckEarPhone(std::uint8_t& plugged) override { return MEC_CheckEarPhone(&plugged); }
    int SetDtmf(char tone) override { return MEC_SetDTMF(tone); }
    int ReadEarPhoneVol(std::int32_t& volume) override { return MEC_ReadEarPhoneVol(&volume); }
    int SetEarphoneVol(std::int32_t position) override { return MEC_SetEarphoneVol(position); }
    int SetMicrophoneVol(std::int32_t position) override { return MEC_SetMicrophoneVol(position); }
    int SetMicMute(bool mute) override { return MEC_SetMicMute(mute ? 1 : 0); }
    int GetMicMuteState() override { return MEC_GetMicMuteState(); }
    // Recomputed from the current spec and sysfs on every call.
    VoiceAudioPath AudioPath() override { return AudioPathOf(DeviceSpec()); }

    int BackUpDBToFile(const std::string& path) override { return MEC_BackUpDBToFile(path.c_str()); }
    int LoadDBFromFile(const std::string& path) override { return MEC_LoadDBFromFile(path.c_str()); }

    int RefreshFieldSizes() override
    {
        // No business-logic root without a started engine: nothing to read yet.
        TBL_base* base = g_blBase;
        return base ? ::RefreshFieldSizes(base) : BL_ERR_NO_BASE;
    }
    int ReadDefaultModemParams(std::string& pdpType, std::string& apn,
                               std::string& pdpAddress) override
    {
        return ::ReadDefaultModemParams(pdpType, apn, pdpAddress);
    }
    std::string DatabaseProblem() override
    {
        char text[1024];
        // Any result other than MEC_OK gives an empty text, which the interface reads as an open
        // database.
        return MEC_GetDatabaseProblem(text, sizeof text) == MEC_OK ? std::string(text) : std::string();
    }

private:
    HWND m_mainWindow = nullptr;

public:

    int LoadContacts(std::uint8_t storage) override
    {
        // Each phonebook method reads g_blBase once, as RefreshFieldSizes does. Without a root,
        // writes return BL_ERR_NO_BASE and reads give an empty list, 0 or default limits.
        TBL_base* base = g_blBase;
        return base ? ::LoadContacts(base, storage) : BL_ERR_NO_BASE;
    }
    std::vector<ContactRecord> Contacts(std::uint8_t storage) override
    {
        TBL_base* base = g_blBase;
        return base ? ::ContactsOf(base, storage) : std::vector<ContactRecord>{};
    }
    std::uint32_t ContactCount(std::uint8_t storage) override
    {
        TBL_base* base = g_blBase;
        return base ? ::ContactCount(base, storage) : 0;
    }
    ContactLimits PhonebookLimits(std::uint8_t storage) override
    {
        TBL_base* base = g_blBase;
        return base ? base->m_pb->Limits(storage) : ContactLimits{};
    }
    int AddContact(ContactRecord& record) override
    {
        TBL_base* base = g_blBase;
        return base ? ::AddContact(base, &record) : BL_ERR_NO_BASE;
    }
    int CopyContactTo(const ContactRecord& record, std::uint8_t storage, std::uint32_t groupId,
                      ContactRecord& out) override
    {
        TBL_base* base = g_blBase;
        return base ? ::CopyContactTo(base, &record, storage, groupId, &out) : BL_ERR_NO_BASE;
    }
    int UpdateContact(ContactRecord& record) override
    {
        TBL_base* base = g_blBase;
        return base ? ::UpdateContact(base, &record) : BL_ERR_NO_BASE;
    }
    int RemoveContact(const ContactRecord& record) override
    {
        TBL_base* base = g_blBase;
        return base ? ::RemoveContact(base, &record) : BL_ERR_NO_BASE;
    }
    int FindByNumber(const std::string& number, std::uint8_t storage, ContactRecord& record) override
    {
        TBL_base* base = g_blBase;
        // storage is written into record before the search, even when there is no root.
        record.storage = storage;
        // Without a root the result is NoContactForNumber, the same code a search with no match
        // gives.
        return base ? ::FindByNumber(base, number, &record) : int(TBL_pb::NoContactForNumber);
    }
    std::vector<GroupRecord> Groups(std::uint8_t storage) override
    {
        TBL_base* base = g_blBase;
        return base ? ::GetGroups(base, storage) : std::vector<GroupRecord>{};
    }
    std::string GroupName(std::uint32_t groupId, std::uint8_t storage) override
    {
        TBL_base* base = g_blBase;
        GroupRecord group{};
        // The storage travels in the group record that ::GroupName fills.
        group.storage = storage;
        // No root or any non-zero result gives an empty name, and a filled name is bounded by its
        // field.
        if (!base || ::GroupName(base, groupId, &group) != 0)
            return {};
        return FieldText(group.name, sizeof group.name);
    }
    int AddGroup(GroupRecord& record) override
    {
        TBL_base* base = g_blBase;
        return base ? ::AddGroup(base, &record) : BL_ERR_NO_BASE;
    }
    int UpdateGroup(const GroupRecord& record) override { return ::UpdateGroup(g_blBase, &record); }
    int RemoveGroup(std::uint32_t groupId, std::uint8_t storage) override
    {
        TBL_base* base = g_blBase;
        return base ? ::RemoveGroup(base, groupId, storage) : BL_ERR_NO_BASE;
    }
    int RemoveGroupContacts(std::uint32_t groupId, std::uint8_t storage) override
    {
        TBL_base* base = g_blBase;
        return base ? ::RemoveGroupContacts(base, groupId, storage) : BL_ERR_NO_BASE;
    }
    int GetNumberCharacters(std::string& characters) override
    {
        TBL_base* base = g_blBase;
        return base ? ::GetNumberCharacters(base, &characters) : BL_ERR_NO_BASE;
    }
    std::string NumberCharacters() override
    {
        TBL_base* base = g_blBase;
        // Reads the set the phonebook store holds without a card call; GetNumberCharacters is the
        // call that reaches the card.
        return base ? base->m_pb->NumberCharacters() : std::string();
    }
};

} // namespace

CardEngine& RealCardEngine()
{
    // A function-local static: built on the first call, with thread-safe initialisation, and one
    // instance for the whole process.
    static RealEngine engine;
    return engine;
}

void SelectCardDevice(const std::string& spec)
{
    {
        std::lock_guard lock(g_deviceMutex);
        g_deviceSpec = spec;
    }
    MEC_SetDevice(spec.c_str());
}

std::string CardDataPort(const std::string& spec)
{
    // "auto" is passed to dataPort as an empty string; any other spec is passed as it is.
    return devengine::SysfsModemPorts().dataPort(spec == "auto" ? std::string() : spec);
}
