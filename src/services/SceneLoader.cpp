/*
 * Counts real time each frame and opens the game once, when the splash panel is out of the way and
 * the fetch or the time limit allows it.
 */
#include "services/SceneLoader.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "profile/GameData.h"
#include "services/RemoteConfigMgr.h"

namespace pl {

void SceneLoader::Update() {
    if (!tick) return;
    timer += scene().Time().unscaledDeltaTime();
    if (GameObject* panel = firstSplashPanel1.Get(); panel && panel->ActiveInHierarchy()) return;
    const bool fetched = RemoteConfigMgr::I().isFinish;
    if ((timer > kMinSeconds && fetched) || timer > kMaxSeconds) {
        // Cleared before the callback, so later frames return early and cannot run it again.
        tick = false;
        activated_ = true;
        if (allowSceneActivation) allowSceneActivation();
    }
}

void SceneLoader::AcceptClicked() {
    GameData::FirstSplash();
    if (GameObject* panel = firstSplashPanel1.Get()) panel->SetActive(false);
}

}  // namespace pl
