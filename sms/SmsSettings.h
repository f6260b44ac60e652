#pragma once

#include "engine/AppStates.h"
#include "ui_common/MsgId.h"

#include <string>
#include <vector>

class AllConfigRecord;
class CardEngine;

// The SMS options as the settings page shows them: the centre number, the validity (0 to 3),
// delivery reports (0 requested, 1 not) and where incoming messages are stored (0 SIM, 1 modem).
struct SmsSettingsChoice {
    std::string centre;
    int validity = 0;
    int statusReport = 0;
    int saveLocation = 0;

    friend bool operator==(const SmsSettingsChoice&, const SmsSettingsChoice&) = default;
};

// Owns the rules of the SMS options between the main settings record, which keeps them, and the
// card, which keeps the centre and the save location itself and is handed the rest.
class SmsSettings {
public:
    static constexpr int kCentreMaxLength = 32;
    static constexpr char kCentreCharacters[] = "+0123456789";

    SmsSettings(AllConfigRecord& allConfig, CardEngine& engine);

    // The card's centre, or empty when it cannot be read; a centre read is kept in the record.
    std::string ReadCentre();
    // A ready card's centre and save location into the record, then every option to the engine;
    // the centre as ReadCentre gives it.
    std::string SyncWithCard();
    // The record's options, with centre as the centre.
    SmsSettingsChoice Current(const std::string& centre) const;
    // Keeps choice: validity and reports always, the centre and the save location on a ready
    // card as far as it takes them; then every option to the engine. The texts to show, in order.
    std::vector<MsgId> Apply(const SmsSettingsChoice& choice, DeviceState state);

private:
    void SendConfig();

    AllConfigRecord& m_allConfig;
    CardEngine& m_engine;
};
