/*
 * Implements the card-engine test double: most overrides record their name and then return either
 * a result a test queued in failures or a fallback. The fallback is the wrapped real engine when
 * one was given, and the double's public fields otherwise. Answer is the shared path: under
 * m_mutex it appends the name to calls, and also to uiThreadCalls when running on the Qt
 * application's thread, then pops a queued result. Only when nothing is queued does it run the
 * fallback, after the lock is released. Voice calls go through VoiceReal, so voiceFromFields
 * bypasses the real engine for them alone. Phonebook calls without a real engine go to a TBL_pb
 * built lazily from phonebook.
 */
#include "ScriptedCardEngine.h"

#include "engine/phonebook/TBL_pb.h"

#include <QCoreApplication>
#include <QThread>

#include <cstring>

// Counts exact matches of name in calls, under the lock because the card worker may be appending.
// Calls that bypass recording never show up here: GetPortProblem, Contacts, ContactCount,
// PhonebookLimits, FindByNumber, Groups, GroupName and NumberCharacters.
int ScriptedCardEngine::Count(const std::string& name) const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const std::string& call : calls)
        n += call == name;
    return n;
}

// Each queued result is used by exactly one call, in order. With failures["Echo"] = {5, 7}, the
// first Echo returns 5, the second returns 7 and the third reaches the fallback. An entry whose
// deque is empty behaves as if it were absent.
int ScriptedCardEngine::Answer(const char* name, const std::function<int()>& answer)
{
    {
        std::lock_guard lock(m_mutex);
        calls.emplace_back(name);
        // Without a QCoreApplication, no call counts as a UI-thread call. The check compares
        // against the application object's thread, not the thread that built this double.
        if (QCoreApplication* app = QCoreApplication::instance(); app && QThread::currentThread() == app->thread())
            uiThreadCalls.emplace_back(name);
        auto it = failures.find(name);
        if (it != failures.end() && !it->second.empty()) {
            const int result = it->second.front();
            it->second.pop_front();
            return result;
        }
    }
    // The fallback runs only after the lock is released. ListCalls's fallback takes m_mutex itself
    // and would block on a non-recursive mutex if it were still held, and a real engine may take
    // time that would otherwise stall the readers of the records.
    return answer();
}

int ScriptedCardEngine::Start(HWND mainWindow)
{
    return Answer("Start", [&] { return m_real ? m_real->Start(mainWindow) : 0; });
}

// Stop returns nothing, so it records its name directly and cannot be scripted to fail.
void ScriptedCardEngine::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        calls.emplace_back("Stop");
    }
    if (m_real)
        m_real->Stop();
}

int ScriptedCardEngine::Echo()
{
    return Answer("Echo", [&] { return m_real ? m_real->Echo() : 0; });
}

int ScriptedCardEngine::ClearEcho()
{
    return Answer("ClearEcho", [&] { return m_real ? m_real->ClearEcho() : 0; });
}

int ScriptedCardEngine::GetOperationMode(OperationMode& mode)
{
    return Answer("GetOperationMode", [&] {
        if (m_real)
            return m_real->GetOperationMode(mode);
        mode = OperationMode::Online;
        return 0;
    });
}

// The requested mode is recorded before Answer, so it is kept even when a queued failure is
// returned.
int ScriptedCardEngine::SetOperationMode(OperationMode mode)
{
    {
        std::lock_guard lock(m_mutex);
        operationModes.push_back(mode);
    }
    // Without a real engine, the status comes from operationModeResult rather than a fixed 0.
    return Answer("SetOperationMode", [&] { return m_real ? m_real->SetOperationMode(mode) : operationModeResult; });
}

int ScriptedCardEngine::NetcardStart()
{
    return Answer("NetcardStart", [&] { return m_real ? m_real->NetcardStart() : 0; });
}

// Neither recorded nor scriptable. Without a real engine it returns 0 and leaves problem as the
// caller passed it.
int ScriptedCardEngine::GetPortProblem(PortProblem& problem)
{
    return m_real ? m_real->GetPortProblem(problem) : 0;
}

