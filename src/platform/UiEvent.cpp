#include "platform/UiEvent.h"

#include <algorithm>

#include "platform/Assert.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace pl {

UiSubscription UiEvent::Subscribe(GameObject& subscriber, Callback callback) {
    PL_ASSERT(callback && "UiEvent::Subscribe needs a callback; pass a lambda or a bound member.");
    PL_ASSERT(!subscriber.IsDestroyed() &&
              "UiEvent::Subscribe with a destroyed subscriber; subscribe from a live object.");
    const UiSubscription id{nextId_++};
    if (nextId_ == 0) nextId_ = 1;
    entries_.push_back({id, Ref<GameObject>(subscriber), std::move(callback)});
    return id;
}

UiSubscription UiEvent::Subscribe(Component& subscriber, Callback callback) {
    return Subscribe(subscriber.gameObject(), std::move(callback));
}

bool UiEvent::Unsubscribe(UiSubscription subscription) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == subscription; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

void UiEvent::Invoke() {
    std::erase_if(entries_, [](const Entry& e) { return !e.subscriber; });
    // Ids of this invocation; each is looked up again before its call, so one callback can
    // unsubscribe or kill the owner of a later one.
    std::vector<UiSubscription> ids;
    ids.reserve(entries_.size());
    for (const Entry& e : entries_) ids.push_back(e.id);
    for (const UiSubscription id : ids) {
        const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
        if (it == entries_.end() || !it->subscriber) continue;
        // Copy: the callback may unsubscribe itself, destroying the stored function.
        const Callback callback = it->callback;
        callback();
    }
}

int UiEvent::Count() const {
    return int(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return bool(e.subscriber); }));
}

}  // namespace pl
