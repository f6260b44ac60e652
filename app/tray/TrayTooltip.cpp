/*
 * Chooses the tray tooltip text from the device state, the image list and icon shown, the ringing
 * flag and the data window's status. States listed in kStateTooltips get their fixed text whatever
 * the images show. Any other state gives a text only while IsInService holds, and then the list
 * and icon decide which one.
 */
#include "app/tray/TrayTooltip.h"

#include "ui_common/TResStringManager.h"

namespace {

struct StateTooltip {
    DeviceState deviceState;
    MsgId text;
};

// The states whose tooltip depends on nothing else.
constexpr StateTooltip kStateTooltips[] = {
    {DeviceState::NoCard, 1163_msg},      {DeviceState::CardFound, 1164_msg},
    {DeviceState::CheckingMode, 1166_msg}, {DeviceState::NoSim, 1057_msg},
    {DeviceState::Online, 1167_msg},      {DeviceState::Offline, 1165_msg},
    {DeviceState::PinRequired, 1168_msg}, {DeviceState::PukRequired, 1169_msg},
};

} // namespace

std::optional<QString> TrayTooltipFor(const TrayTooltipInput& in)
{
    for (const StateTooltip& row : kStateTooltips) {
        if (row.deviceState == in.deviceState)
            return GetString(row.text);
    }
    // A state that is neither in the table nor in service leaves the tooltip as it is.
    if (!IsInService(in.deviceState))
        return std::nullopt;
    switch (in.list) {
    case ImageList::IncomingCall:
        return GetString(in.ringing ? 1013_msg : 1051_msg);
    case ImageList::NewSms:
        return GetString(1012_msg);
    case ImageList::Internet:
        return in.dataWindowExists ? in.dataStatusText : GetString(1172_msg);
    case ImageList::Main:
        if (in.icon == 2)
            return GetString(1173_msg);
        if (in.icon == 3)
            return GetString(1171_msg);
        return std::nullopt;
    }
    return std::nullopt;
}
