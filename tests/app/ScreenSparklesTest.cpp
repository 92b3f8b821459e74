// The repeating sparkles of the screens, in the whole game: they glint where the layouts
// put them (home's play button and a ready chest, the clear panel's stars), stand still on
// a hidden screen, and never change a level: the run with them and the run without them
// spawn alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameSession.h"
#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "presentation/LightEffect.h"

using namespace pl;
using namespace pl::test;
using Json = Driver::Json;

namespace {

class Sparkles : public SessionTest<> {
protected:

    // The largest size each sparkle under `screen` reached while `seconds` passed (none for
    // one that is not shown at all), and whether every one shown stayed within its reach of
    // where the layout put it.
    std::map<std::string, float> Watch(const std::string& screen, float seconds, bool& stayedNear) {
        std::map<std::string, float> biggest;
        stayedNear = true;
        GameObject* root = scene.FindPath(screen);
        if (!root) {
            ADD_FAILURE() << "no screen " << screen;
            return biggest;
        }
        std::vector<LightEffect*> lights;
        root->GetComponentsInChildren(lights, true);
        for (float t = 0; t < seconds; t += 1.0f / 16) {
            Run(Json{{"do", "frames"}, {"n", 4}});
            for (LightEffect* l : lights) {
                const RectTransform* rect = l->gameObject().GetComponent<RectTransform>();
                const std::string name = l->transform().Parent()->gameObject().Name() + "/" + l->gameObject().Name();
                float& size = biggest[name];
                if (!l->gameObject().ActiveInHierarchy()) continue;
                size = std::max(size, rect->sizeDelta.x);
                if (glm::length(rect->anchoredPosition - l->originalPos) > l->randomRange + 1e-3f) stayedNear = false;
            }
        }
        return biggest;
    }
};

}  // namespace

TEST_F(Sparkles, GlintOnTheScreenShownAndStandStillOnAHiddenOne) {
    Seconds(0.5f);
    ASSERT_EQ(State("screen"), "Home");
    bool near = false;
    std::map<std::string, float> home = Watch("Home", 4, near);
    EXPECT_TRUE(near);
    for (const char* name : {"ButtonPlay/Sparkle0", "ButtonPlay/Sparkle1", "ButtonPlay/Sparkle2"}) {
        ASSERT_TRUE(home.count(name)) << name;
        EXPECT_GT(home[name], 30.0f) << name << " never glinted on the home screen";
    }
    // A chest that is not ready shows its closed art, and the glints of the open one stay off.
    for (const char* name : {"LevelChestCompletePart/Sparkle0", "StarChestCompletePart/Sparkle1"}) {
        ASSERT_TRUE(home.count(name)) << name;
        EXPECT_EQ(home[name], 0.0f) << name;
    }

    // Into the tutorial level: home is hidden, and once a glint under way has shrunk away
    // its sparkles stay at nothing.
    Click("Home/ButtonPlay");
    Seconds(1.5f);
    ASSERT_EQ(State("screen"), "Game");
    std::map<std::string, float> hidden = Watch("Home", 4, near);
    for (const auto& [name, size] : hidden) EXPECT_EQ(size, 0.0f) << name << " glinted on a hidden screen";

    ASSERT_EQ(PlayToTheEnd(9), 9);
    ASSERT_TRUE(WaitForPopup("Clear")) << State("popups").dump();
    std::map<std::string, float> clear = Watch("Clear", 4, near);
    EXPECT_TRUE(near);
    ASSERT_EQ(clear.size(), 4u);
    for (const auto& [name, size] : clear) EXPECT_GT(size, 30.0f) << name << " never glinted over the clear panel";

    // Home again with the star chest full: its open art glints, the level chest's does not.
    Run(Json{{"do", "profile"}, {"set", {{"StarChestProgress", 1000}}}});
    Click("Clear/ButtonHome");
    Seconds(1);
    ASSERT_EQ(State("screen"), "Home");
    std::map<std::string, float> ready = Watch("Home", 4, near);
    EXPECT_TRUE(near);
    for (const char* name : {"StarChestCompletePart/Sparkle0", "StarChestCompletePart/Sparkle1"}) {
        EXPECT_GT(ready[name], 30.0f) << name << " never glinted on a ready chest";
    }
    EXPECT_EQ(ready["LevelChestCompletePart/Sparkle0"], 0.0f);
}

namespace {

// What level 3 spawned: each object's template and kind in the level's list order (the
// shuffle) and where it came to rest (the physics after release), after the player waited
// on the home screen and pressed Play. Sparkles glint all the while, or are removed.
std::string SpawnAfterWaitingOnHome(bool withSparkles, int& glintsSeen) {
    E2EBackends backends;
    GameSession session(backends, 7);
    session.Run(Json{{"do", "profile"}, {"set", {{"level", 2}}}});
    std::vector<LightEffect*> lights;
    session.scene.FindComponents(lights);
    if (!withSparkles) {
        for (LightEffect* l : lights) session.scene.Destroy(l->gameObject());
        lights.clear();
    }
    glintsSeen = 0;
    for (int i = 0; i < 96; ++i) {
        session.Run(Json{{"do", "frames"}, {"n", 4}});
        for (LightEffect* l : lights) {
            if (l->gameObject().GetComponent<RectTransform>()->sizeDelta.x > 0) ++glintsSeen;
        }
    }
    session.Click("Home/ButtonPlay");
    session.Seconds(4);
    std::ostringstream out;
    for (const Ref<DragableObject>& ref : GameManager::I().DragableObjects()) {
        const DragableObject* d = ref.Get();
        if (!d) continue;
        const Vec3 p = d->transform().Position();
        out << d->gameObject().Name() << '#' << d->Index() << '@' << std::lround(p.x * 100) << ','
            << std::lround(p.y * 100) << ',' << std::lround(p.z * 100) << ' ';
    }
    return out.str();
}

}  // namespace

TEST(SparklesAndLevels, ALevelSpawnsAlikeWithTheSparklesOnScreenOrGone) {
    int glintsWith = 0, glintsWithout = 0;
    const std::string with = SpawnAfterWaitingOnHome(true, glintsWith);
    const std::string without = SpawnAfterWaitingOnHome(false, glintsWithout);
    ASSERT_GT(glintsWith, 0) << "the home screen's sparkles should have glinted while the player waited";
    EXPECT_EQ(glintsWithout, 0);
    ASSERT_FALSE(with.empty());
    EXPECT_EQ(with, without);
}
