#pragma once

#include "engine/AppStates.h"
#include "engine/card/CardWorker.h"
#include "ui_common/MsgId.h"

#include <cstdint>
#include <functional>
#include <optional>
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
// card, which keeps the centre and the save location itself and is handed the rest. The card is
// asked on the card worker; what it answered reaches the record, and then done, on the UI thread.
class SmsSettings {
public:
    static constexpr int kCentreMaxLength = 32;
    static constexpr char kCentreCharacters[] = "+0123456789";

    SmsSettings(AllConfigRecord& allConfig, CardEngine& engine);

    // The card's centre, or empty when it cannot be read; a centre read is kept in the record.
    void ReadCentre(std::function<void(std::string)> done);
    // A ready card's centre and save location into the record, then every option to the engine;
    // the centre as ReadCentre gives it.
    void SyncWithCard(std::function<void(std::string)> done);
    // The record's options, with centre as the centre.
    SmsSettingsChoice Current(const std::string& centre) const;
    // Keeps choice: validity and reports at once, the centre and the save location on a ready
    // card as far as it takes them; then every option to the engine. The texts to show, in order.
    void Apply(const SmsSettingsChoice& choice, DeviceState state, std::function<void(std::vector<MsgId>)> done);
    // What was asked of the card and has not come back is dropped (the card went, say).
    void Forget() { m_calls.NewState(); }

private:
    struct CardReads {
        std::optional<std::string> centre;
        std::optional<std::int32_t> saveLocation;
    };
    struct CardWrites {
        bool centreTaken = false;
        bool locationTaken = false;
    };

    std::string KeepCentre(const std::optional<std::string>& centre);
    void SendConfig();

    AllConfigRecord& m_allConfig;
    CardEngine& m_engine;
    CardCalls m_calls;
};