int ScriptedCardEngine::NetcardStop()
{
    {
        std::lock_guard lock(m_mutex);
        // Counted apart from calls and before Answer, so a stop that a queued failure rejects
        // still counts.
        ++netcardStops;
    }
    return Answer("NetcardStop", [&] { return m_real ? m_real->NetcardStop() : 0; });
}

int ScriptedCardEngine::SetModemPara(const std::string& pdpType, const std::string& apn,
                                     const std::string& pdpAddress)
{
    return Answer("SetModemPara", [&] { return m_real ? m_real->SetModemPara(pdpType, apn, pdpAddress) : 0; });
}

int ScriptedCardEngine::SetCallerMode(bool on)
{
    return Answer("SetCallerMode", [&] { return m_real ? m_real->SetCallerMode(on) : 0; });
}

int ScriptedCardEngine::SetIsDialing(std::uint8_t dialing)
{
    return Answer("SetIsDialing", [&] { return m_real ? m_real->SetIsDialing(dialing) : 0; });
}

int ScriptedCardEngine::Poweroff()
{
    return Answer("Poweroff", [&] { return m_real ? m_real->Poweroff() : 0; });
}

int ScriptedCardEngine::EnableCheckCard()
{
    return Answer("EnableCheckCard", [&] { return m_real ? m_real->EnableCheckCard() : 0; });
}

int ScriptedCardEngine::DisableCheckCard()
{
    return Answer("DisableCheckCard", [&] { return m_real ? m_real->DisableCheckCard() : 0; });
}

int ScriptedCardEngine::GetPinState(std::uint8_t& state)
{
    return Answer("GetPinState", [&] {
        if (m_real)
            return m_real->GetPinState(state);
        state = 0;
        return 0;
    });
}

int ScriptedCardEngine::SetPin(const char* pinOrPuk, const char* newPin)
{
    // A null newPin is stored as an empty string, because a std::string cannot be built from a
    // null pointer.
    pins.emplace_back(pinOrPuk, newPin ? newPin : "");
    return Answer("SetPin", [&] { return m_real ? m_real->SetPin(pinOrPuk, newPin) : 0; });
}

int ScriptedCardEngine::IfPinEnable(std::uint8_t& enabled)
{
    return Answer("IfPinEnable", [&] { return m_real ? m_real->IfPinEnable(enabled) : 0; });
}

int ScriptedCardEngine::TestSimState(std::uint8_t& ready)
{
    return Answer("TestSimState", [&] { return m_real ? m_real->TestSimState(ready) : 0; });
}

int ScriptedCardEngine::GetEmergencyCall(std::vector<std::string>& numbers)
{
    return Answer("GetEmergencyCall", [&] { return m_real ? m_real->GetEmergencyCall(numbers) : 0; });
}

int ScriptedCardEngine::GetCsq(std::int32_t& q)
{
    // Without a real engine, the reading comes from quality and the status from csqResult, so a
    // test can pair a reading with a failing status.
    return Answer("GetCsq", [&] {
        if (m_real)
            return m_real->GetCsq(q);
        q = quality;
        return csqResult;
    });
}

int ScriptedCardEngine::GetRegistration(RegistrationParams& out)
{
    return Answer("GetRegistration", [&] {
        if (m_real)
            return m_real->GetRegistration(out);
        out = {operatorName, registration, roaming};
        return registrationResult;
    });
}

int ScriptedCardEngine::GetNetwork(NetworkParams& out)
{
    // Shares AnswerNetwork with GetNetworkOfRegistration. Both read systemType and domain when
    // there is no real engine, but each is recorded and queued under its own name.
    return AnswerNetwork("GetNetwork", &CardEngine::GetNetwork, out);
}

int ScriptedCardEngine::GetNetworkOfRegistration(NetworkParams& out)
{
    return AnswerNetwork("GetNetworkOfRegistration", &CardEngine::GetNetworkOfRegistration, out);
}

