// Whether the boosters may be used now, Hint and Freeze during the level with their
// tutorials, and the Magnet chosen before the level.
#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "gameplay/ClockController.h"
#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "presentation/AudioSystem.h"
#include "presentation/GPoolManager.h"
#include "profile/GameData.h"
#include "services/TrackingManager.h"

namespace pl {

namespace {

// The Freeze uses whose count is reported (the new count after the use).
constexpr std::array<int, 5> kFreezeMilestones = {3, 4, 5, 6, 10};

}  // namespace

// Booster gate shared by the level's states: refused while objects are still spawning, when
// pairCount is zero, and whenever disableTouch is set, which covers a pause, time-up and a Hint
// whose picks are still in progress. Room in the tray is not looked at here; CanHint answers that
// separately.
bool GameManager::CanUseBooster() {
    scene().GetLog().Info(std::string("CanUseBooster disableTouch: ") + (disableTouch ? "True" : "False"));
    return !isSpawning && pairCount != 0 && !disableTouch;
}

bool GameManager::CanHint() const {
    // Hint opens at the fifth level shown.
    if (currentLevel < 4) return false;
    const int n = int(holdObjects.size());
    // Five in the tray is the tightest case that needs no count: with five different kinds,
    // HintKind picks the first, its two partners join, and 5 + 2 fills exactly the seven slots.
    if (n < 6) return true;
    std::map<int, int> counts;
    int most = 0;
    for (const Ref<DragableObject>& ref : holdObjects) {
        // The count goes up before the comparison, so most ends as the size of the largest group:
        // kinds 3, 5, 3 give 2. References whose object is gone add nothing here, yet still count
        // in n.
        if (DragableObject* obj = ref.Get()) most = std::max(most, ++counts[obj->Index()]);
    }
    // With 6 in the tray a Hint may only complete a pair, with 7 only a waiting triple:
    // it never needs more slots than the tray has.
    if (n == 6) return most >= 2;
    if (n == 7) return most >= 3;
    return false;
}

std::optional<int> GameManager::HintKind() const {
    std::map<int, int> counts;
    for (const Ref<DragableObject>& ref : holdObjects) {
        if (DragableObject* obj = ref.Get()) ++counts[obj->Index()];
    }
    // Needs the finished counts, hence a second pass. For a tray of kinds 4, 7, 7 it skips 4 (one)
    // and returns 7 (two), the kind that needs the fewest extra slots.
    for (const Ref<DragableObject>& ref : holdObjects) {
        if (DragableObject* obj = ref.Get(); obj && counts[obj->Index()] == 2) return obj->Index();
    }
    for (const Ref<DragableObject>& ref : holdObjects) {
        if (DragableObject* obj = ref.Get()) return obj->Index();
    }
    // Reached only when the tray holds no live object, so the order of dragableObjects decides the
    // kind.
    for (const Ref<DragableObject>& ref : dragableObjects) {
        if (DragableObject* obj = ref.Get()) return obj->Index();
    }
    return std::nullopt;
}

void GameManager::OnHint() {
    if (isTutorialBooster) {
        GameData::SaveUsedToUsedHint();
        EndTutorialBoosterHint();
    }
    // Released when the completed triple starts to merge; until then the picks own the tray.
    disableTouch = true;
    TrackingManager::I().TrackEvent("UseHint");
    // Chosen once, before the first add, because each add changes the tray that HintKind reads.
    const std::optional<int> kind = HintKind();
    if (!kind) return;
    // From a copy: an add that completes the triple takes the three out of the list.
    const std::vector<Ref<DragableObject>> objects = dragableObjects;
    for (const Ref<DragableObject>& ref : objects) {
        // dragableObjects also lists what already lies in the tray, so objects of this kind
        // waiting there are passed on too, not just those on the ball.
        if (DragableObject* obj = ref.Get(); obj && obj->Index() == *kind) AddObjectToHolder(*obj, true, true);
    }
}

void GameManager::OnFreeze() {
    if (isTutorialBooster) {
        GameData::SaveUsedTouseFreeze();
        EndTutorialBoosterFreeze();
    }
    // Counted before reporting, so the milestone check sees the new total: a stored 2 becomes 3,
    // which is in kFreezeMilestones.
    const int uses = GameData::IncrementCounter("useFreezeCount");
    TrackingManager::I().TrackMilestone("UseFreeze_", uses, kFreezeMilestones, true);
    TrackingManager::I().TrackEvent("UseFreeze");
    // The pl:: prefix is required, since inside the class the plain name means the member and not
    // the type.
    if (pl::ClockController* clock = ClockController.Get()) clock->StartFreeze();
}

// The flag does not say which booster is being taught. The first Hint or Freeze clears it, and
// StartNewLevel clears it if the player left without using one.
void GameManager::OnTutorialBooster() { isTutorialBooster = true; }

void GameManager::EndTutorialBoosterHint() {
    Screens().LowLightHint();
    isTutorialBooster = false;
}

void GameManager::EndTutorialBoosterFreeze() {
    Screens().LowLightFreeze();
    isTutorialBooster = false;
}

void GameManager::DoMagnetThing() {
    PL_ASSERT(Magnet && LeftMagnet && RightMagnet && "GameManager needs Magnet, LeftMagnet and RightMagnet for the Magnet booster.");
    // The first five kinds met in the shuffled list: a random five.
    std::vector<int> kinds;
    for (const Ref<DragableObject>& ref : dragableObjects) {
        DragableObject* obj = ref.Get();
        // Keeps each kind once, in the order met. A level with fewer than five kinds simply gives
        // all it has.
        if (!obj || std::find(kinds.begin(), kinds.end(), obj->Index()) != kinds.end()) continue;
        kinds.push_back(obj->Index());
        if (kinds.size() == 5) break;
    }
    std::string line = "Magnet kinds:";
    for (int k : kinds) line.append(" ").append(std::to_string(k));
    scene().GetLog().Info(line);

    std::vector<Ref<DragableObject>> pulled;
    // Walking kind by kind groups the pulled objects: with three of each, places 0 to 2 are the
    // first kind and 3 to 5 the second.
    for (int k : kinds) {
        for (const Ref<DragableObject>& ref : dragableObjects) {
            if (DragableObject* obj = ref.Get(); obj && obj->Index() == k) pulled.push_back(ref);
        }
    }
    scene().GetLog().Info("Magnet objects: " + std::to_string(pulled.size()));
    // The objects leave both lists before anything moves, so the level no longer counts them. From
    // here ClearLevelObjects and OnGobackHome cannot reach them, and the copy of pulled held by
    // the closing tween is what brings them back to the pool.
    std::erase_if(dragableObjects, [&pulled](const Ref<DragableObject>& r) {
        return std::find(pulled.begin(), pulled.end(), r) != pulled.end();
    });
    std::erase_if(holdObjects, [&pulled](const Ref<DragableObject>& r) {
        return std::find(pulled.begin(), pulled.end(), r) != pulled.end();
    });

    GameObject& magnet = *Magnet;
    magnet.SetActive(true);
    Vec3 start = magnet.transform().Position();
    start.x = -6;
    magnet.transform().SetPosition(start);
    Transform* mt = &magnet.transform();
    auto getX = [mt] { return mt->Position().x; };
    auto setX = [mt](const float& x) {
        Vec3 p = mt->Position();
        p.x = x;
        mt->SetPosition(p);
    };
    TweenService& tweens = scene().Tweens();
    // Remembered for the closing tween. If the player goes home meanwhile, levelSerial_ moves on,
    // say from 4 to 5, and the late callback must not clear isSpawning for the level that follows.
    const int serial = levelSerial_;
    // Both slides are queued now. The first runs from -6 to 0 in half a second; the second waits a
    // full second from the same moment, so the magnet rests in the middle for about half a second
    // with its catch before leaving towards 6.
    tweens.To(TweenDef{.duration = 0.5f,
                       .ease = Ease::OutBack,
                       .target = magnet.Id(),
                       .onComplete = [this, pulled] {
                           AudioSystem::I().playEffect("areablaster_bonus", 1);
                           for (size_t i = 0; i < pulled.size(); ++i) {
                               DragableObject* obj = pulled[i].Get();
                               if (!obj) continue;
                               // Alternate poles: 1st, 3rd, ... right; 2nd, 4th, ... left.
                               GameObject& pole = i % 2 == 0 ? *RightMagnet : *LeftMagnet;
                               obj->transform().SetParent(&pole.transform(), true);
                               obj->OnUseForMagnet();
                           }
                       }},
              getX, setX, 0.0f);
    tweens.To(TweenDef{.duration = 0.5f,
                       .delay = 1.0f,
                       .ease = Ease::InBack,
                       .target = magnet.Id(),
                       .onComplete = [this, pulled, serial] {
                           // Done whatever the serial says: the objects must go back to the pool
                           // even when their level is over.
                           for (const Ref<DragableObject>& ref : pulled) {
                               if (DragableObject* obj = ref.Get()) ReturnToPool(*obj);
                           }
                           if (serial == levelSerial_) isSpawning = false;
                           if (Magnet) Magnet->SetActive(false);
                       }},
              getX, setX, 6.0f);
}

}  // namespace pl
