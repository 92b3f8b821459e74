#pragma once
// Push messaging. This build has no push service, so nothing ever arrives: when its scene
// starts the component waits for the platform services' readiness, then subscribes to the
// (local, silent) notifications and says so in the log. The class-level token and the two
// notifications are there for whatever listens; a delivered token or message goes through
// OnTokenReceived / OnMessageReceived, as a real service would call them.
#include <string>

#include "platform/Component.h"
#include "platform/UiEvent.h"

namespace pl {

struct PushMessage {
    std::string from;
    std::string body;
};

class PushMessaging : public Component {
public:
    // Class-level, in the current scene.
    static std::string& PushMessagingToken();
    static UiEvent& EventOnTokenReceived();
    static UiEvent& EventOnMessageReceived();
    static const PushMessage& LastMessage();

    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(PushMessage message);

    bool Subscribed() const { return subscribed_; }

protected:
    void Start() override;

private:
    bool subscribed_ = false;
};

}  // namespace pl
