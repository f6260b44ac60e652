/*
 * Translates between the engine's selection modes and the page's automatic choices, and tracks
 * what is in effect. It records whether manual is applied, which automatic choice is applied,
 * whether a manual registration overrides it, and the last automatic mode sent. Every step that
 * puts automatic mode in effect writes both AllConfig fields. The manual steps write only the
 * selection mode, or nothing.
 */
#include "settings/NetworkSelection.h"

#include "engine/settings/AllConfigRecord.h"

SelectMode ModeOfChoice(AutoChoice choice)
{
    // Any other choice, including None, falls back to plain Automatic.
    switch (choice) {
    case AutoChoice::Prefer3G: return SelectMode::AutoPrefer3G;
    case AutoChoice::Prefer2G: return SelectMode::AutoPrefer2G;
    default: return SelectMode::Automatic;
    }
}

AutoChoice ChoiceOfMode(SelectMode mode)
{
    // Manual and PrepareSearch have no page choice and give None.
    switch (mode) {
    case SelectMode::Automatic: return AutoChoice::Automatic;
    case SelectMode::AutoPrefer3G: return AutoChoice::Prefer3G;
    case SelectMode::AutoPrefer2G: return AutoChoice::Prefer2G;
    default: return AutoChoice::None;
    }
}

// A stored automatic type above 2 is read as Automatic, so the applied choice starts as one of the
// three page choices.
NetworkSelection::NetworkSelection(AllConfigRecord& config)
    : m_config(config)
    , m_appliedManual(config.netSelectMode() == 1)
    , m_appliedChoice(static_cast<AutoChoice>(config.autoNetType() <= 2 ? config.autoNetType() : 0))
{
}

void NetworkSelection::TakeEngineMode(SelectMode mode)
{
    const AutoChoice choice = ChoiceOfMode(mode);
    // A non-automatic engine mode counts as a registration in effect, so Apply stays enabled for
    // every automatic choice and there is no automatic mode left to restore.
    if (choice == AutoChoice::None) {
        m_config.setNetSelectMode(1);
        m_appliedManual = true;
        m_operatorSelected = true;
        m_lastAutoMode.reset();
        return;
    }
    m_config.setNetSelectMode(0);
    m_config.setAutoNetType(static_cast<std::uint8_t>(choice));
    m_appliedManual = false;
    m_appliedChoice = choice;
    m_lastAutoMode = mode;
}

bool NetworkSelection::ApplyEnabled(bool manualChosen, AutoChoice choice) const
{
    // With Prefer3G applied and no registration, choosing Prefer3G again disables Apply, while
    // Prefer2G enables it.
    return manualChosen || choice != m_appliedChoice || m_operatorSelected;
}

std::optional<SelectMode> NetworkSelection::ModeToApply(AutoChoice choice) const
{
    // This is the negation of ApplyEnabled's automatic test, so nothing is sent exactly when Apply
    // would be disabled.
    if (choice == m_appliedChoice && !m_operatorSelected)
        return std::nullopt;
    return ModeOfChoice(choice);
}

MsgId NetworkSelection::AutoApplied(AutoChoice choice, std::optional<SelectMode> sent, bool ok)
{
    // A failed send drops the restore mode and leaves AllConfig and the applied values as they
    // were. When nothing was sent, the values are still rewritten and 3033 is returned.
    if (sent && !ok) {
        m_lastAutoMode.reset();
        return 3101_msg;
    }
    if (sent) {
        m_lastAutoMode = *sent;
        m_operatorSelected = false;
    }
    m_config.setNetSelectMode(0);
    m_config.setAutoNetType(static_cast<std::uint8_t>(choice));
    m_appliedManual = false;
    m_appliedChoice = choice;
    return 3033_msg;
}

void NetworkSelection::ManualChosen()
{
    m_config.setNetSelectMode(1);
}

SelectMode NetworkSelection::ModeToRestore() const
{
    // Without a recorded automatic mode, for example after the engine reported manual, leaving the
    // window restores plain Automatic.
    return m_lastAutoMode.value_or(SelectMode::Automatic);
}

std::optional<MsgId> NetworkSelection::Restored(SelectMode mode, bool ok)
{
    if (!ok)
        return 3101_msg;
    const AutoChoice choice = ChoiceOfMode(mode);
    m_config.setNetSelectMode(0);
    m_config.setAutoNetType(static_cast<std::uint8_t>(choice));
    m_appliedManual = false;
    m_appliedChoice = choice;
    m_operatorSelected = false;
    m_lastAutoMode = mode;
    return std::nullopt;
}

void NetworkSelection::OperatorRegistered()
{
    // AllConfig is not written here, because ManualChosen stored the manual mode before the window
    // opened.
    m_appliedManual = true;
    m_appliedChoice = AutoChoice::None;
    m_operatorSelected = true;
}