int ScriptedCardEngine::AnswerNetwork(const char* name, int (CardEngine::*real)(NetworkParams&), NetworkParams& out)
{
    return Answer(name, [&] {
        if (m_real)
            return (m_real->*real)(out);
        out = {systemType, domain};
        return networkResult;
    });
}

int ScriptedCardEngine::GetSupplyLevel(std::int32_t& level)
{
    return Answer("GetSupplyLevel", [&] {
        if (m_real)
            return m_real->GetSupplyLevel(level);
        level = supply;
        return supplyResult;
    });
}

int ScriptedCardEngine::GetSmsCenter(std::string& centre)
{
    return Answer("GetSmsCenter", [&] {
        if (m_real)
            return m_real->GetSmsCenter(centre);
        centre = smsCentre;
        return 0;
    });
}

// Without a real engine, the new centre is kept in smsCentre and a later GetSmsCenter reads it
// back. A queued failure skips the store, so the old centre stays.
int ScriptedCardEngine::SetSmsCenter(const std::string& centre)
{
    return Answer("SetSmsCenter", [&] {
        if (m_real)
            return m_real->SetSmsCenter(centre);
        smsCentre = centre;
        return 0;
    });
}

int ScriptedCardEngine::GetSmsSaveLocation(std::int32_t& location)
{
    return Answer("GetSmsSaveLocation", [&] {
        if (m_real)
            return m_real->GetSmsSaveLocation(location);
        location = smsSaveLocation;
        return 0;
    });
}

// As with the SMS centre, the stored location feeds GetSmsSaveLocation unless a queued failure
// skips the write.
int ScriptedCardEngine::SetSmsSaveLocation(std::int32_t location)
{
    return Answer("SetSmsSaveLocation", [&] {
        if (m_real)
            return m_real->SetSmsSaveLocation(location);
        smsSaveLocation = location;
        return 0;
    });
}

int ScriptedCardEngine::SetSmsConfig(const SmsConfigRecord& config)
{
    // Kept before Answer, so smsConfigs also holds configurations whose call failed.
    smsConfigs.push_back(config);
    return Answer("SetSmsConfig", [&] { return m_real ? m_real->SetSmsConfig(config) : 0; });
}

int ScriptedCardEngine::RefreshFieldSizes()
{
    // The field-size tables are the engine's own tests' concern: here they always read.
    return Answer("RefreshFieldSizes", [] { return 0; });
}

// Without a real engine, this returns 1 and leaves all three strings unchanged.
int ScriptedCardEngine::ReadDefaultModemParams(std::string& pdpType, std::string& apn, std::string& pdpAddress)
{
    return Answer("ReadDefaultModemParams",
                  [&] { return m_real ? m_real->ReadDefaultModemParams(pdpType, apn, pdpAddress) : 1; });
}

int ScriptedCardEngine::SetPinEnable(bool enable, const std::string& pin)
{
    return Answer("SetPinEnable", [&] { return m_real ? m_real->SetPinEnable(enable, pin) : 0; });
}

int ScriptedCardEngine::ChangePinPasswd(const std::string& oldPin, const std::string& newPin)
{
    return Answer("ChangePinPasswd", [&] { return m_real ? m_real->ChangePinPasswd(oldPin, newPin) : 0; });
}

// Recorded in calls but not scriptable, because there is no queued int for an optional result.
// Without a real engine it reports no count.
std::optional<int> ScriptedCardEngine::PinRetries(SimCode code)
{
    calls.emplace_back("PinRetries");
    return m_real ? m_real->PinRetries(code) : std::nullopt;
}

int ScriptedCardEngine::GetNetworkSelectMode(std::uint8_t& mode)
{
    return Answer("GetNetworkSelectMode", [&] {
        if (m_real)
            return m_real->GetNetworkSelectMode(mode);
        mode = 5;
        return 0;
    });
}

