/*
 * Maps the engine's access technology and operator state to the list's text. It also answers the
 * manual window's questions from three flags: searching, search done and apply pressed. OnClose
 * keeps the window open only while a search runs and the window did not end with OK.
 */
#include "settings/ManualSelectionRules.h"

#include "ui_common/TResStringManager.h"

QString TechnologyText(const std::string& accessTechnology)
{
    // Both the engine's numeric code and the shown text are accepted, so "2" and "3G" both give
    // 3G; any other value shows as empty.
    if (accessTechnology == "0" || accessTechnology == "2G")
        return QStringLiteral("2G");
    if (accessTechnology == "2" || accessTechnology == "3G")
        return QStringLiteral("3G");
    return {};
}

std::uint32_t TechnologyValue(const QString& shownTechnology)
{
    return shownTechnology == QLatin1String("3G") ? 2 : 0;
}

QString StateText(int state)
{
    switch (state) {
    case OperatorEntry::Unknown: return GetString(3009_msg);
    case OperatorEntry::Available: return GetString(3010_msg);
    case OperatorEntry::Current: return GetString(3011_msg);
    case OperatorEntry::Forbidden: return GetString(3012_msg);
    default: return {};
    }
}

void ManualSelectionRules::Shown()
{
    // Only the apply flag is reset, so the search flags keep their values from an earlier showing.
    m_applyPressed = false;
}

void ManualSelectionRules::SearchFinished()
{
    m_searching = false;
    m_searchDone = true;
}

std::optional<MsgId> ManualSelectionRules::RefusalFor(std::optional<int> selectedState)
{
    // An empty selection is refused first; Available, Current and any state outside the enum pass.
    if (!selectedState)
        return 3153_msg;
    if (*selectedState == OperatorEntry::Unknown)
        return 3016_msg;
    if (*selectedState == OperatorEntry::Forbidden)
        return 3015_msg;
    return std::nullopt;
}

ManualSelectionRules::Leave ManualSelectionRules::OnExit() const
{
    return Leave::RestoreAutomatic;
}

ManualSelectionRules::Leave ManualSelectionRules::OnClose(bool endedWithOk) const
{
    // An OK ending is checked before the search flag, so it closes the window even while a search
    // runs.
    if (endedWithOk)
        return Leave::EnableSettingsOnly;
    if (m_searching)
        return Leave::Refused;
    return Leave::RestoreAutomatic;
}
