// The driver's view of play: the screens, the level and its clock, taps on objects by kind
// and the start of a level.
#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "app/GameDriver.h"
#include "app/PlaySceneBuilder.h"
#include "gameplay/BallFill.h"
#include "gameplay/ClockController.h"
#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/TouchSurface.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Rigidbody.h"
#include "platform/TweenService.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/UiSystem.h"
#include "profile/GameData.h"
#include "screens/GameState.h"
#include "screens/StateManager.h"
#include "services/NoInternetController.h"

namespace pl {

using Json = GameDriver::Json;
using Reply = GameDriver::Reply;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int64_t kMaxKind = std::numeric_limits<int>::max();

StateManager* Screens() { return StateManager::Exists() ? &StateManager::I() : nullptr; }
GameManager* Level() { return GameManager::Exists() ? &GameManager::I() : nullptr; }

bool InLevel(const GameManager& gm, const DragableObject& d) {
    return std::any_of(gm.DragableObjects().begin(), gm.DragableObjects().end(),
                       [&d](const Ref<DragableObject>& r) { return r.Get() == &d; });
}

// On the ball: the level's, shown, and neither in the tray nor merging out of it. Only such
// an object can be picked; any other that a ray meets is on its way out.
bool OnBall(const GameManager& gm, const DragableObject& d) {
    return d.gameObject().ActiveInHierarchy() && !d.isPrepareToDespawn && InLevel(gm, d) && !gm.InTray(d);
}

std::vector<Ref<DragableObject>> ObjectsOnBall(const GameManager& gm) {
    std::vector<Ref<DragableObject>> out;
    for (const Ref<DragableObject>& r : gm.DragableObjects()) {
        if (const DragableObject* d = r.Get(); d && OnBall(gm, *d)) out.push_back(r);
    }
    return out;
}

}  // namespace

// ---- screens ------------------------------------------------------------------------

Json GameDriver::ScreenSection() const {
    StateManager* sm = Screens();
    return sm ? Json(sm->CurrentStateName()) : Json();
}

Json GameDriver::PopupsSection() const {
    Json out = Json::array();
    if (StateManager* sm = Screens()) {
        for (const GameState* p : sm->ShowingPopups()) out.push_back(p->Name());
    }
    return out;
}

Json GameDriver::BusySection() const {
    StateManager* sm = Screens();
    return sm ? sm->IsBusy() : false;
}

Json GameDriver::ShieldSection() const {
    StateManager* sm = Screens();
    return sm ? sm->IsShieldOn() : false;
}

// ---- level and clock ----------------------------------------------------------------

Json GameDriver::LevelSection() const {
    GameManager* gm = Level();
    if (!gm) return nullptr;
    Json tray = Json::array();
    for (const Ref<DragableObject>& r : gm->HoldObjects()) {
        if (const DragableObject* d = r.Get()) tray.push_back(d->Index());
    }
    std::map<int, int> counts;
    for (const Ref<DragableObject>& r : gm->DragableObjects()) {
        if (const DragableObject* d = r.Get()) ++counts[d->Index()];
    }
    Json objects = Json::object();
    for (const auto& [kind, count] : counts) objects[std::to_string(kind)] = count;
    int awake = 0;
    for (const Ref<DragableObject>& r : ObjectsOnBall(*gm)) {
        const Rigidbody* body = r->gameObject().GetComponent<Rigidbody>();
        if (body && !body->IsSleeping()) ++awake;
    }
    // Objects off the ball that still move: flying into the tray, shifting along it, or
    // merging. A ray can meet them on their way.
    int flying = 0;
    std::vector<DragableObject*> all;
    scene_.FindComponents(all);
    for (const DragableObject* d : all) {
        if (!d->gameObject().ActiveInHierarchy() || (!d->isPrepareToDespawn && !gm->InTray(*d))) continue;
        if (scene_.Tweens().IsTweening(d->gameObject().Id())) ++flying;
    }
    return Json{{"current", gm->CurrentLevel()},  {"isStarted", gm->IsStarted()},   {"isComplete", gm->IsComplete()},
                {"isSpawning", gm->IsSpawning()}, {"isOutOfBox", gm->IsOutOfBox()}, {"disableTouch", gm->IsTouchDisabled()},
                {"pairCount", gm->PairCount()},   {"tray", tray},                 {"objects", objects},
                {"awake", awake},               {"flying", flying},
                {"isTutorialBooster", gm->IsTutorialBooster()}};
}

Json GameDriver::BallSection() const {
    GameManager* gm = Level();
    const Camera* camera = gm ? gm->CameraMain.Get() : nullptr;
    if (!camera) return nullptr;
    const BallFillShare fill = BallFill::Measure(*gm, *camera);
    return Json{{"radius", gm->Radius()}, {"fillX", fill.x}, {"fillY", fill.y}, {"objects", fill.objects}};
}