int ScriptedCardEngine::SetNetworkSelectMode(std::uint8_t mode)
{
    return Answer("SetNetworkSelectMode", [&] { return m_real ? m_real->SetNetworkSelectMode(mode) : 0; });
}

int ScriptedCardEngine::GetOperatorList(std::vector<OperatorEntry>& operators)
{
    return Answer("GetOperatorList", [&] { return m_real ? m_real->GetOperatorList(operators) : 0; });
}

int ScriptedCardEngine::SetOperator(const std::string& numericId, std::uint32_t accessTechnology)
{
    return Answer("SetOperator", [&] { return m_real ? m_real->SetOperator(numericId, accessTechnology) : 0; });
}

int ScriptedCardEngine::BackUpDBToFile(const std::string& path)
{
    return Answer("BackUpDBToFile", [&] { return m_real ? m_real->BackUpDBToFile(path) : 0; });
}

int ScriptedCardEngine::LoadDBFromFile(const std::string& path)
{
    return Answer("LoadDBFromFile", [&] { return m_real ? m_real->LoadDBFromFile(path) : 0; });
}

// ---- Voice calls --------------------------------------------------------------------------

std::vector<std::string> ScriptedCardEngine::Dialled() const
{
    std::lock_guard lock(m_mutex);
    return dialled;
}

std::vector<std::int32_t> ScriptedCardEngine::ChldValues() const
{
    std::lock_guard lock(m_mutex);
    return chldValues;
}

std::string ScriptedCardEngine::Tones() const
{
    std::lock_guard lock(m_mutex);
    return tones;
}

std::vector<std::int32_t> ScriptedCardEngine::EarphoneLevels() const
{
    std::lock_guard lock(m_mutex);
    return earphoneLevels;
}

// The number is kept before Answer, so dialled lists every attempt, including those a queued
// failure rejected.
int ScriptedCardEngine::Dial(const std::string& number)
{
    {
        std::lock_guard lock(m_mutex);
        dialled.push_back(number);
    }
    // VoiceReal is null while voiceFromFields is set, so the fields answer even over a real
    // engine.
    return Answer("Dial", [&] { return VoiceReal() ? VoiceReal()->Dial(number) : 0; });
}

int ScriptedCardEngine::AbortDial()
{
    return Answer("AbortDial", [&] { return VoiceReal() ? VoiceReal()->AbortDial() : 0; });
}

// This public override shares its name with the private recording helper. Overload resolution on
// the string-and-lambda arguments sends the inner call to the helper.
int ScriptedCardEngine::Answer(std::uint8_t& result)
{
    return Answer("Answer", [&] {
        if (VoiceReal())
            return VoiceReal()->Answer(result);
        result = answerResult;
        return 0;
    });
}

int ScriptedCardEngine::Hangup()
{
    return Answer("Hangup", [&] { return VoiceReal() ? VoiceReal()->Hangup() : 0; });
}

int ScriptedCardEngine::ListCalls(std::vector<CallListEntry>& list)
{
    return Answer("ListCalls", [&] {
        if (VoiceReal())
            return VoiceReal()->ListCalls(list);
        // Taking m_mutex here works only because Answer released it before running this fallback.
        std::lock_guard lock(m_mutex);
        list = callList;
        return 0;
    });
}

int ScriptedCardEngine::SendChld(std::int32_t value)
{
    {
        std::lock_guard lock(m_mutex);
        chldValues.push_back(value);
    }
    return Answer("SendChld", [&] { return VoiceReal() ? VoiceReal()->SendChld(value) : 0; });
}

int ScriptedCardEngine::CheckEarPhone(std::uint8_t& plugged)
{
    return Answer("CheckEarPhone", [&] {
        if (VoiceReal())
            return VoiceReal()->CheckEarPhone(plugged);
        plugged = earphonePlugged;
        return 0;
    });
}

