#pragma once
// The loading scene. It holds the game back until the remote settings have had their
// chance: the game opens on the first frame after 2 s of real time once the fetch has
// ended (RemoteConfigMgr::isFinish), or after 4 s whatever the fetch is doing. While the
// first-start panel shows, nothing opens; the timer still runs, so after a late accept the
// game may open at once.
//
// The game's scene is built before the loader (the engine has one scene); "opening" it is
// `allowSceneActivation`, which the layout wires to putting the loader away.
#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace pl {

class SceneLoader : public Component {
public:
    static constexpr float kMinSeconds = 2;
    static constexpr float kMaxSeconds = 4;

    // The first-start panel; null or hidden: not showing.
    Ref<GameObject> firstSplashPanel1;
    float timer = 0;
    bool tick = true;
    // Runs once, when the game may open.
    std::function<void()> allowSceneActivation;

    // The panel's accept button: the first start is over.
    void AcceptClicked();
    bool Activated() const { return activated_; }

protected:
    void Update() override;

private:
    bool activated_ = false;
};

}  // namespace pl
