// The driver's view of play: the screens, the level and its clock, taps on objects by kind
// and the start of a level.
#include <limits>
#include <map>

#include "app/GameDriver.h"
#include "app/PlaySceneBuilder.h"
#include "gameplay/BallFill.h"
#include "gameplay/ClockController.h"
#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/UiSystem.h"
#include "profile/GameData.h"
#include "screens/GameState.h"
#include "screens/StateManager.h"

namespace pl {

using Json = GameDriver::Json;
using Reply = GameDriver::Reply;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int64_t kMaxKind = std::numeric_limits<int>::max();

StateManager* Screens() { return StateManager::Exists() ? &StateManager::I() : nullptr; }
GameManager* Level() { return GameManager::Exists() ? &GameManager::I() : nullptr; }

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
    for (const Ref<DragableObject>& r : gm->holdObjects) {
        if (const DragableObject* d = r.Get()) tray.push_back(d->Index());
    }
    std::map<int, int> counts;
    for (const Ref<DragableObject>& r : gm->dragableObjects) {
        if (const DragableObject* d = r.Get()) ++counts[d->Index()];
    }
    Json objects = Json::object();
    for (const auto& [kind, count] : counts) objects[std::to_string(kind)] = count;
    return Json{{"current", gm->currentLevel},       {"isStarted", gm->isStarted},   {"isComplete", gm->isComplete},
                {"isSpawning", gm->isSpawning},      {"isOutOfBox", gm->isOutOfBox}, {"disableTouch", gm->disableTouch},
                {"pairCount", gm->pairCount},        {"tray", tray},                 {"objects", objects}};
}

Json GameDriver::BallSection() const {
    GameManager* gm = Level();
    const Camera* camera = gm ? gm->CameraMain.Get() : nullptr;
    if (!camera) return nullptr;
    const BallFillShare fill = BallFill::Measure(*gm, *camera);
    return Json{{"radius", gm->radius}, {"fillX", fill.x}, {"fillY", fill.y}, {"objects", fill.objects}};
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
    for (const Ref<DragableObject>& r : gm->dragableObjects) {
        DragableObject* d = r.Get();
        if (d && d->Index() == kind && d->gameObject().ActiveInHierarchy() && !gm->InTray(*d) && !d->isPrepareToDespawn) {
            candidates.push_back(d);
        }
    }
    if (candidates.empty()) {
        why = "no object of kind " + std::to_string(kind) + " is left on the ball";
        return false;
    }

    // Probe the game's own picking at points over each object (its centre first, then
    // around it, for one half hidden behind another), with the finger up: GetClickedObject
    // reads only where the pointer is.
    Input& input = scene_.GetInput();
    const Vec2 saved = input.PointerPosition();
    const Vec2 screen = scene_.ScreenSize();
    const Vec3 right = camera->transform().Right(), up = camera->transform().Up();
    bool found = false;
    for (DragableObject* d : candidates) {
        const Vec3 centre = d->transform().Position();
        const float reach = 0.3f * d->transform().LossyScale().x;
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
            if (picked && picked->Index() == kind && !gm->InTray(*picked)) {
                point = p;
                found = true;
                break;
            }
        }
        if (found) break;
    }
    input.FeedPointer(PointerPhase::Move, saved);
    if (!found) {
        why = "no object of kind " + std::to_string(kind) + " can be tapped from the current view; turn the ball";
    }
    return found;
}

Reply GameDriver::TapKind(const Json& request) {
    const auto it = request.find("kind");
    // Checked as the int it is used as: 4294967296 must not wrap round to kind 0 (and an
    // unsigned value above 2^63 reads as negative here).
    if (it == request.end() || !it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > kMaxKind) {
        return Reply::Fail("tap_kind needs \"kind\": the kind number of the objects to tap (0 and up)");
    }
    Input& input = scene_.GetInput();
    if (input.PointerHeld()) return Reply::Fail("a finger is still down; send {\"do\":\"pointer\",\"phase\":\"up\"} first");
    Vec2 p;
    std::string why;
    if (!FindTapPoint(int(it->get<int64_t>()), p, why)) return Reply::Fail(why);
    input.FeedPointer(PointerPhase::Down, p);
    driver_.Step(1, kFrame);
    input.FeedPointer(PointerPhase::Up, p);
    driver_.Step(1, kFrame);
    Json fields = driver_.FrameInfo();
    fields["x"] = p.x;
    fields["y"] = p.y;
    return Reply::Ok(std::move(fields));
}

// ---- start ----------------------------------------------------------------------------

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
