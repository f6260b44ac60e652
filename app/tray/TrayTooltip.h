#pragma once

#include "app/tray/ImageList.h"
#include "engine/AppStates.h"

#include <QString>

#include <optional>

// What the tray shows, for choosing its tooltip.
struct TrayTooltipInput {
    DeviceState deviceState = DeviceState::NoCard;
    ImageList list = ImageList::Main;
    int icon = 0;
    bool ringing = false;
    bool dataWindowExists = false;
    QString dataStatusText;
};

// The tooltip for the tray's state; nothing when the tooltip stays as it is.
std::optional<QString> TrayTooltipFor(const TrayTooltipInput& input);
