#pragma once

#include "ui_common/MsgId.h"

#include <cstdint>
#include <optional>

class AllConfigRecord;

// The engine's network selection modes as the settings use them.
enum class SelectMode : std::uint8_t {
    Manual = 0,
    AutoPrefer2G = 1,
    AutoPrefer3G = 2,
    PrepareSearch = 4,
    Automatic = 5,
};

// The choices of the automatic group, in their order on the page.
enum class AutoChoice : std::uint8_t { Automatic = 0, Prefer3G = 1, Prefer2G = 2, None = 255 };

SelectMode ModeOfChoice(AutoChoice choice);
// The choice showing mode; None for a mode that is not automatic.
AutoChoice ChoiceOfMode(SelectMode mode);

// Owns the network page's rules: what the engine's mode means for the page, whether Apply has
// something to do, what Apply sends, and how leaving the manual window and a manual
// registration change what counts as applied. Stores the choices in AllConfig (selection mode
// at offset 0, automatic choice at offset 1). No engine calls: the page makes them.
class NetworkSelection {
public:
    explicit NetworkSelection(AllConfigRecord& config);

    // The mode the engine reported at device ready: AllConfig and the applied values follow it.
    void TakeEngineMode(SelectMode mode);

    // Apply is enabled: always for manual, for automatic when the choice is not the applied one
    // or a manual registration is in effect.
    bool ApplyEnabled(bool manualChosen, AutoChoice choice) const;

    // The mode Apply must send for an automatic choice, or nothing when it is in effect already.
    std::optional<SelectMode> ModeToApply(AutoChoice choice) const;
    // Apply of choice ended; sent is what ModeToApply gave, ok whether the engine took it. Returns
    // the message to show (3033 applied, 3101 failed).
    MsgId AutoApplied(AutoChoice choice, std::optional<SelectMode> sent, bool ok);
    // Apply with manual chosen: recorded in AllConfig before the manual window opens.
    void ManualChosen();

    // The automatic mode that leaving the manual window without a registration puts back.
    SelectMode ModeToRestore() const;
    // That mode was sent; ok whether the engine took it. Returns 3101 on failure, nothing else.
    std::optional<MsgId> Restored(SelectMode mode, bool ok);
    // The manual window registered on an operator.
    void OperatorRegistered();

    bool AppliedManual() const { return m_appliedManual; }
    AutoChoice AppliedChoice() const { return m_appliedChoice; }
    bool OperatorSelected() const { return m_operatorSelected; }
    std::optional<SelectMode> LastAutoMode() const { return m_lastAutoMode; }

private:
    AllConfigRecord& m_config;
    bool m_appliedManual = false;
    AutoChoice m_appliedChoice = AutoChoice::Automatic;
    bool m_operatorSelected = false;
    std::optional<SelectMode> m_lastAutoMode;
};
