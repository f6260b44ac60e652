#pragma once

#include "engine/AppStates.h"
#include "engine/EngineResult.h"
#include "engine/card/CardRecords.h"
#include "engine/phonebook/ContactLimits.h"
#include "engine/phonebook/ContactRecord.h"
#include "platform/WindowMessages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SmsConfigRecord;

// The device engine as every window reaches it: starting and stopping it, the card, SIM and PIN
// calls, the network, registration and supply reads, and the business layer's field sizes and
// default profile. RealCardEngine() calls the engine; tests hand windows a double
// (tests/support/ScriptedCardEngine.h). A window that needs a call the engine has and this
// lacks adds it here, to the real engine and to the double. Results follow the engine: low 16
// bits 0 on success.
class CardEngine {
public:
    virtual ~CardEngine() = default;

    // Start-up: the engine delivers its messages and card-state reports to mainWindow, and the
    // business-logic root is created. The engine's result, low 16 bits.
    virtual int Start(HWND mainWindow) = 0;
    // Stops delivering to the main window and shuts the engine down.
    virtual void Stop() = 0;

    // Card control.
    virtual int Echo() = 0;
    virtual int ClearEcho() = 0;
    virtual int GetOperationMode(OperationMode& mode) = 0;
    virtual int SetOperationMode(OperationMode mode) = 0;
    virtual int NetcardStart() = 0;
    virtual int NetcardStop() = 0;
    virtual int SetModemPara(const std::string& pdpType, const std::string& apn,
                             const std::string& pdpAddress) = 0;
    virtual int SetIsDialing(std::uint8_t dialing) = 0;
    // Caller identification (+CLIP) on or off.
    virtual int SetCallerMode(bool on) = 0;
    virtual int Poweroff() = 0;
    virtual int EnableCheckCard() = 0;
    virtual int DisableCheckCard() = 0;
    // Why the card's port could not be opened on the engine's last try.
    virtual int GetPortProblem(PortProblem& problem) = 0;

    // SIM and PIN.
    virtual int GetPinState(std::uint8_t& state) = 0;
    virtual int SetPin(const char* pinOrPuk, const char* newPin) = 0;
    virtual int IfPinEnable(std::uint8_t& enabled) = 0;
    virtual int TestSimState(std::uint8_t& ready) = 0;
    // The PIN request on or off, the PIN changed, and the attempts left for code (nothing when
    // the modem does not say).
    virtual int SetPinEnable(bool enable, const std::string& pin) = 0;
    virtual int ChangePinPasswd(const std::string& oldPin, const std::string& newPin) = 0;
    virtual std::optional<int> PinRetries(SimCode code) = 0;
    // The card's emergency numbers (the fixed ones first, then the SIM's).
    virtual int GetEmergencyCall(std::vector<std::string>& numbers) = 0;

    // Network, registration and supply.
    virtual int GetCsq(std::int32_t& quality) = 0;
    virtual int GetRegistration(RegistrationParams& registration) = 0;
    virtual int GetNetwork(NetworkParams& network) = 0;
    // The network parameters of the registration GetRegistration has just read, without asking
    // the modem again (the signal poll wants both).
    virtual int GetNetworkOfRegistration(NetworkParams& network) = 0;
    virtual int GetSupplyLevel(std::int32_t& level) = 0;

    // SMS options: the card's message centre and where it stores incoming messages (0 SIM,
    // 1 modem), and the centre, validity, report and save location handed over in one piece.
    virtual int GetSmsCenter(std::string& centre) = 0;
    virtual int SetSmsCenter(const std::string& centre) = 0;
    virtual int GetSmsSaveLocation(std::int32_t& location) = 0;
    virtual int SetSmsSaveLocation(std::int32_t location) = 0;
    virtual int SetSmsConfig(const SmsConfigRecord& config) = 0;

    // Network selection. Modes: 0 manual, 4 prepare a search, 5, 2 and 1 the automatic modes.
    // A search may take minutes and a registration one: call them off the UI thread.
    virtual int GetNetworkSelectMode(std::uint8_t& mode) = 0;
    virtual int SetNetworkSelectMode(std::uint8_t mode) = 0;
    virtual int GetOperatorList(std::vector<OperatorEntry>& operators) = 0;
    // Registers manually on numericId with access technology 0 (2G) or 2 (3G).
    virtual int SetOperator(const std::string& numericId, std::uint32_t accessTechnology) = 0;

