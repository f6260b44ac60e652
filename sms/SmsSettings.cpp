/*
 * Keeps the SMS options in step between AllConfigRecord and the card. Each card step is a
 * CardCalls run with two parts. The first part uses only the engine reference, and the second
 * updates the record, sends the whole config through SendConfig and calls done. Forget drops
 * replies still pending. Validity and delivery reports live in the record as single-digit strings.
 * The centre and save location reach the record only after the card has reported or taken them.
 */
#include "sms/SmsSettings.h"

#include "engine/card/CardEngine.h"
#include "engine/settings/AllConfigRecord.h"
#include "engine/settings/SmsConfigRecord.h"

#include <algorithm>

namespace {

bool Succeeded(int result)
{
    // Only the low 16 bits carry the result. Example: 0x00010000 counts as success.
    return (result & 0xFFFF) == 0;
}

std::string Digit(int index)
{
    // Index 0 to 9 becomes one digit, so callers clamp first.
    return std::string(1, static_cast<char>('0' + index));
}

int IndexOf(const std::string& digit, int last)
{
    // Anything but a digit from 0 to last, an empty string included, reads as 0. Example: "5" with
    // last 3 gives 0, and "2" gives 2.
    if (digit.empty() || digit[0] < '0' || digit[0] > '0' + last)
        return 0;
    return digit[0] - '0';
}

} // namespace

SmsSettings::SmsSettings(AllConfigRecord& allConfig, CardEngine& engine)
    : m_allConfig(allConfig)
    , m_engine(engine)
{
}

std::string SmsSettings::KeepCentre(const std::optional<std::string>& centre)
{
    // A failed read leaves the kept centre alone: the next ready card may still answer.
    if (!centre)
        return {};
    m_allConfig.setSmsCentre(*centre);
    return *centre;
}

void SmsSettings::ReadCentre(std::function<void(std::string)> done)
{
    CardEngine& engine = m_engine;
    // The worker part captures only the engine, not this, and the record is touched only in the
    // reply part.
    m_calls.Run<std::optional<std::string>>(
        [&engine]() -> std::optional<std::string> {
            std::string centre;
            if (!Succeeded(engine.GetSmsCenter(centre)))
                return std::nullopt;
            return centre;
        },
        [this, done = std::move(done)](std::optional<std::string> centre) { done(KeepCentre(centre)); });
}

void SmsSettings::SyncWithCard(std::function<void(std::string)> done)
{
    CardEngine& engine = m_engine;
    m_calls.Run<CardReads>(
        [&engine] {
            CardReads reads;
            if (std::string centre; Succeeded(engine.GetSmsCenter(centre)))
                reads.centre = centre;
            if (std::int32_t location = 0; Succeeded(engine.GetSmsSaveLocation(location)))
                reads.saveLocation = location;
            return reads;
        },
        [this, done = std::move(done)](CardReads reads) {
            const std::string centre = KeepCentre(reads.centre);
            // An empty optional compares unequal to both 0 and 1, so a failed read, or any other
            // location, leaves the record's value alone.
            if (reads.saveLocation == 0 || reads.saveLocation == 1)
                m_allConfig.setSmsSaveLocation(*reads.saveLocation == 0 ? '0' : '1');
            // The config is sent even when neither read succeeded.
            SendConfig();
            done(centre);
        });
}

SmsSettingsChoice SmsSettings::Current(const std::string& centre) const
{
    SmsSettingsChoice choice;
    choice.centre = centre;
    choice.validity = IndexOf(m_allConfig.smsValidity(), 3);
    choice.statusReport = IndexOf(m_allConfig.smsStatusReport(), 1);
    // Any value other than '1' reads as 0.
    choice.saveLocation = m_allConfig.smsSaveLocation() == '1' ? 1 : 0;
    return choice;
}

void SmsSettings::Apply(const SmsSettingsChoice& choice, DeviceState state,
                        std::function<void(std::vector<MsgId>)> done)
{
    // Validity and reports are kept before the device check, so they are stored even without a
    // ready card.
    m_allConfig.setSmsValidity(Digit(std::clamp(choice.validity, 0, 3)));
    m_allConfig.setSmsStatusReport(Digit(choice.statusReport == 1 ? 1 : 0));
    if (state != DeviceState::Ready) {
        SendConfig();
        // Without a ready card, the centre and save location choices are dropped, and done gets a
        // single text.
        done({3033_msg});
        return;
    }
    CardEngine& engine = m_engine;
    const std::string centre = choice.centre;
    // Any value other than 1 becomes 0.
    const int location = choice.saveLocation == 1 ? 1 : 0;
    m_calls.Run<CardWrites>(
        [&engine, centre, location] {
            CardWrites writes;
            // Both writes are tried even when the first one fails.
            writes.centreTaken = Succeeded(engine.SetSmsCenter(centre));
            writes.locationTaken = Succeeded(engine.SetSmsSaveLocation(location));
            return writes;
        },
        [this, centre, location, done = std::move(done)](CardWrites writes) {
            std::vector<MsgId> shown;
            if (writes.centreTaken)
                m_allConfig.setSmsCentre(centre);
            else
                shown.push_back(3145_msg);
            if (writes.locationTaken)
                m_allConfig.setSmsSaveLocation(location == 0 ? '0' : '1');
            else
                shown.push_back(3146_msg);
            // When both writes are taken, one text is shown. Otherwise there is one text per
            // failure, centre first.
            if (shown.empty())
                shown.push_back(3033_msg);
            SendConfig();
            done(shown);
        });
}

void SmsSettings::SendConfig()
{
    CardEngine& engine = m_engine;
    // The config is built here from the record as it stands, so later changes to the record do not
    // reach this send.
    m_calls.Send([&engine, config = SmsConfigRecord::fromAllConfig(m_allConfig)] { engine.SetSmsConfig(config); });
}
