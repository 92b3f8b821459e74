// Butterflies on the whole game: the play scene as the app builds it, a butterfly level
// (index 5) played with taps through the driver's pointer, and the flying butterfly a
// merged triple releases followed through its flight, its rest and its return to the pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameSession.h"
#include "app/Driver.h"
#include "gameplay/Butterfly.h"
#include "gameplay/ButterflyManager.h"
#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/ObjectHolder.h"
#include "gameplay/PathManager.h"
#include "gameplay/WingFlap.h"
#include "platform/BezierPath.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "presentation/GPoolManager.h"

using namespace pl;
using Json = Driver::Json;

namespace {

constexpr int kButterflyLevel = 5;

class ButterflyFlight : public test::SessionTest<> {
protected:
    ButterflyFlight() : SessionTest(11) {}

    // The kinds of the butterfly objects on the ball, each once.
    std::vector<int> ButterflyKinds() const {
        std::set<int> kinds;
        for (const Ref<DragableObject>& r : GameManager::I().DragableObjects()) {
            if (const DragableObject* d = r.Get(); d && d->IsButterfly()) kinds.insert(d->Index());
        }
        return {kinds.begin(), kinds.end()};
    }

    // A swipe across the ball, alternately tipping it toward the camera and spinning it.
    void Turn(int attempt) {
        const float dx = attempt % 2 ? 300.0f : 0.0f, dy = attempt % 2 ? 0.0f : 200.0f;
        SwipeFrom(Vec2{270 - dx / 2, 600 - dy / 2}, Vec2{dx, dy});
        Seconds(0.6f);
    }

    // One tap on a butterfly, as a finger would: a kind already in the tray first, so the
    // tray never holds more than two of each of the three kinds (six, short of full).
    bool TapAnyButterfly() {
        std::map<int, int> inTray;
        for (const Ref<DragableObject>& r : GameManager::I().HoldObjects()) {
            if (const DragableObject* d = r.Get()) ++inTray[d->Index()];
        }
        std::vector<int> kinds = ButterflyKinds();
        std::stable_sort(kinds.begin(), kinds.end(), [&](int a, int b) { return inTray[a] > inTray[b]; });
        for (int kind : kinds) {
            const Json answer = driver.Execute(Json{{"do", "tap_kind"}, {"kind", kind}});
            if (answer.value("ok", false)) return true;
            lastError = answer.value("error", "");
        }
        return false;
    }

    // Plays butterflies until a triple merges and its flying butterfly is released; returns
    // it on the frame of its release (null after `turns` turns of the ball without one).
    Butterfly* NextRelease(int turns = 40) {
        const int released = PathManager::I().count;
        for (int turn = 0; turn <= turns;) {
            if (!TapAnyButterfly()) {
                if (turn++ < turns) Turn(turn);
                continue;
            }
            // A triple's butterfly takes off 0.4 s after the tap that completed it.
            for (int frame = 0; frame < 30; ++frame) {
                Frames(1);
                if (PathManager::I().count != released) return LatestFlight();
            }
        }
        return nullptr;
    }

    // A release on a fresh butterfly level, starting the level over when its pile hides
    // the butterflies left.
    Butterfly* Release() {
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (Butterfly* b = NextRelease()) return b;
            StartLevel(kButterflyLevel);
        }
        ADD_FAILURE() << "no butterfly triple could be played: " << lastError;
        return nullptr;
    }