    // Voice calls. Dial takes the digits to dial (no post-dial tail); AbortDial gives up the call
    // being set up; Answer's result is 1 connected, 2 answer failed, other the call is gone;
    // Hangup releases every call; ListCalls reads the modem's current calls (+CLCC);
    // SendChld is one call-hold and multiparty command value (+CHLD).
    virtual int Dial(const std::string& number) = 0;
    virtual int AbortDial() = 0;
    virtual int Answer(std::uint8_t& result) = 0;
    virtual int Hangup() = 0;
    virtual int ListCalls(std::vector<CallListEntry>& calls) = 0;
    virtual int SendChld(std::int32_t value) = 0;
    // plugged 0: no earphone plugged in.
    virtual int CheckEarPhone(std::uint8_t& plugged) = 0;
    // One tone (0-9, *, #) on the connected call.
    virtual int SetDtmf(char tone) = 0;
    // The earphone volume on the engine's scale (0, 56, 111, 155, 205, 255); the levels set as bar
    // positions (earphone 0-5, microphone 0-3).
    virtual int ReadEarPhoneVol(std::int32_t& volume) = 0;
    virtual int SetEarphoneVol(std::int32_t position) = 0;
    virtual int SetMicrophoneVol(std::int32_t position) = 0;
    virtual int SetMicMute(bool mute) = 0;
    // 7312 muted, 7313 not muted, anything else: not known.
    virtual int GetMicMuteState() = 0;
    // Where the voice of a call can be heard on this computer.
    virtual VoiceAudioPath AudioPath() = 0;

    // The engine's database, db.dat, backed up to and restored from a file.
    virtual int BackUpDBToFile(const std::string& path) = 0;
    virtual int LoadDBFromFile(const std::string& path) = 0;

    // The business layer: RefreshFieldSizes of the running engine's TBLSet, and the settings
    // store's ReadDefaultModemParams (1 when defaultcfg.ran was read, 0 when not).
    virtual int RefreshFieldSizes() = 0;
    virtual int ReadDefaultModemParams(std::string& pdpType, std::string& apn,
                                       std::string& pdpAddress) = 0;
    // Why the engine's database could not be opened at start (its path and the reason); empty
    // when it is open.
    virtual std::string DatabaseProblem() = 0;

    // The phonebook store (storages 0 SIM, 1 modem memory, 2 PC; results are the store's
    // codes). Contacts, ContactCount, Groups, GroupName, FindByNumber, PhonebookLimits and
    // NumberCharacters read what the store holds and may be called on the UI thread; the others
    // reach the card or the database and run on the card worker.
    virtual int LoadContacts(std::uint8_t storage) = 0;
    virtual std::vector<ContactRecord> Contacts(std::uint8_t storage) = 0;
    virtual std::uint32_t ContactCount(std::uint8_t storage) = 0;
    virtual ContactLimits PhonebookLimits(std::uint8_t storage) = 0;
    // record receives the engine's index.
    virtual int AddContact(ContactRecord& record) = 0;
    virtual int CopyContactTo(const ContactRecord& record, std::uint8_t storage, std::uint32_t groupId,
                              ContactRecord& out) = 0;
    virtual int UpdateContact(ContactRecord& record) = 0;
    virtual int RemoveContact(const ContactRecord& record) = 0;
    // The first contact of storage with number (last nine characters); 5 when none.
    virtual int FindByNumber(const std::string& number, std::uint8_t storage, ContactRecord& record) = 0;
    virtual std::vector<GroupRecord> Groups(std::uint8_t storage) = 0;
    // The group's name; empty when there is none.
    virtual std::string GroupName(std::uint32_t groupId, std::uint8_t storage) = 0;
    // record receives the new group's id.
    virtual int AddGroup(GroupRecord& record) = 0;
    virtual int UpdateGroup(const GroupRecord& record) = 0;
    virtual int RemoveGroup(std::uint32_t groupId, std::uint8_t storage) = 0;
    virtual int RemoveGroupContacts(std::uint32_t groupId, std::uint8_t storage) = 0;
    // The characters a phone number may hold, read from the engine (a card call).
    virtual int GetNumberCharacters(std::string& characters) = 0;
    // The last set read (empty before the first read).
    virtual std::string NumberCharacters() = 0;
};

// The real device engine, business layer and settings store.
CardEngine& RealCardEngine();

// Chooses the modem before the engine starts: "sim", "sim:<scenario>" or an AT port's path.
void SelectCardDevice(const std::string& spec);
// The port the dial-up uses on the modem that spec names ("auto" or an AT port's path), found
// in sysfs; empty when there is none.
std::string CardDataPort(const std::string& spec);
