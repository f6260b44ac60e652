/*
 * Replaces the engine's call table with lambdas that reach the fake only through s_current, the
 * most recently constructed instance. Tests set results on the object and read back what was
 * recorded on it. The constructor installs the table, and the destructor restores the real calls.
 * Most calls append a text line to calls. The SMS calls work on a per-storage map of messages. The
 * callback and sink registrations keep the pointers they receive, so tests can compare them or
 * call them as the engine would.
 */
#pragma once

// devctl.h names the engine's own message numbers as macros, so it comes after MessageIds.h.
#include "platform/MessageIds.h"
#include "devengine/devctl.h"

#include "engine/bridge/EngineCalls.h"

#include <array>
#include <map>
#include <cstring>
#include <string>
#include <vector>

// Stands in for the device engine in tests: records the calls the business-logic layer makes,
// in order, and answers them from its script. Installed for the lifetime of the object.
class FakeEngine {
public:
    // One line per recorded call, in call order, in the form the tests compare against.
    std::vector<std::string> calls;
    int startupResult = 0;
    int shutdownResult = 0;
    int registerResult = 0;
    int ussdRequestResult = 0;
    int ussdCancelResult = 0;
    // Per storage id: the status MEC_GetFieldSizes answers and the record it fills in.
    std::array<int, 3> fieldSizesResult = {};
    // Indexed by storage id 0 to 2. A larger id answers MEC_ERR_BAD_ARGUMENT without filling the
    // record.
    std::array<MEC_EngineFieldSizes, 3> fieldSizes = {};

    // The SMS calls work on these messages, by storage and index; a save takes the lowest
    // free index. A non-zero result makes the call fail without a change.
    std::array<std::map<std::uint32_t, MEC_EngineSmsRecord>, 3> messages;
    int saveResult = 0;
    int sendResult = 0;
    int deleteResult = 0;
    // Fails every save after this many succeeded (-1: never).
    int savesBeforeFailure = -1;
    // A copy of each record passed to SendMessage, kept even when sendResult makes the send fail.
    std::vector<MEC_EngineSmsRecord> sent;

    // Overwritten by every RegisterAppHandle call, whether it registers or unregisters.
    void* registeredWindow = nullptr;
    // Each slot holds the last function given to the matching SetCallBack call, so a test can fire
    // it as the engine would.
    SmsArriveNewCallback smsArriveNew = nullptr;
    SmsSendReportCallback smsSendReport = nullptr;
    TextCallback callComing = nullptr;
    TextCallback zpasNotify = nullptr;
    SmsArriveClass0Callback smsArriveClass0 = nullptr;
    // Filled by SetMessageSink, so tests can call these to deliver messages the way the engine
    // does.
    EnginePostFn post = nullptr;
    EngineSendFn send = nullptr;