// Tones accumulate as one string, one character per call: sending 1, 2 and # leaves "12#".
int ScriptedCardEngine::SetDtmf(char tone)
{
    {
        std::lock_guard lock(m_mutex);
        tones.push_back(tone);
    }
    return Answer("SetDtmf", [&] { return VoiceReal() ? VoiceReal()->SetDtmf(tone) : 0; });
}

int ScriptedCardEngine::ReadEarPhoneVol(std::int32_t& volume)
{
    return Answer("ReadEarPhoneVol", [&] {
        if (VoiceReal())
            return VoiceReal()->ReadEarPhoneVol(volume);
        volume = earphoneVolume;
        return 0;
    });
}

int ScriptedCardEngine::SetEarphoneVol(std::int32_t position)
{
    {
        std::lock_guard lock(m_mutex);
        earphoneLevels.push_back(position);
    }
    return Answer("SetEarphoneVol", [&] { return VoiceReal() ? VoiceReal()->SetEarphoneVol(position) : 0; });
}

int ScriptedCardEngine::SetMicrophoneVol(std::int32_t position)
{
    {
        std::lock_guard lock(m_mutex);
        microphoneLevels.push_back(position);
    }
    return Answer("SetMicrophoneVol", [&] { return VoiceReal() ? VoiceReal()->SetMicrophoneVol(position) : 0; });
}

int ScriptedCardEngine::SetMicMute(bool mute)
{
    {
        std::lock_guard lock(m_mutex);
        mutes.push_back(mute);
    }
    return Answer("SetMicMute", [&] { return VoiceReal() ? VoiceReal()->SetMicMute(mute) : 0; });
}

// The mute state is the return value itself, so a queued failure and the state come back through
// the same int.
int ScriptedCardEngine::GetMicMuteState()
{
    return Answer("GetMicMuteState", [&] { return VoiceReal() ? VoiceReal()->GetMicMuteState() : micMuteState; });
}

// Recorded but not scriptable, because its result is not an int. Without a real voice engine it
// returns audioPath.
VoiceAudioPath ScriptedCardEngine::AudioPath()
{
    {
        std::lock_guard lock(m_mutex);
        calls.emplace_back("AudioPath");
    }
    return VoiceReal() ? VoiceReal()->AudioPath() : audioPath;
}

ScriptedCardEngine::ScriptedCardEngine() = default;

// Keeps a pointer, not ownership, so real must outlive this double.
ScriptedCardEngine::ScriptedCardEngine(CardEngine& real)
    : m_real(&real)
{
}

ScriptedCardEngine::~ScriptedCardEngine() = default;

// Builds the store once, on first use, from phonebook. m_pbMutex makes concurrent first calls
// create only one store. Later changes to phonebook are made after the store was built.
TBL_pb& ScriptedCardEngine::PhonebookStore()
{
    std::lock_guard lock(m_pbMutex);
    if (!m_pb)
        m_pb = std::make_unique<TBL_pb>(phonebook);
    return *m_pb;
}

int ScriptedCardEngine::LoadContacts(std::uint8_t storage)
{
    // Without a real engine the store does the work, and a queued failure keeps it from running at
    // all.
    return Answer("LoadContacts", [&] { return m_real ? m_real->LoadContacts(storage) : PhonebookStore().LoadContacts(storage); });
}

std::vector<ContactRecord> ScriptedCardEngine::Contacts(std::uint8_t storage)
{
    return m_real ? m_real->Contacts(storage) : PhonebookStore().Contacts(storage);
}

std::uint32_t ScriptedCardEngine::ContactCount(std::uint8_t storage)
{
    return m_real ? m_real->ContactCount(storage) : PhonebookStore().ContactCount(storage);
}

ContactLimits ScriptedCardEngine::PhonebookLimits(std::uint8_t storage)
{
    return m_real ? m_real->PhonebookLimits(storage) : PhonebookStore().Limits(storage);
}