    // The tray's add, as a tap makes it, for the three objects of a butterfly kind still
    // whole on the ball, 0.3 s apart (a new level when none is left); then frames until the
    // triple's butterfly takes off. Quicker than finding them in the pile by turning it.
    Butterfly* ReleaseThroughTray() {
        GameManager& gm = GameManager::I();
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::map<int, std::vector<DragableObject*>> onBall;
            for (const Ref<DragableObject>& r : gm.DragableObjects()) {
                DragableObject* d = r.Get();
                if (d && d->IsButterfly() && !gm.InTray(*d)) onBall[d->Index()].push_back(d);
            }
            const auto whole = std::find_if(onBall.begin(), onBall.end(), [](auto& k) { return k.second.size() == 3; });
            if (whole == onBall.end()) {
                Run(Json{{"do", "start_level"}, {"level", kButterflyLevel}});
                while (gm.IsSpawning()) Frames(15);
                continue;
            }
            const int released = PathManager::I().count;
            std::vector<Ref<DragableObject>> three(whole->second.begin(), whole->second.end());
            for (size_t i = 0; i < three.size(); ++i) {
                if (i > 0) Frames(18);
                if (DragableObject* d = three[i].Get()) gm.AddObjectToHolder(*d, false, true);
            }
            for (int frame = 0; frame < 60 && PathManager::I().count == released; ++frame) Frames(1);
            if (PathManager::I().count == released) break;
            return LatestFlight();
        }
        ADD_FAILURE() << "no butterfly took off through the tray";
        return nullptr;
    }

    // The butterfly released this frame: its flight has not moved it yet.
    Butterfly* LatestFlight() {
        for (Butterfly* b : Flying()) {
            if (b->IsFlying() && b->transform().Position() == b->StartPos()) return b;
        }
        return nullptr;
    }

    // The flying-butterfly templates the tray picks from.
    std::vector<const Prefab*> FlyingTemplates() const { return GameManager::I().ButterflysAnimations; }

    // Every flying butterfly handed out by the pool, oldest first.
    std::vector<Butterfly*> Flying() {
        std::vector<Butterfly*> out;
        for (const Prefab* t : FlyingTemplates()) {
            GPoolManager::ObjectPool* pool = GPoolManager::I().FindPool(t);
            if (!pool) continue;
            for (const Ref<GameObject>& r : pool->GetSpawned(buffer)) {
                if (GameObject* go = r.Get()) {
                    if (Butterfly* b = go->GetComponent<Butterfly>()) out.push_back(b);
                }
            }
        }
        return out;
    }
    size_t LiveCount() {
        size_t n = 0;
        for (const Prefab* t : FlyingTemplates()) {
            if (GPoolManager::ObjectPool* pool = GPoolManager::I().FindPool(t)) n += pool->SpawnedCount();
        }
        return n;
    }
    size_t InstanceCount() {
        size_t n = 0;
        for (const Prefab* t : FlyingTemplates()) {
            if (GPoolManager::ObjectPool* pool = GPoolManager::I().FindPool(t)) n += pool->SpawnedCount() + pool->StoredCount();
        }
        return n;
    }

    bool InView(const Vec3& world) const {
        const Camera& camera = *GameManager::I().CameraMain;
        const Vec3 v = camera.WorldToViewportPoint(world);
        return v.z > 0 && v.x > -0.05f && v.x < 1.05f && v.y > -0.05f && v.y < 1.05f;
    }

    // Where a flight along path `index` that starts at `from` is sampled to end.
    static Vec3 LastSample(const BezierPath& path, const Vec3& from, int points) {
        return from + path.transform().Rotation() * path.GetLocalPointAt(float(points - 1) / float(points));
    }

    LogCapture capture{log};
    std::vector<Ref<GameObject>> buffer;
};

}  // namespace