Json GameDriver::ClockSection() const {
    GameManager* gm = Level();
    const ClockController* clock = gm ? gm->ClockController.Get() : nullptr;
    if (!clock) return nullptr;
    return Json{{"remain", clock->RemainTime()},
                {"max", clock->MAXTime()},
                {"label", clock->Label()},
                {"isFreeze", clock->IsFreeze()},
                {"isTimeUp", clock->IsTimeUp()}};
}

// ---- taps ---------------------------------------------------------------------------

bool GameDriver::FindTapPoint(int kind, Vec2& point, std::string& why) {
    GameManager* gm = Level();
    Camera* camera = gm ? gm->CameraMain.Get() : nullptr;
    if (!camera) {
        why = "no level is set up in this scene";
        return false;
    }
    std::vector<DragableObject*> candidates;
    for (const Ref<DragableObject>& r : gm->DragableObjects()) {
        DragableObject* d = r.Get();
        if (d && d->Index() == kind && OnBall(*gm, *d)) candidates.push_back(d);
    }
    if (candidates.empty()) {
        why = "no object of kind " + std::to_string(kind) + " is left on the ball";
        return false;
    }

    bool found = false;
    for (DragableObject* d : candidates) {
        if ((found = TapPointOver(*d, false, point))) break;
    }
    if (!found) {
        why = "no object of kind " + std::to_string(kind) + " can be tapped from the current view; turn the ball";
    }
    return found;
}

bool GameDriver::TapPointOver(const DragableObject& d, bool exactly, Vec2& point) {
    GameManager* gm = Level();
    Camera* camera = gm ? gm->CameraMain.Get() : nullptr;
    if (!camera) return false;
    // Probe the game's own picking at points over the object (its centre first, then
    // around it, for one half hidden behind another), with the finger up: GetClickedObject
    // reads only where the pointer is.
    Input& input = scene_.GetInput();
    const Vec2 saved = input.PointerPosition();
    const Vec2 screen = scene_.ScreenSize();
    const Vec3 right = camera->transform().Right(), up = camera->transform().Up();
    const Vec3 centre = d.transform().Position();
    const float reach = 0.3f * d.transform().LossyScale().x;
    bool found = false;
    for (const Vec3& offset : {Vec3{0}, right * reach, -right * reach, up * reach, -up * reach}) {
        const Vec3 s = camera->WorldToScreenPoint(centre + offset);
        if (s.z <= camera->nearClip || s.x < 1 || s.y < 1 || s.x > screen.x - 1 || s.y > screen.y - 1) continue;
        const Vec2 p{std::round(s.x), std::round(s.y)};
        // A button or a pop-up there would take the touch before the ball sees it.
        GameObject* ui = scene_.Ui().Raycast(p);
        if (ui && ui->GetComponentInParent<Button>()) continue;
        input.FeedPointer(PointerPhase::Move, p);
        GameObject* hit = gm->GetClickedObject();
        const DragableObject* picked = hit ? hit->GetComponent<DragableObject>() : nullptr;
        const bool fits = exactly ? picked == &d : picked && picked->Index() == d.Index();
        if (fits && OnBall(*gm, *picked)) {
            point = p;
            found = true;
            break;
        }
    }
    input.FeedPointer(PointerPhase::Move, saved);
    return found;
}

Json GameDriver::ReachSection() {
    Json out = Json::object();
    GameManager* gm = Level();
    if (!gm) return out;
    std::map<int, int> counts;
    for (const Ref<DragableObject>& r : ObjectsOnBall(*gm)) {
        Vec2 p;
        if (TapPointOver(*r, true, p)) ++counts[r->Index()];
    }
    for (const auto& [kind, n] : counts) out[std::to_string(kind)] = n;
    return out;
}

bool GameDriver::FindEmptyPoint(Vec2& point) {
    GameManager* gm = Level();
    if (!gm) return false;
    Input& input = scene_.GetInput();
    const Vec2 saved = input.PointerPosition();
    const Vec2 screen = scene_.ScreenSize();
    bool found = false;
    // Above the ball, in from the top corners, out of the five rays' reach of the glass.
    for (const Vec2 p : {Vec2{40, screen.y - 40}, Vec2{screen.x - 40, screen.y - 40}, Vec2{screen.x * 0.5f, screen.y - 40}}) {
        input.FeedPointer(PointerPhase::Move, p);
        if (!gm->GetClickedObject()) {
            point = p;
            found = true;
            break;
        }
    }
    input.FeedPointer(PointerPhase::Move, saved);
    return found;
}

