#pragma once

#include "engine/card/CardEngine.h"
#include "engine/settings/SmsConfigRecord.h"

#include "MemoryPhonebook.h"

#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Stands in for the device engine in window tests. Every call is recorded by name and answers,
// in this order: the next result queued for it in failures; the real engine, when the double
// was made over one; otherwise the fields below, as a card in service would. The card worker
// calls it on its own thread: a test reads what was recorded once the card calls have settled.
class TBL_pb;

class ScriptedCardEngine final : public CardEngine {
public:
    // Answers from its fields only.
    ScriptedCardEngine();
    // Answers from the real engine unless a result is queued.
    explicit ScriptedCardEngine(CardEngine& real);

    std::map<std::string, std::deque<int>> failures;
    std::vector<std::string> calls;
    // The calls made on the UI thread, which should never wait on the modem.
    std::vector<std::string> uiThreadCalls;
    std::vector<std::pair<std::string, std::string>> pins;
    std::vector<OperationMode> operationModes;
    int netcardStops = 0;

    // The answers without a real engine.
    int csqResult = 0;
    std::int32_t quality = 20;
    int registrationResult = 0;
    QString operatorName = QStringLiteral("Operator");
    QString registration = QStringLiteral("registered");
    QString roaming;
    int networkResult = 0;
    QString systemType = QStringLiteral("WCDMA");
    std::uint8_t domain = NetworkParams::CircuitAndPacket;
    int supplyResult = 0;
    std::int32_t supply = 220;
    int operationModeResult = 0;
    std::string smsCentre = "+8613800100500";
    std::int32_t smsSaveLocation = 0;
    // Every SMS configuration handed over.
    std::vector<SmsConfigRecord> smsConfigs;
    // The phonebook without a real engine: the real store over this in-memory engine, made at
    // the first phonebook call (fill it before).
    MemoryPhonebook phonebook;

    // Voice calls without a real engine: the call list the modem reports, what Answer gives,
    // whether an earphone is plugged in, the earphone volume on the engine's scale, the mute
    // state, the audio path; and what was sent: numbers dialled, +CHLD values, tones, levels.
    // Voice calls answer from the fields below even over a real engine.
    bool voiceFromFields = false;
    std::vector<CallListEntry> callList;
    std::uint8_t answerResult = 1;
    std::uint8_t earphonePlugged = 1;
    std::int32_t earphoneVolume = 111;
    int micMuteState = 7313;
    VoiceAudioPath audioPath = VoiceAudioPath::None;
    std::vector<std::string> dialled;
    std::vector<std::int32_t> chldValues;
    std::string tones;
    std::vector<std::int32_t> earphoneLevels;
    std::vector<std::int32_t> microphoneLevels;
    std::vector<bool> mutes;

    int Count(const std::string& name) const;
    // Copies of what was sent, safe while the card worker runs.
    std::vector<std::string> Dialled() const;
    std::vector<std::int32_t> ChldValues() const;
    std::string Tones() const;
    std::vector<std::int32_t> EarphoneLevels() const;