TEST_F(ButterflyFlight, SceneStartWarmsThePoolAndHidesThePaths) {
    const std::map<std::string, const Prefab*>& flying = ButterflyManager::I().Butterflies();
    ASSERT_EQ(flying.size(), 3u);
    for (const auto& [name, templ] : flying) {
        const GPoolManager::ObjectPool* pool = GPoolManager::I().FindPool(templ);
        ASSERT_NE(pool, nullptr) << name;
        EXPECT_EQ(pool->StoredCount(), 1u) << name << ": one instance made at the start";
        EXPECT_EQ(pool->SpawnedCount(), 0u) << name;
    }
    EXPECT_EQ(ButterflyManager::I().GetButterflyWings().size(), 3u);
    // The tray's three flying butterflies are the manager's, so the warm-up serves them.
    for (const Prefab* t : FlyingTemplates()) EXPECT_EQ(flying.at(t->Name()), t);

    const std::vector<Ref<BezierPath>>& paths = PathManager::I().pathTopsLeft;
    ASSERT_GE(paths.size(), 3u) << "a few authored flight paths";
    for (const Ref<BezierPath>& p : paths) {
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->gameObject().ActiveSelf()) << p->gameObject().Name();
        EXPECT_GE(p->Anchors().size(), 2u);
    }
    EXPECT_EQ(PathManager::I().count, 0);
}

// Every authored path, from every slot of the tray, rises and ends outside the view, so the
// butterfly rests unseen; and the paths leave in different directions.
TEST_F(ButterflyFlight, EveryPathLeavesTheScreenUpwardFromEverySlot) {
    StartLevel(kButterflyLevel);
    const std::vector<Ref<BezierPath>>& paths = PathManager::I().pathTopsLeft;
    const Camera& camera = *GameManager::I().CameraMain;
    std::set<int> exits;  // -1 left edge, 0 top, 1 right edge
    for (const Ref<ObjectHolder>& slot : GameManager::I().ObjectHolders) {
        const Vec3 from = slot->transform().Position() + Vec3{0, 0.5f, -0.1f};
        ASSERT_TRUE(InView(from));
        for (const Ref<BezierPath>& p : paths) {
            const Vec3 end = LastSample(*p, from, Butterfly::kDefaultPointCount);
            EXPECT_FALSE(InView(end)) << p->gameObject().Name() << " from " << slot->gameObject().Name();
            const Vec3 v = camera.WorldToViewportPoint(end);
            EXPECT_GT(v.y, camera.WorldToViewportPoint(from).y) << p->gameObject().Name() << " rises";
            exits.insert(v.y > 1 ? 0 : v.x < 0 ? -1 : 1);
        }
    }
    EXPECT_EQ(exits.size(), 3u) << "out through the top and both sides";
}

TEST_F(ButterflyFlight, MergedTripleFliesUpAndOutRestsAndIsBackInThePool8sLater) {
    StartLevel(kButterflyLevel);
    const std::vector<int> kinds = ButterflyKinds();
    ASSERT_EQ(kinds.size(), 3u) << "a butterfly level holds three butterfly kinds";
    const size_t liveBefore = LiveCount();

    Butterfly* fly = Release();
    ASSERT_NE(fly, nullptr);
    GameObject& go = fly->gameObject();
    const Vec3 start = go.transform().Position();
    EXPECT_TRUE(fly->IsFlying());
    EXPECT_EQ(fly->StartPos(), start);
    EXPECT_TRUE(InView(start)) << "it takes off where the three merged";
    ASSERT_EQ(fly->Path().size(), size_t(Butterfly::kDefaultPointCount));
    EXPECT_LT(glm::length(fly->Path().front() - start), 1e-5f);
    // Turned over, wings closed: the flight starts from the top of a beat.
    EXPECT_GT(std::abs(glm::dot(go.transform().LocalRotation(), EulerDegrees(180, 0, 0))), 0.99999f);
    ASSERT_TRUE(fly->AnimWings);
    EXPECT_NEAR(fly->AnimWings->Openness(), 0.0f, 1e-6f);
    // The path it samples is switched off again at once.
    for (const Ref<BezierPath>& p : PathManager::I().pathTopsLeft) EXPECT_FALSE(p->gameObject().ActiveSelf());

    // Counted in frames from the one that released it: 60 a second.
    // Under way it rises off the tray, faces along its path and flaps.
    Frames(30);
    const Vec3 early = go.transform().Position();
    const Camera& camera = *GameManager::I().CameraMain;
    EXPECT_GT(camera.WorldToViewportPoint(early).y, camera.WorldToViewportPoint(start).y + 0.02f);
    EXPECT_GT(glm::length(early - start), 1.0f) << "gone from the tray";
    const Vec3 heading = go.transform().Forward();
    Frames(1);
    const Vec3 step = go.transform().Position() - early;
    EXPECT_GT(glm::dot(glm::normalize(step), heading), 0.9f) << "it looks where it flies";
    EXPECT_GT(fly->AnimWings->Openness(), 0.0f);

    // At 5 s it has reached the last sampled point, out of view, and rests there.
    Frames(272);  // 5.05 s
    EXPECT_LT(glm::length(go.transform().Position() - fly->Path().back()), 1e-3f);
    EXPECT_FALSE(InView(go.transform().Position()));
    EXPECT_TRUE(go.ActiveSelf());
    EXPECT_EQ(LiveCount(), liveBefore + 1);

    // The rest runs in real time: it ends even while the game's time stands still.
    scene.Time().SetTimeScale(0);
    Frames(171);  // 7.9 s
    EXPECT_TRUE(go.ActiveSelf()) << "still resting just before 8 s";
    Frames(12);  // 8.1 s
    scene.Time().SetTimeScale(1);
    EXPECT_FALSE(go.ActiveSelf()) << "back in the pool 8 s after the merge";
    EXPECT_FALSE(fly->IsFlying());
    EXPECT_EQ(LiveCount(), liveBefore);
    EXPECT_EQ(go.transform().Parent(), &GPoolManager::I().transform());
}

