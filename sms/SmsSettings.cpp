#include "sms/SmsSettings.h"

#include "engine/card/CardEngine.h"
#include "engine/settings/AllConfigRecord.h"
#include "engine/settings/SmsConfigRecord.h"

#include <algorithm>

namespace {

bool Succeeded(int result)
{
    return (result & 0xFFFF) == 0;
}

std::string Digit(int index)
{
    return std::string(1, static_cast<char>('0' + index));
}

int IndexOf(const std::string& digit, int last)
{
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

std::string SmsSettings::ReadCentre()
{
    std::string centre;
    if (!Succeeded(m_engine.GetSmsCenter(centre)))
        return {};
    // A failed read leaves the kept centre alone: the next ready card may still answer.
    m_allConfig.setSmsCentre(centre);
    return centre;
}

std::string SmsSettings::SyncWithCard()
{
    std::string centre = ReadCentre();
    std::int32_t location = 0;
    if (Succeeded(m_engine.GetSmsSaveLocation(location)) && (location == 0 || location == 1))
        m_allConfig.setSmsSaveLocation(location == 0 ? '0' : '1');
    SendConfig();
    return centre;
}

SmsSettingsChoice SmsSettings::Current(const std::string& centre) const
{
    SmsSettingsChoice choice;
    choice.centre = centre;
    choice.validity = IndexOf(m_allConfig.smsValidity(), 3);
    choice.statusReport = IndexOf(m_allConfig.smsStatusReport(), 1);
    choice.saveLocation = m_allConfig.smsSaveLocation() == '1' ? 1 : 0;
    return choice;
}

std::vector<MsgId> SmsSettings::Apply(const SmsSettingsChoice& choice, DeviceState state)
{
    m_allConfig.setSmsValidity(Digit(std::clamp(choice.validity, 0, 3)));
    m_allConfig.setSmsStatusReport(Digit(choice.statusReport == 1 ? 1 : 0));
    std::vector<MsgId> shown;
    if (state == DeviceState::Ready) {
        if (Succeeded(m_engine.SetSmsCenter(choice.centre)))
            m_allConfig.setSmsCentre(choice.centre);
        else
            shown.push_back(3145_msg);
        const int location = choice.saveLocation == 1 ? 1 : 0;
        if (Succeeded(m_engine.SetSmsSaveLocation(location)))
            m_allConfig.setSmsSaveLocation(location == 0 ? '0' : '1');
        else
            shown.push_back(3146_msg);
    }
    if (shown.empty())
        shown.push_back(3033_msg);
    SendConfig();
    return shown;
}

void SmsSettings::SendConfig()
{
    m_engine.SetSmsConfig(SmsConfigRecord::fromAllConfig(m_allConfig));
}
