/*
 * Keeps the program's callbacks, message sink and target window in one process-wide object, each
 * set under one mutex. Every delivery copies the pointer it needs under the lock, releases the
 * lock and only then calls, so a slow callback blocks no other thread and a callback that calls a
 * setter does not deadlock on the non-recursive mutex. An empty registration makes its delivery do
 * nothing.
 */
#include "devengine/engine/EngineHooks.h"

namespace devengine {

EngineHooks& EngineHooks::instance()
{
    // A function-local static: built on first use with thread-safe initialisation and kept until
    // process exit, so registrations can come before any engine run.
    static EngineHooks hooks;
    return hooks;
}

void EngineHooks::setMeStateChanged(MEC_MeStateChangedFn fn)
{
    std::lock_guard lock(m_mutex);
    m_meState = fn;
}

void EngineHooks::setZdonNotify(MEC_ZdonNotifyFn fn)
{
    std::lock_guard lock(m_mutex);
    m_zdon = fn;
}

void EngineHooks::setZpasNotify(MEC_ZpasNotifyFn fn)
{
    std::lock_guard lock(m_mutex);
    m_zpas = fn;
}

void EngineHooks::setCallComing(MEC_CallComingFn fn)
{
    std::lock_guard lock(m_mutex);
    m_callComing = fn;
}

void EngineHooks::setSmsArriveNew(MEC_SmsArriveNewFn fn)
{
    std::lock_guard lock(m_mutex);
    m_smsNew = fn;
}

void EngineHooks::setSmsSendReport(MEC_SmsSendReportFn fn)
{
    std::lock_guard lock(m_mutex);
    m_smsReport = fn;
}

void EngineHooks::setSmsArriveClass0(MEC_SmsArriveClass0Fn fn)
{
    std::lock_guard lock(m_mutex);
    m_smsClass0 = fn;
}

void EngineHooks::setMessageSink(MEC_PostMessageFn post, MEC_SendMessageFn send)
{
    // Both sink functions change under one lock, so they are replaced together as a pair.
    std::lock_guard lock(m_mutex);
    m_post = post;
    m_send = send;
}

void EngineHooks::setAppWindow(void* window)
{
    std::lock_guard lock(m_mutex);
    m_window = window;
}

void EngineHooks::cardStateChanged(uint8_t state) const
{
    MEC_MeStateChangedFn fn;
    {
        std::lock_guard lock(m_mutex);
        fn = m_meState;
    }
    // Called outside the lock: the copied pointer stays usable even if another thread replaces the
    // registration meanwhile.
    if (fn)
        fn(state);
}

void EngineHooks::registrationChanged(const MEC_RegistrationNotice& notice) const
{
    MEC_ZdonNotifyFn fn;
    {
        std::lock_guard lock(m_mutex);
        fn = m_zdon;
    }
    // The notice is passed by address and is the caller's object, so the pointer is only valid
    // while the callback runs.
    if (fn)
        fn(&notice);
}

void EngineHooks::systemTypeChanged(const std::string& systemType) const
{
    MEC_ZpasNotifyFn fn;
    {
        std::lock_guard lock(m_mutex);
        fn = m_zpas;
    }
    // c_str of the caller's string: the pointer is only valid for the duration of the callback.
    if (fn)
        fn(systemType.c_str());
}

bool EngineHooks::postToApp(unsigned msg, uintptr_t wParam, intptr_t lParam) const
{
    MEC_PostMessageFn post;
    void* window;
    {
        std::lock_guard lock(m_mutex);
        post = m_post;
        window = m_window;
    }
    // The sink and the window must both be registered; if either is missing, the message is
    // dropped and the answer is false.
    if (!post || !window)
        return false;
    // The answer is the sink's own return value, read as a boolean.
    return post(window, msg, wParam, lParam) != 0;
}

bool EngineHooks::sendToApp(unsigned msg, uintptr_t wParam, intptr_t lParam) const
{
    MEC_SendMessageFn send;
    void* window;
    {
        std::lock_guard lock(m_mutex);
        send = m_send;
        window = m_window;
    }
    if (!send || !window)
        return false;
    // The sink's result is not used, so true only means the message was handed over.
    send(window, msg, wParam, lParam);
    return true;
}

void EngineHooks::callComing(const std::string& number) const
{
    MEC_CallComingFn fn;
    {
        std::lock_guard lock(m_mutex);
        fn = m_callComing;
    }
    if (fn)
        fn(number.c_str());
}

void EngineHooks::smsArrived(uint8_t storage, uint32_t index) const
{
    MEC_SmsArriveNewFn fn;
    {
        std::lock_guard lock(m_mutex);
        fn = m_smsNew;
    }
    if (fn)
        fn(storage, index);
}

void EngineHooks::smsReportArrived(uint8_t status, const std::string& number,
                                   const std::string& time) const
{
    MEC_SmsSendReportFn fn;
    {
        std::lock_guard lock(m_mutex);
        fn = m_smsReport;
    }
    if (fn)
        fn(status, number.c_str(), time.c_str());
}

void EngineHooks::flashSmsArrived(const std::string& sender, const std::string& text) const
{
    MEC_SmsArriveClass0Fn fn;
    {
        std::lock_guard lock(m_mutex);
        fn = m_smsClass0;
    }
    if (fn)
        fn(sender.c_str(), text.c_str());
}

} // namespace devengine
