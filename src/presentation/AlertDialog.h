#pragma once
// The game's stand-in for the system's one-button alert: a modal card above everything
// else on screen (screens, pop-ups, the input shield, a video), with a title, a message
// and one button that only closes it. While it shows, the dimmed backdrop takes every
// touch, so nothing under it can be pressed. A second alert while one shows replaces its
// texts; one press closes it.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace pl {

class Button;
class GameObject;
class Scene;
class UiText;

class AlertDialog : public Component {
public:
    // Above the input shield (1000) and the house video (2000).
    static constexpr int kSortingOrder = 3000;

    static AlertDialog& Build(Scene& scene);

    void Show(const std::string& title, const std::string& message, const std::string& button);
    void Close();
    bool Showing() const;

    const std::string& Title() const;
    const std::string& Message() const;
    Button* GetButton() const { return button_.Get(); }

private:
    Ref<GameObject> root_;
    Ref<UiText> title_, message_, caption_;
    Ref<Button> button_;
    std::string titleText_, messageText_;
};

}  // namespace pl
