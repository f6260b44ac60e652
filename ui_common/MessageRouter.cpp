/*
 * Keeps, for each message number, handler entries grouped by step, and for each carrying message a
 * recipe that adopts its heap copy. On, OnWParam and OnPayload wrap their handlers into one entry
 * signature and store them through Add. Dispatch adopts the payload first, then runs every entry
 * with it. The constructor fixes which messages carry which type, and OnPayload checks against
 * that table.
 */
#include "ui_common/MessageRouter.h"

#include "engine/bridge/Payload.h"
#include "engine/card/CardRecords.h"
#include "engine/sms/SmsNoticeRecords.h"
#include "engine/sms/SmsRecord.h"
#include "platform/MessageIds.h"

#include <QtGlobal>

#include <string>

template <typename T>
void MessageRouter::CarriesInWParam(UINT msg)
{
    // The shared_ptr takes the deleter for T, so the untyped pointer handed to handlers is still
    // freed as a T.
    m_payloads.emplace(msg, Payload{typeid(T), [](WPARAM wParam, LPARAM) {
                                        return std::shared_ptr<void>(AdoptPayload<T>(wParam));
                                    }});
}

template <typename T>
void MessageRouter::CarriesInLParam(UINT msg)
{
    m_payloads.emplace(msg, Payload{typeid(T), [](WPARAM, LPARAM lParam) {
                                        return std::shared_ptr<void>(AdoptPayload<T>(lParam));
                                    }});
}

MessageRouter::MessageRouter()
{
    // The heap copies the engine-event bridge posts (engine/bridge/Bl_callbacks.cpp).
    CarriesInWParam<SmsRecord>(WM_SMS_ARRIVE_NEW);
    CarriesInWParam<SmsReportRecord>(WM_SMS_SEND_REPORT);
    CarriesInLParam<std::string>(WM_CALL_COMING);
    CarriesInLParam<std::string>(WM_ZPAS_NOTIFY);
    CarriesInLParam<RegistrationNotice>(WM_ZDON_NOTIFY);
    CarriesInWParam<FlashSmsRecord>(WM_SMS_ARRIVE_CLASS0);
}

void MessageRouter::CheckPayloadType(UINT msg, const std::type_info& type) const
{
    const auto payload = m_payloads.find(msg);
    // A message that carries nothing fails as well, so a payload handler on the wrong message
    // stops the process when it registers, not when a message arrives.
    if (payload == m_payloads.end() || payload->second.type != std::type_index(type))
        qFatal("A handler of message %u expects another payload than the message carries", msg);
}

void MessageRouter::On(UINT msg, Handler handler, Step step)
{
    Add(msg, step, [handler = std::move(handler)](WPARAM wParam, LPARAM lParam, void*) {
        return handler(wParam, lParam);
    });
}

void MessageRouter::OnWParam(UINT msg, std::function<void(WPARAM)> handler, Step step)
{
    Add(msg, step, [handler = std::move(handler)](WPARAM wParam, LPARAM, void*) {
        handler(wParam);
        return LRESULT{0};
    });
}

void MessageRouter::Add(UINT msg, Step step, Entry entry)
{
    // operator[] creates the message and step maps on first use, and the entries of one step keep
    // their registration order.
    m_handlers[msg][step].push_back(std::move(entry));
}

bool MessageRouter::Handles(UINT msg) const
{
    return m_handlers.contains(msg);
}

LRESULT MessageRouter::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) const
{
    std::shared_ptr<void> payload;
    // The copy is adopted before the handler look-up, so it is freed even when no handler is
    // registered.
    if (const auto carried = m_payloads.find(msg); carried != m_payloads.end())
        payload = carried->second.adopt(wParam, lParam);
    const auto handlers = m_handlers.find(msg);
    if (handlers == m_handlers.end())
        return 0;
    // A copy: a handler may run a modal loop in which other messages arrive.
    const std::map<Step, std::vector<Entry>> steps = handlers->second;
    LRESULT result = 0;
    // std::map walks Step in enum order: Before, then Window, then After.
    for (const auto& [step, entries] : steps) {
        for (const Entry& entry : entries) {
            const LRESULT answer = entry(wParam, lParam, payload.get());
            // Every handler runs, but only the first nonzero answer is kept: answers 0, 5, 3 give
            // 5.
            if (result == 0)
                result = answer;
        }
    }
    return result;
}