    int Start(HWND mainWindow) override;
    void Stop() override;
    int Echo() override;
    int ClearEcho() override;
    int GetOperationMode(OperationMode& mode) override;
    int SetOperationMode(OperationMode mode) override;
    int NetcardStart() override;
    int GetPortProblem(PortProblem& problem) override;
    int NetcardStop() override;
    int SetModemPara(const std::string& pdpType, const std::string& apn, const std::string& pdpAddress) override;
    int SetCallerMode(bool on) override;
    int SetIsDialing(std::uint8_t dialing) override;
    int Poweroff() override;
    int EnableCheckCard() override;
    int DisableCheckCard() override;
    int GetPinState(std::uint8_t& state) override;
    int SetPin(const char* pinOrPuk, const char* newPin) override;
    int IfPinEnable(std::uint8_t& enabled) override;
    int TestSimState(std::uint8_t& ready) override;
    int GetEmergencyCall(std::vector<std::string>& numbers) override;
    int SetPinEnable(bool enable, const std::string& pin) override;
    int ChangePinPasswd(const std::string& oldPin, const std::string& newPin) override;
    std::optional<int> PinRetries(SimCode code) override;
    int GetNetworkSelectMode(std::uint8_t& mode) override;
    int SetNetworkSelectMode(std::uint8_t mode) override;
    int GetOperatorList(std::vector<OperatorEntry>& operators) override;
    int SetOperator(const std::string& numericId, std::uint32_t accessTechnology) override;
    int Dial(const std::string& number) override;
    int AbortDial() override;
    int Answer(std::uint8_t& result) override;
    int Hangup() override;
    int ListCalls(std::vector<CallListEntry>& list) override;
    int SendChld(std::int32_t value) override;
    int CheckEarPhone(std::uint8_t& plugged) override;
    int SetDtmf(char tone) override;
    int ReadEarPhoneVol(std::int32_t& volume) override;
    int SetEarphoneVol(std::int32_t position) override;
    int SetMicrophoneVol(std::int32_t position) override;
    int SetMicMute(bool mute) override;
    int GetMicMuteState() override;
    VoiceAudioPath AudioPath() override;
    int BackUpDBToFile(const std::string& path) override;
    int LoadDBFromFile(const std::string& path) override;
    int GetCsq(std::int32_t& quality) override;
    int GetRegistration(RegistrationParams& registration) override;
    int GetNetwork(NetworkParams& network) override;
    int GetNetworkOfRegistration(NetworkParams& network) override;
    int GetSupplyLevel(std::int32_t& level) override;
    int GetSmsCenter(std::string& centre) override;
    int SetSmsCenter(const std::string& centre) override;
    int GetSmsSaveLocation(std::int32_t& location) override;
    int SetSmsSaveLocation(std::int32_t location) override;
    int SetSmsConfig(const SmsConfigRecord& config) override;
    int RefreshFieldSizes() override;
    int ReadDefaultModemParams(std::string& pdpType, std::string& apn, std::string& pdpAddress) override;
    std::string DatabaseProblem() override { return m_real ? m_real->DatabaseProblem() : std::string(); }
    ~ScriptedCardEngine() override;

    int LoadContacts(std::uint8_t storage) override;
    std::vector<ContactRecord> Contacts(std::uint8_t storage) override;
    std::uint32_t ContactCount(std::uint8_t storage) override;
    ContactLimits PhonebookLimits(std::uint8_t storage) override;
    int AddContact(ContactRecord& record) override;
    int CopyContactTo(const ContactRecord& record, std::uint8_t storage, std::uint32_t groupId,
                      ContactRecord& out) override;
    int UpdateContact(ContactRecord& record) override;
    int RemoveContact(const ContactRecord& record) override;
    int FindByNumber(const std::string& number, std::uint8_t storage, ContactRecord& record) override;
    std::vector<GroupRecord> Groups(std::uint8_t storage) override;
    std::string GroupName(std::uint32_t groupId, std::uint8_t storage) override;
    int AddGroup(GroupRecord& record) override;
    int UpdateGroup(const GroupRecord& record) override;
    int RemoveGroup(std::uint32_t groupId, std::uint8_t storage) override;
    int RemoveGroupContacts(std::uint32_t groupId, std::uint8_t storage) override;
    int GetNumberCharacters(std::string& characters) override;
    std::string NumberCharacters() override;
    // The store over phonebook (made when first asked).
    TBL_pb& PhonebookStore();

private:
    // Records the call and gives its queued result, or what answer gives.
    int Answer(const char* name, const std::function<int()>& answer);
    // The two network reads: the real engine's call, or the fields.
    int AnswerNetwork(const char* name, int (CardEngine::*real)(NetworkParams&), NetworkParams& out);

    CardEngine* VoiceReal() const { return voiceFromFields ? nullptr : m_real; }

    CardEngine* m_real = nullptr;
    std::unique_ptr<TBL_pb> m_pb;
    std::mutex m_pbMutex;
    mutable std::mutex m_mutex;  // the records, written from the card worker
};
