#pragma once

#include "devengine/devctl.h"

#include <mutex>
#include <string>

namespace devengine {

// Owns what the program registered with the engine: the callbacks, the message sink and the
// window that receives engine messages. Lives for the whole process (registrations may come
// before MEC_Startup). Deliveries copy the registration under the lock and call outside it.
class EngineHooks {
public:
    static EngineHooks& instance();

    void setMeStateChanged(MEC_MeStateChangedFn fn);
    void setZdonNotify(MEC_ZdonNotifyFn fn);
    void setZpasNotify(MEC_ZpasNotifyFn fn);
    void setCallComing(MEC_CallComingFn fn);
    void setSmsArriveNew(MEC_SmsArriveNewFn fn);
    void setSmsSendReport(MEC_SmsSendReportFn fn);
    void setSmsArriveClass0(MEC_SmsArriveClass0Fn fn);
    void setMessageSink(MEC_PostMessageFn post, MEC_SendMessageFn send);
    void setAppWindow(void* window);

    void cardStateChanged(uint8_t state) const;
    void registrationChanged(const MEC_RegistrationNotice& notice) const;
    void systemTypeChanged(const std::string& systemType) const;
    void callComing(const std::string& number) const;
    void smsArrived(uint8_t storage, uint32_t index) const;
    void smsReportArrived(uint8_t status, const std::string& number, const std::string& time) const;
    void flashSmsArrived(const std::string& sender, const std::string& text) const;
    // Posts msg to the registered window; false when no window or sink is there.
    bool postToApp(unsigned msg, uintptr_t wParam, intptr_t lParam) const;
    // Sends msg to the registered window and waits for its answer; false when no window or
    // sink is there. lParam may point into the caller's stack: the receiver copies it.
    bool sendToApp(unsigned msg, uintptr_t wParam, intptr_t lParam) const;

private:
    mutable std::mutex m_mutex;
    MEC_MeStateChangedFn m_meState = nullptr;
    MEC_ZdonNotifyFn m_zdon = nullptr;
    MEC_ZpasNotifyFn m_zpas = nullptr;
    MEC_CallComingFn m_callComing = nullptr;
    MEC_SmsArriveNewFn m_smsNew = nullptr;
    MEC_SmsSendReportFn m_smsReport = nullptr;
    MEC_SmsArriveClass0Fn m_smsClass0 = nullptr;
    MEC_PostMessageFn m_post = nullptr;
    MEC_SendMessageFn m_send = nullptr;
    void* m_window = nullptr;
};

} // namespace devengine
