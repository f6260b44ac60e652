#pragma once

#include "ScriptedCardEngine.h"
#include "app/MainWindowContext.h"
#include "sound/SoundOutput.h"

#include "../ui_common/NumberedTexts.h"

#include <QFile>
#include <QStringList>

#include <cstring>
#include <string>
#include <vector>

// A main window whose states the test sets and whose requests it records.
class FakeMainWindow final : public MainWindowContext {
public:
    DeviceState deviceState = DeviceState::Ready;
    CallState callState = CallState::Idle;
    ConnectionState connectionState = ConnectionState::Idle;
    bool dataWindow = false;
    QString dataStatus;
    bool ussdPending = false;
    bool hidden = false;
    std::string appIni;
    std::vector<DeviceState> postedStates;
    // Each report that a low supply switched the radio off, with its pinStateToo.
    std::vector<bool> radioOffs;
    int connectionsStarted = 0;
    // Whether the connection and the USSD request really start (their windows may not exist).
    bool connectionStarts = true;
    bool ussdStarts = true;
    QStringList ussdRequests;
    QWidget* mainWindow = nullptr;
    int restores = 0;
    int keptMessageReleases = 0;

    DeviceState GetDeviceState() const override { return deviceState; }
    CallState GetCallState() const override { return callState; }
    ConnectionState GetConnectionState() const override { return connectionState; }
    bool DataWindowExists() const override { return dataWindow; }
    QString DataStatusText() const override { return dataStatus; }
    bool IsUssdPending() const override { return ussdPending; }
    void PostDeviceState(DeviceState state) override { postedStates.push_back(state); }
    void RadioTurnedOff(bool pinStateToo) override { radioOffs.push_back(pinStateToo); }
    bool StartDataConnection() override
    {
        connectionsStarted += connectionStarts;
        return connectionStarts;
    }
    void SendUssdRequest(const QString& request, std::function<void(bool)> sent) override
    {
        if (ussdStarts)
            ussdRequests << request;
        sent(ussdStarts);
    }
    std::string AppIniPath() const override { return appIni; }
    QWidget* MainWindow() override { return mainWindow; }
    void ShowContentPanel() override {}
    void ShowInternetPage() override {}
    void RefreshTitle() override {}
    bool IsMinimisedOrHidden() const override { return hidden; }
    void RestoreFromTray() override { ++restores; }
    void RequestClose() override {}
    void OpenKeptNewMessage() override {}
    void ReleaseKeptNewMessage() override { ++keptMessageReleases; }
    void OpenCallRecords() override {}
    void AnswerCall() override {}
    void RejectCall() override {}
};

// A wave player that records what it was asked; files that do not exist or are listed as
// unreadable do not open, and without audio output no file plays.
class RecordingSoundOutput final : public SoundOutput {
public:
    QStringList opened;
    QStringList unreadable;
    bool audioOutput = true;
    int plays = 0;
    int rewinds = 0;
    int stops = 0;
    int beeps = 0;
    std::function<void(SoundEnd)> onEnd;

    SoundOpen Open(const QString& path) override
    {
        if (!QFile::exists(path) || unreadable.contains(path))
            return SoundOpen::FileUnusable;
        if (!audioOutput)
            return SoundOpen::NoAudioOutput;
        opened << path;
        return SoundOpen::Opened;
    }
    bool Play() override
    {
        ++plays;
        return true;
    }
    void Rewind() override { ++rewinds; }
    bool Stop() override
    {
        ++stops;
        return true;
    }
    void Close() override {}
    void Beep() override { ++beeps; }
    void SetEndHandler(std::function<void(SoundEnd)> handler) override { onEnd = std::move(handler); }
};