    FakeEngine()
    {
        // Set before the table is installed, because the lambdas capture nothing and find this
        // instance only through the static pointer.
        s_current = this;
        engine() = {
            .Startup = [](std::uint8_t mode, std::uint16_t scale, std::uint16_t reserved) {
                s_current->record("Startup " + std::to_string(mode) + " " + std::to_string(scale) +
                                  " " + std::to_string(reserved));
                return s_current->startupResult;
            },
            .Shutdown = [] {
                s_current->record("Shutdown");
                return s_current->shutdownResult;
            },
            .RegisterAppHandle = [](void* window, int unregister) {
                s_current->record("RegisterAppHandle " + std::to_string(unregister));
                s_current->registeredWindow = window;
                return s_current->registerResult;
            },
            .SetMessageSink = [](EnginePostFn postFn, EngineSendFn sendFn) {
                s_current->record("SetMessageSink");
                s_current->post = postFn;
                s_current->send = sendFn;
                return 0;
            },
            .GetFieldSizes = [](MEC_EngineFieldSizes* sizes) { return s_current->getFieldSizes(sizes); },
            .SetCallBackSmsArriveNew = [](SmsArriveNewCallback fn, int reserved) {
                return s_current->registerCallback("SmsArriveNew", s_current->smsArriveNew, fn, reserved);
            },
            .SetCallBackSmsSendReportArrive = [](SmsSendReportCallback fn, int reserved) {
                return s_current->registerCallback("SmsSendReportArrive", s_current->smsSendReport, fn,
                                                   reserved);
            },
            .SetCallBackCallCallComing = [](TextCallback fn, int reserved) {
                return s_current->registerCallback("CallCallComing", s_current->callComing, fn, reserved);
            },
            .SetCallBackZpasNotify = [](TextCallback fn, int reserved) {
                return s_current->registerCallback("ZpasNotify", s_current->zpasNotify, fn, reserved);
            },
            .SetCallBackSmsArriveClass0 = [](SmsArriveClass0Callback fn, int reserved) {
                return s_current->registerCallback("SmsArriveClass0", s_current->smsArriveClass0, fn,
                                                   reserved);
            },
            .SendUssdRequest = [](const char* text, std::int32_t length) {
                s_current->record("SendUssdRequest " + std::string(text, std::size_t(length)));
                return s_current->ussdRequestResult;
            },
            .SendUssdCancel = [] {
                s_current->record("SendUssdCancel");
                return s_current->ussdCancelResult;
            },
            .SetStkMainMenu = [] {
                s_current->record("SetStkMainMenu");
                return 0;
            },
            .SetStkMenuBack = [](std::int32_t how) {
                s_current->record("SetStkMenuBack " + std::to_string(how));
                return 0;
            },
            .SelectStkMainMenu = [](std::int32_t id) {
                s_current->record("SelectStkMainMenu " + std::to_string(id));
                return 0;
            },
            .SelectStkSubMenu = [](std::int32_t id) {
                s_current->record("SelectStkSubMenu " + std::to_string(id));
                return 0;
            },
            .StkInputText = [](std::int32_t mode, const char* text) {
                s_current->record("StkInputText " + std::to_string(mode) + " " + text);
                return 0;
            },
            .StkConfirmDisplayText = [] {
                s_current->record("StkConfirmDisplayText");
                return 0;
            },
            .LoadMessages = [](std::uint8_t storage) {
                s_current->record("LoadMessages " + std::to_string(storage));
                // An empty storage answers MEC_ERR_NOTHING_STORED instead of 0. at() throws
                // std::out_of_range for a storage id above 2.
                return s_current->messages.at(storage).empty() ? int(MEC_ERR_NOTHING_STORED) : 0;
            },
            .GetFirstMessage = [](std::uint8_t, MEC_EngineSmsRecord* r) {
                // The storage comes from the record's storage field, not from the first argument,
                // and the walk restarts at the lowest index.
                s_current->m_walk = s_current->messages.at(r->storage).begin();
                return s_current->walk(r);
            },
            .GetNextMessage = [](MEC_EngineSmsRecord* r) { return s_current->walk(r); },
            .GetMessage = [](std::uint32_t index, MEC_EngineSmsRecord* r) {
                // The storage is read from the record the caller passes, and an index missing from
                // it answers MEC_ERR_MODEM_ERROR.
                auto& storage = s_current->messages.at(r->storage);
                auto it = storage.find(index);
                if (it == storage.end())
                    return int(MEC_ERR_MODEM_ERROR);
                *r = it->second;
                return 0;
            },
            .SaveMessage = [](MEC_EngineSmsRecord* r) {
                // A non-zero saveResult takes precedence over the countdown and leaves the
                // countdown unchanged.
                if (s_current->saveResult)
                    return s_current->saveResult;
                if (s_current->savesBeforeFailure == 0)
                    return int(MEC_ERR_MODEM_ERROR);
                if (s_current->savesBeforeFailure > 0)
                    --s_current->savesBeforeFailure;
                auto& storage = s_current->messages.at(r->storage);
                // Takes the lowest free index: with 1 and 3 taken, the loop stops at 2. The index
                // is written into the caller's record before the copy is stored.
                std::uint32_t index = 1;
                while (storage.count(index))
                    ++index;
                r->index = std::uint16_t(index);
                storage[index] = *r;
                return 0;
            },
            .SendMessage = [](MEC_EngineSmsRecord* r) {
                s_current->sent.push_back(*r);
                return s_current->sendResult;
            },
            .DeleteMessage = [](std::uint32_t index, std::uint8_t storage) {
                if (s_current->deleteResult)
                    return s_current->deleteResult;
                // erase returns the number of entries removed, so an unknown index answers
                // MEC_ERR_MODEM_ERROR.
                return s_current->messages.at(storage).erase(index) ? 0 : int(MEC_ERR_MODEM_ERROR);
            },
            .SetMessageStatus = [](std::uint32_t index, std::uint8_t read, std::uint8_t storage) {
                auto& stored = s_current->messages.at(storage);
                auto it = stored.find(index);
                if (it == stored.end())
                    return int(MEC_ERR_MODEM_ERROR);
                // A read flag sets stat to 1, and an unread one sets it to 2.
                it->second.stat = read ? 1 : 2;
                return 0;
            },
        };
    }