int ScriptedCardEngine::AddContact(ContactRecord& record)
{
    // The store takes pointers, so record is passed by address and anything the store writes comes
    // back to the caller through it.
    return Answer("AddContact", [&] { return m_real ? m_real->AddContact(record) : PhonebookStore().AddContact(&record); });
}

int ScriptedCardEngine::CopyContactTo(const ContactRecord& record, std::uint8_t storage, std::uint32_t groupId,
                                      ContactRecord& out)
{
    return Answer("CopyContactTo", [&] {
        return m_real ? m_real->CopyContactTo(record, storage, groupId, out)
                      : PhonebookStore().CopyContactTo(&record, storage, groupId, &out);
    });
}

int ScriptedCardEngine::UpdateContact(ContactRecord& record)
{
    return Answer("UpdateContact", [&] { return m_real ? m_real->UpdateContact(record) : PhonebookStore().UpdateContact(&record); });
}

int ScriptedCardEngine::RemoveContact(const ContactRecord& record)
{
    return Answer("RemoveContact", [&] { return m_real ? m_real->RemoveContact(record) : PhonebookStore().RemoveContact(&record); });
}

// Neither recorded nor scriptable. The requested storage is written into record before the store
// sees it.
int ScriptedCardEngine::FindByNumber(const std::string& number, std::uint8_t storage, ContactRecord& record)
{
    if (m_real)
        return m_real->FindByNumber(number, storage, record);
    record.storage = storage;
    return PhonebookStore().FindByNumber(number, &record);
}

std::vector<GroupRecord> ScriptedCardEngine::Groups(std::uint8_t storage)
{
    return m_real ? m_real->Groups(storage) : PhonebookStore().GetGroups(storage);
}

std::string ScriptedCardEngine::GroupName(std::uint32_t groupId, std::uint8_t storage)
{
    if (m_real)
        return m_real->GroupName(groupId, storage);
    GroupRecord group{};
    group.storage = storage;
    // Any nonzero status from the store gives an empty name.
    if (PhonebookStore().GroupName(groupId, &group) != 0)
        return {};
    // strnlen stops at the first NUL or at the end of the array, so a name that fills the whole
    // buffer is copied at full length without reading past it.
    return std::string(group.name, strnlen(group.name, sizeof group.name));
}

int ScriptedCardEngine::AddGroup(GroupRecord& record)
{
    return Answer("AddGroup", [&] { return m_real ? m_real->AddGroup(record) : PhonebookStore().AddGroup(&record); });
}

int ScriptedCardEngine::UpdateGroup(const GroupRecord& record)
{
    return Answer("UpdateGroup", [&] { return m_real ? m_real->UpdateGroup(record) : PhonebookStore().UpdateGroup(&record); });
}

int ScriptedCardEngine::RemoveGroup(std::uint32_t groupId, std::uint8_t storage)
{
    return Answer("RemoveGroup", [&] {
        return m_real ? m_real->RemoveGroup(groupId, storage) : PhonebookStore().RemoveGroup(groupId, storage);
    });
}

int ScriptedCardEngine::RemoveGroupContacts(std::uint32_t groupId, std::uint8_t storage)
{
    return Answer("RemoveGroupContacts", [&] {
        return m_real ? m_real->RemoveGroupContacts(groupId, storage)
                      : PhonebookStore().RemoveGroupContacts(groupId, storage);
    });
}

int ScriptedCardEngine::GetNumberCharacters(std::string& characters)
{
    return Answer("GetNumberCharacters", [&] {
        return m_real ? m_real->GetNumberCharacters(characters) : PhonebookStore().GetNumberCharacters(&characters);
    });
}

// When the store's NumberCharacters is empty, GetNumberCharacters is asked to fill characters. Its
// status is ignored, so an empty string can still be returned.
std::string ScriptedCardEngine::NumberCharacters()
{
    if (m_real)
        return m_real->NumberCharacters();
    std::string characters = PhonebookStore().NumberCharacters();
    if (characters.empty())
        PhonebookStore().GetNumberCharacters(&characters);
    return characters;
}
