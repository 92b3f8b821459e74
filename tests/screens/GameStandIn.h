#pragma once
// What the screens' tests know of the level controller and the clock: their stand-ins
// (GameStandIns.cpp) answer from here and write down every call, in the current scene.
#include <string>
#include <vector>

#include "platform/Scene.h"

namespace pl::test {

struct GameStandIn {
    bool canHint = true;
    bool canUseBooster = true;
    // Level controller and clock calls, in order: "OnPause", "OnResume", "StartNewLevel",
    // "OnPlayClicked", "OnGameToHome", "AddTime 60", "_Reset".
    std::vector<std::string> calls;

    static GameStandIn& Get() { return Scene::Current()->PlainSingleton<GameStandIn>(); }
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }
};

}  // namespace pl::test
