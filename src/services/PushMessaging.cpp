/*
 * Keeps the newest token and message in one record per scene and raises an argument-free
 * notification after each change. Listeners read the value back through the accessors, which works
 * because both delivery methods store before they invoke.
 */
#include "services/PushMessaging.h"

#include "platform/Log.h"
#include "platform/Scene.h"
#include "services/ServicesBootstrap.h"

namespace pl {

namespace {

struct PushChannel {
    std::string token;
    PushMessage last;
    UiEvent tokenReceived;
    UiEvent messageReceived;
};

PushChannel& Channel() { return Scene::Current()->PlainSingleton<PushChannel>(); }

}  // namespace

std::string& PushMessaging::PushMessagingToken() { return Channel().token; }
UiEvent& PushMessaging::EventOnTokenReceived() { return Channel().tokenReceived; }
UiEvent& PushMessaging::EventOnMessageReceived() { return Channel().messageReceived; }
const PushMessage& PushMessaging::LastMessage() { return Channel().last; }

void PushMessaging::OnTokenReceived(const std::string& token) {
    Channel().token = token;
    Channel().tokenReceived.Invoke();
}

void PushMessaging::OnMessageReceived(PushMessage message) {
    Channel().last = std::move(message);
    Channel().messageReceived.Invoke();
}

void PushMessaging::Start() {
    // The callback may wait in the bootstrap's list across a failed check, so it holds a Ref and
    // tests it when it runs instead of relying on this component still being there.
    Ref<PushMessaging> self(this);
    ServicesBootstrap::I().ChecAndTryInit([self] {
        PushMessaging* me = self.Get();
        if (!me || me->subscribed_) return;
        me->subscribed_ = true;
        me->scene().GetLog().Info("Push messaging: this build has no push service; listening locally, nothing will arrive");
    });
}

}  // namespace pl