TEST_F(ButterflyFlight, FlightStandsStillWhileGameTimeStops) {
    StartLevel(kButterflyLevel);
    Butterfly* fly = Release();
    ASSERT_NE(fly, nullptr);
    Seconds(1);
    const Vec3 at = fly->transform().Position();
    scene.Time().SetTimeScale(0);
    Seconds(10);
    EXPECT_EQ(fly->transform().Position(), at) << "a rewarded video holds it in the air";
    EXPECT_TRUE(fly->gameObject().ActiveSelf());
    scene.Time().SetTimeScale(1);
    Seconds(4.1f);
    EXPECT_LT(glm::length(fly->transform().Position() - fly->Path().back()), 1e-3f);
}

TEST_F(ButterflyFlight, SuccessiveButterfliesTakeThePathsInTurnAndFlyTogether) {
    StartLevel(kButterflyLevel);
    const std::vector<Ref<BezierPath>>& paths = PathManager::I().pathTopsLeft;
    const size_t n = paths.size();
    ASSERT_GE(n, 3u);
    std::vector<Butterfly*> flights;
    // One more flight than there are paths, so the order wraps round.
    for (size_t k = 0; k <= n; ++k) {
        Butterfly* fly = ReleaseThroughTray();
        ASSERT_NE(fly, nullptr);
        flights.push_back(fly);
        ASSERT_EQ(PathManager::I().count, int(k + 1));
        // The first flight of the scene takes the second path, then on in order.
        const BezierPath& expected = *paths[(k + 1) % n];
        const Vec3 want = LastSample(expected, fly->StartPos(), fly->pointCount);
        EXPECT_LT(glm::length(fly->Path().back() - want), 1e-3f) << "flight " << k << " on path " << (k + 1) % n;
    }
    // Two triples merged within 8 s of each other: both butterflies are in the air at
    // once, each its own instance on its own path.
    Butterfly* first = ReleaseThroughTray();
    Seconds(1);
    Butterfly* second = ReleaseThroughTray();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->IsFlying() && second->IsFlying());
    const Vec3 wayA = first->Path().back() - first->StartPos(), wayB = second->Path().back() - second->StartPos();
    EXPECT_GT(glm::length(wayA - wayB), 1.0f);
}

