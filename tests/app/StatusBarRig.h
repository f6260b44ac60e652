#pragma once

#include "SettleCardCalls.h"
#include "StatusTestDoubles.h"

#include "app/notices/NoticePopups.h"
#include "app/status/StatusPanel.h"
#include "app/tray/TrayIcon.h"
#include "ui_common/ScriptedDialogService.h"

// A status bar with its tray and popup slots over a fake main window and fake engine, with
// numbered texts and a scripted dialog service.
struct StatusBarRig {
    NumberedTexts texts;
    ScriptedDialogService dialogs;
    FakeMainWindow window;
    ScriptedCardEngine engine;
    TrayIcon tray{window};
    NoticePopups popups{window};
    StatusPanel panel{window, tray, popups, engine};

    // A step of the signal poll, the state-11 read and a supply-poll step, each with what the
    // card answered applied.
    void PollSignal()
    {
        panel.Timer_RSSITimer();
        SettleCardCalls();
    }
    void ReadNetwork(bool limitedCountsAsService)
    {
        panel.ReadNetworkParameters(limitedCountsAsService);
        SettleCardCalls();
    }
    void PollSupply()
    {
        panel.Timer_PowerTimer();
        SettleCardCalls();
    }
};
