#pragma once
// What the level code asked of the screens, as recorded by the stand-ins in
// ScreenStandIns.cpp (the screens themselves are built elsewhere). One per scene.
#include <string>
#include <vector>

#include "platform/MathTypes.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace pl {
class GameState;
}

namespace pl::test {

struct ScreenCall {
    std::string name;  // "LoadPopup:TimeUp", "OnMatch", "UpdateBoosterUI", ...
    double realTime = 0;  // the scene's unscaled time when it was made
    Vec3 position{0};     // OnMatch only
};

struct ScreenCallLog {
    std::vector<ScreenCall> calls;
    // Pop-ups opened by LoadPopup and not closed; tests close them with ClosePopups().
    std::vector<Ref<GameState>> open;
    bool timeUp = false;
    bool magnetActive = false;
    bool timeActive = false;
    bool shieldOn = false;

    static ScreenCallLog& Of(Scene& scene) { return scene.PlainSingleton<ScreenCallLog>(); }

    int Count(const std::string& name) const {
        int n = 0;
        for (const ScreenCall& c : calls) n += c.name == name ? 1 : 0;
        return n;
    }
    const ScreenCall* Last(const std::string& name) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->name == name) return &*it;
        }
        return nullptr;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const ScreenCall& c : calls) out.push_back(c.name);
        return out;
    }
    void ClosePopups() { open.clear(); }
};

}  // namespace pl::test