TEST_F(ButterflyFlight, TwentyTriplesInARowLeaveThePoolAsTheyFoundIt) {
    StartLevel(kButterflyLevel);
    const size_t liveBefore = LiveCount();
    // Per flying butterfly: the most of its instances in the air at once.
    std::map<const Prefab*, size_t> most;
    size_t mostInTheAir = 0;
    for (int triple = 0; triple < 20; ++triple) {
        ASSERT_NE(ReleaseThroughTray(), nullptr) << "triple " << triple;
        for (const Prefab* t : FlyingTemplates()) {
            most[t] = std::max(most[t], GPoolManager::I().FindPool(t)->SpawnedCount());
        }
        mostInTheAir = std::max(mostInTheAir, LiveCount());
        // The merged three are gone from the tray with their butterfly's take-off.
        EXPECT_TRUE(GameManager::I().HoldObjects().empty()) << "triple " << triple;
    }
    EXPECT_EQ(PathManager::I().count, 20);
    Seconds(8.5f);
    EXPECT_EQ(LiveCount(), liveBefore) << "every butterfly is back";
    EXPECT_TRUE(Flying().empty());
    // Reused, not made anew: each has no more instances than were ever in the air together
    // (the one made at the start included).
    for (const Prefab* t : FlyingTemplates()) {
        const GPoolManager::ObjectPool* pool = GPoolManager::I().FindPool(t);
        EXPECT_EQ(pool->StoredCount(), std::max<size_t>(1, most[t])) << t->Name();
    }
    EXPECT_GE(mostInTheAir, 2u) << "flights overlapped, so reuse was tested under load";
}

// The manager's spawn by colour word, on the real templates.
TEST_F(ButterflyFlight, SpawnButterflyGoesByTheFirstColourWordInOrder) {
    ButterflyManager& manager = ButterflyManager::I();
    const struct {
        const char* wing;
        const char* flies;  // null: nothing
    } cases[] = {
        {"wing_orange", "butterfly_orange"},
        {"wing_yellow", "butterfly_yellow"},
        {"wing_purple", "butterfly_purple"},
        {"yellow_with_orange_spots", "butterfly_orange"},
        {"purple_yellow", "butterfly_yellow"},
        {"wing_blue", nullptr},
        {"Orange", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const size_t live = LiveCount();
        Butterfly* fly = manager.SpawnButterfly(c.wing, Vec3{0, -3, 0});
        if (!c.flies) {
            EXPECT_EQ(fly, nullptr) << c.wing;
            EXPECT_EQ(LiveCount(), live) << c.wing;
            continue;
        }
        ASSERT_NE(fly, nullptr) << c.wing;
        EXPECT_EQ(fly->gameObject().Name(), c.flies) << c.wing;
        EXPECT_TRUE(fly->IsFlying()) << c.wing;
        EXPECT_EQ(fly->StartPos(), (Vec3{0, -3, 0}));
        EXPECT_EQ(LiveCount(), live + 1) << c.wing;
    }
    EXPECT_EQ(manager.SpawnObject("butterfly_green", Vec3{0}), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no flying butterfly 'butterfly_green'"));

    ASSERT_NE(manager.FindWing("wing_orange"), nullptr);
    EXPECT_EQ(manager.FindWing("wing_orange")->Name(), "wing_orange");
    EXPECT_EQ(manager.FindWing("wing_orang"), nullptr);
    EXPECT_EQ(manager.FindWing("Wing_orange"), nullptr);
}

TEST_F(ButterflyFlight, WithoutAFlightPathTheButterflyGoesStraightBack) {
    PathManager::I().pathTopsLeft.clear();
    const size_t live = LiveCount();
    Butterfly* fly = ButterflyManager::I().SpawnButterfly("wing_purple", Vec3{0, -3, 0});
    ASSERT_NE(fly, nullptr);
    EXPECT_FALSE(fly->gameObject().ActiveSelf()) << "nothing is left standing on the tray";
    EXPECT_FALSE(fly->IsFlying());
    EXPECT_EQ(LiveCount(), live);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no flight path"));
}
