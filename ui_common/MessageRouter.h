#pragma once

#include "platform/WindowMessages.h"

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

// Owns the routing of one window's messages: each part of the program registers the messages it
// handles, and the window hands every message it receives to Dispatch. Handlers of one message
// run by step, then in the order they registered. The messages whose wParam or lParam carries a
// heap copy (the engine's events) are adopted once, shown to every handler and freed after the
// last, also when no handler is registered.
class MessageRouter {
public:
    // Where a handler runs among the handlers of its message: Before for the owner's own
    // bookkeeping, Window for the windows that act on the message, After for what follows them
    // (notices closing, popups).
    enum class Step { Before, Window, After };
    using Handler = std::function<LRESULT(WPARAM wParam, LPARAM lParam)>;

    MessageRouter();

    // A handler of msg; its result becomes the message's result unless an earlier handler's
    // result was not zero.
    void On(UINT msg, Handler handler, Step step = Step::Window);
    // A handler that needs only the message's wParam and answers zero.
    void OnWParam(UINT msg, std::function<void(WPARAM wParam)> handler, Step step = Step::Window);
    // A handler of msg that carries a T: it gets the adopted copy, which is freed after the last
    // handler. T must be the payload type the message carries.
    template <typename T>
    void OnPayload(UINT msg, std::function<void(T&)> handler, Step step = Step::Window)
    {
        CheckPayloadType(msg, typeid(T));
        Add(msg, step, [handler = std::move(handler)](WPARAM, LPARAM, void* payload) {
            if (payload)
                handler(*static_cast<T*>(payload));
            return LRESULT{0};
        });
    }

    // Runs the handlers of msg; the first result that is not zero, else zero.
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) const;
    bool Handles(UINT msg) const;

private:
    using Entry = std::function<LRESULT(WPARAM, LPARAM, void* payload)>;
    struct Payload {
        std::type_index type;
        // Takes ownership of the copy in the message and hands it out with its deleter.
        std::function<std::shared_ptr<void>(WPARAM, LPARAM)> adopt;
    };

    template <typename T>
    void CarriesInWParam(UINT msg);
    template <typename T>
    void CarriesInLParam(UINT msg);
    void CheckPayloadType(UINT msg, const std::type_info& type) const;
    void Add(UINT msg, Step step, Entry entry);

    std::map<UINT, std::map<Step, std::vector<Entry>>> m_handlers;
    std::map<UINT, Payload> m_payloads;
};

// A window that acts on messages the main window receives (the engine's events, the call and
// connection states): once created, it registers its handlers with the main window's router.
class MessageHandlerOwner {
public:
    virtual ~MessageHandlerOwner() = default;
    virtual void RegisterHandlers(MessageRouter& router) = 0;
};
