#pragma once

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
};