Reply GameDriver::TapKind(const Json& request) {
    const auto it = request.find("kind");
    // Checked as the int it is used as: 4294967296 must not wrap round to kind 0 (and an
    // unsigned value above 2^63 reads as negative here).
    if (it == request.end() || !it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > kMaxKind) {
        return Reply::Fail("tap_kind needs \"kind\": the kind number of the objects to tap (0 and up)");
    }
    const int kind = int(it->get<int64_t>());
    Input& input = scene_.GetInput();
    if (input.PointerHeld()) return Reply::Fail("a finger is still down; send {\"do\":\"pointer\",\"phase\":\"up\"} first");
    Vec2 p;
    std::string why;
    if (!FindTapPoint(kind, p, why)) return Reply::Fail(why);
    input.FeedPointer(PointerPhase::Down, p);
    driver_.Step(1, kFrame);

    // The release is routed first thing in the next frame, before anything moves: probed
    // now, the game's ray sees exactly what the probe sees. The press may have shifted the
    // pile (the object under the finger grows and holds still), so the point is looked for
    // again; a finger that lifts elsewhere is still a tap.
    GameManager* gm = Level();
    Vec2 q = p;
    bool lost = false;
    if (!FindTapPoint(kind, q, why)) {
        // The pile moved and no object of the kind can be hit any more: rather than pick
        // whatever came under the finger, it lifts where no ray meets an object (the release
        // goes to the surface it was pressed on wherever the finger is).
        lost = FindEmptyPoint(q);
        if (!lost) q = p;
    }
    input.FeedPointer(PointerPhase::Move, q);
    GameObject* expected = gm ? gm->GetClickedObject() : nullptr;
    const std::vector<Ref<DragableObject>> before = gm ? ObjectsOnBall(*gm) : std::vector<Ref<DragableObject>>{};
    GameObject* touched = scene_.Ui().Raycast(q);
    input.FeedPointer(PointerPhase::Up, q);
    driver_.Step(1, kFrame);

    // What the release took: the object that was on the ball and is not any more.
    Json picked = nullptr;
    std::string reason;
    for (const Ref<DragableObject>& r : before) {
        const DragableObject* d = r.Get();
        if (d && gm && !OnBall(*gm, *d)) {
            picked = d->Index();
            if (&d->gameObject() == expected) break;
        }
    }
    if (picked.is_null()) {
        const DragableObject* hit = expected ? expected->GetComponent<DragableObject>() : nullptr;
        if (lost) {
            reason = "the objects of kind " + std::to_string(kind) +
                     " moved out of reach during the press; the finger lifted where nothing is";
        } else if (touched && !touched->GetComponent<TouchSurface>()) {
            reason = "the touch lock: '" + Driver::PathOf(*touched) + "' took the touch, not the ball";
        } else if (!hit) {
            reason = "nothing under the finger";
        } else if (gm && !OnBall(*gm, *hit)) {
            reason = "an object in flight took the ray";
        } else {
            reason = "the tray took nothing (it is full or its last slots are promised)";
        }
    }
    Json fields = driver_.FrameInfo();
    fields["x"] = q.x;
    fields["y"] = q.y;
    fields["picked"] = picked;
    if (!reason.empty()) fields["reason"] = reason;
    return Reply::Ok(std::move(fields));
}

// ---- start ----------------------------------------------------------------------------

Reply GameDriver::SetNetwork(const Json& request) {
    const auto it = request.find("reachable");
    if (it == request.end() || !it->is_boolean()) {
        return Reply::Fail("net needs \"reachable\": true or false, e.g. {\"do\":\"net\",\"reachable\":false}");
    }
    NoInternetController& guard = NoInternetController::I();
    guard.SimulateCut(!it->get<bool>());
    return Reply::Ok(Json{{"reachable", NoInternetController::HasInternet()},
                          {"reachability", ReachabilityName(guard.Current())},
                          {"cut", guard.SimulatedCut()}});
}

Reply GameDriver::StartLevel(const Json& request) {
    const auto it = request.find("level");
    if (it == request.end() || !it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 100000) {
        return Reply::Fail("start_level needs \"level\": a level number from 0");
    }
    if (!Level()) return Reply::Fail("no level is set up in this scene");
    const int level = int(it->get<int64_t>());
    // The level starts either way, as it does for the player; the answer says when the
    // profile did not keep it, so a script does not take the start for a saved one.
    const bool saved = GameData::SetInt("level", level);
    PlaySceneBuilder::StartLevel(scene_, level);
    Json fields = driver_.FrameInfo();
    if (!saved) fields["profileNotSaved"] = GameData::SaveFailure();
    return Reply::Ok(std::move(fields));
}

}  // namespace pl
