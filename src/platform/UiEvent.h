#pragma once
// A list of callbacks with an owner each. A subscription ends when it is unsubscribed or
// when its subscriber's scene object is destroyed, whichever comes first, so a callback
// never runs on behalf of a dead object:
//   button.onClick.Subscribe(*this, [this] { OnPauseClicked(); });
// Callbacks may subscribe, unsubscribe or destroy anything while the event is invoked; a
// callback added during an invocation first runs on the next one.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Ref.h"

namespace pl {

class Component;
class GameObject;

struct UiSubscription {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(const UiSubscription&, const UiSubscription&) = default;
};

class UiEvent {
public:
    using Callback = std::function<void()>;

    UiSubscription Subscribe(GameObject& subscriber, Callback callback);
    UiSubscription Subscribe(Component& subscriber, Callback callback);
    // True when the subscription was still there.
    bool Unsubscribe(UiSubscription subscription);
    void Clear() { entries_.clear(); }

    void Invoke();
    // Subscriptions whose subscriber is alive.
    int Count() const;

private:
    struct Entry {
        UiSubscription id;
        Ref<GameObject> subscriber;
        Callback callback;
    };
    std::vector<Entry> entries_;
    uint32_t nextId_ = 1;
};

}  // namespace pl