    ~FakeEngine()
    {
        // Restores the real calls before s_current is cleared, so no installed lambda runs without
        // a fake behind it.
        engine() = realEngineCalls();
        s_current = nullptr;
    }

    FakeEngine(const FakeEngine&) = delete;
    FakeEngine& operator=(const FakeEngine&) = delete;

private:
    void record(std::string call) { calls.push_back(std::move(call)); }

    // Copies the message under the cursor and advances it. Past the end it answers
    // MEC_ERR_NOTHING_STORED and leaves the record untouched. The cursor is only meaningful
    // against the storage GetFirstMessage chose, so r->storage must name that same storage.
    int walk(MEC_EngineSmsRecord* r)
    {
        const auto& storage = messages.at(r->storage);
        if (m_walk == storage.end())
            return MEC_ERR_NOTHING_STORED;
        *r = (m_walk++)->second;
        return 0;
    }

    // A single cursor shared by GetFirstMessage and GetNextMessage, so only one walk can be in
    // progress at a time.
    std::map<std::uint32_t, MEC_EngineSmsRecord>::const_iterator m_walk;

    // Records the registration as SetCallBack followed by the name and the reserved value, stores
    // the function in the given slot and always answers 0.
    template <typename Fn>
    int registerCallback(const char* name, Fn& slot, Fn fn, int reserved)
    {
        record(std::string("SetCallBack") + name + " " + std::to_string(reserved));
        slot = fn;
        return 0;
    }

    // Notes the storage asked for, and whether the record came zeroed apart from its size and
    // storage id, then fills it from the script.
    int getFieldSizes(MEC_EngineFieldSizes* sizes)
    {
        // Consider a record that has only size 762 and storage 2 set: it equals this copy and is
        // recorded with no suffix. Any other non-zero byte adds "not zeroed" to the recorded line.
        MEC_EngineFieldSizes expected = {};
        expected.size = sizes->size;
        expected.storageId = sizes->storageId;
        const bool zeroed = std::memcmp(&expected, sizes, sizeof expected) == 0;
        record("GetFieldSizes size " + std::to_string(sizes->size) + " storage " +
               std::to_string(sizes->storageId) + (zeroed ? "" : " not zeroed"));
        const std::uint8_t storage = sizes->storageId;
        // Recording comes first, so an id of 3 or more still shows in calls before it is rejected
        // without touching the record.
        if (storage >= fieldSizes.size())
            return MEC_ERR_BAD_ARGUMENT;
        *sizes = fieldSizes[storage];
        // The record is filled from the script even when the scripted status is a failure.
        return fieldSizesResult[storage];
    }

    static inline FakeEngine* s_current = nullptr;
};
