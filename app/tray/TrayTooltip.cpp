#include "app/tray/TrayTooltip.h"

#include "ui_common/TResStringManager.h"

namespace {

struct StateTooltip {
    int deviceState;
    MsgId text;
};

// The states whose tooltip depends on nothing else.
constexpr StateTooltip kStateTooltips[] = {
    {1, 1163_msg}, {2, 1164_msg}, {3, 1166_msg}, {4, 1057_msg},
    {6, 1167_msg}, {7, 1165_msg}, {8, 1168_msg}, {9, 1169_msg},
};

} // namespace

std::optional<QString> TrayTooltipFor(const TrayTooltipInput& in)
{
    for (const StateTooltip& row : kStateTooltips) {
        if (row.deviceState == in.deviceState)
            return GetString(row.text);
    }
    if (in.deviceState != 11 && in.deviceState != 12)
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
