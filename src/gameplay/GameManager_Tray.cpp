// The holder tray: sorted by kind, three of a kind merge, a full tray without a triple
// loses the level, the last merge wins it.
#include <algorithm>
#include <map>
#include <string>

#include "gameplay/Butterfly.h"
#include "gameplay/ClockController.h"
#include "gameplay/ComboBar.h"
#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/ObjectHolder.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "presentation/AudioSystem.h"
#include "presentation/GPoolManager.h"
#include "presentation/VibrateManager.h"
#include "services/RemoteConfigMgr.h"

namespace pl {

bool GameManager::InTray(const DragableObject& obj) const {
    return std::any_of(holdObjects.begin(), holdObjects.end(),
                       [&obj](const Ref<DragableObject>& r) { return r.Get() == &obj; });
}

std::vector<Ref<DragableObject>> GameManager::Check(int index) const {
    std::vector<Ref<DragableObject>> same;
    for (const Ref<DragableObject>& ref : holdObjects) {
        if (DragableObject* obj = ref.Get(); obj && obj->Index() == index) same.push_back(ref);
    }
    return same;
}

bool GameManager::CheckFull() const {
    if (int(holdObjects.size()) < kTraySlots) return false;
    std::map<int, int> counts;
    for (const Ref<DragableObject>& ref : holdObjects) {
        if (DragableObject* obj = ref.Get(); obj && ++counts[obj->Index()] >= 3) return false;
    }
    return true;
}

void GameManager::AddObjectToHolder(DragableObject& obj, bool isHint, bool /*vibrate*/) {
    // Slots promised to a Hint whose picks are still flying count as taken: a tap in that
    // window must not leave a pick with nowhere to land.
    if (InTray(obj) || CheckFull() || int(holdObjects.size()) + pendingAdds_ >= kTraySlots) return;
    if (!isHint) {
        AddToTray(obj);
        return;
    }
    obj.OnSelected(true);
    ++pendingAdds_;
    const int serial = levelSerial_;
    scene().Tweens().DelayedCall(DelayedCallDef{.seconds = 0.3f, .realTime = true, .target = gameObject().Id()},
                                 [this, serial, ref = Ref<DragableObject>(&obj)] {
                                     if (serial != levelSerial_) return;  // the level it was for is gone
                                     --pendingAdds_;
                                     DragableObject* pick = ref.Get();
                                     if (!pick || !IsLevelObject(*pick) || InTray(*pick)) return;
                                     if (int(holdObjects.size()) >= kTraySlots) {
                                         // No slot left after all: the pick goes back to
                                         // being an ordinary object in the ball.
                                         pick->OnDeselected();
                                         return;
                                     }
                                     AddToTray(*pick);
                                 });
}

void GameManager::AddToTray(DragableObject& obj) {
    holdObjects.emplace_back(&obj);
    OganizeHoldObjects();
    RefreshHintButton();

    std::vector<Ref<DragableObject>> same = Check(obj.Index());
    const int serial = levelSerial_;
    if (same.size() == 3) {
        if (AdvanceTutorial(TutorialStep::FirstTriple)) {
            Screens().PlayTutorialState2();
            PlayAnimHandRotate(1);
        }
        disablePause = true;
        auto isOneOf = [&same](const Ref<DragableObject>& r) { return std::find(same.begin(), same.end(), r) != same.end(); };
        std::erase_if(dragableObjects, isOneOf);
        std::erase_if(holdObjects, isOneOf);
        scene().Tweens().DelayedCall(DelayedCallDef{.seconds = 0.2f, .realTime = true, .target = gameObject().Id()},
                                     [this, serial, same] {
                                         if (serial != levelSerial_) {
                                             // Left behind by a level change: out of every
                                             // list already, so only the pool can take them.
                                             for (const Ref<DragableObject>& r : same) {
                                                 if (DragableObject* o = r.Get()) ReturnToPool(*o);
                                             }
                                             return;
                                         }
                                         Match(same);
                                         disablePause = false;
                                         // The last match locks touch for the win; that
                                         // lock stays.
                                         if (!Screens().AnyPopupOpen() && !isComplete) disableTouch = false;
                                     });
        return;
    }
    scene().Tweens().DelayedCall(DelayedCallDef{.seconds = 0.2f, .realTime = true, .target = gameObject().Id()},
                                 [this, serial] {
                                     // Two adds in quick succession both look; the level is
                                     // lost once.
                                     if (serial != levelSerial_ || isOutOfBox || !CheckFull()) return;
                                     AudioSystem::I().playEffect("ClockEnd", 1);
                                     isOutOfBox = true;
                                     ClearSaveGame();
                                     Screens().OpenTimeUp(false);
                                     ComboBar::PauseComboBar();
                                 });
}

void GameManager::OganizeHoldObjects() {
    std::erase_if(holdObjects, [](const Ref<DragableObject>& r) { return !r; });
    // Stable, so two objects of one kind keep the order they arrived in.
    std::stable_sort(holdObjects.begin(), holdObjects.end(),
                     [](const Ref<DragableObject>& a, const Ref<DragableObject>& b) { return a->Index() < b->Index(); });
    PL_ASSERT(holdObjects.size() <= ObjectHolders.size() && "The tray holds more objects than there are ObjectHolders.");
    for (size_t i = 0; i < holdObjects.size(); ++i) {
        ObjectHolder* slot = ObjectHolders[i].Get();
        if (!slot) continue;
        // Half a unit above the marker and a little in front of it.
        const Vec3 rest = slot->transform().Position() - 0.1f * Vec3{0, 0, 1} + 0.5f * Vec3{0, 1, 0};
        holdObjects[i]->OnDropToTarget(rest);
    }
}

void GameManager::SquashSlotAt(Vec3 where) {
    // The slot under the merge gives way for a moment, so the three are felt to land.
    ObjectHolder* nearest = nullptr;
    float best = 0;
    for (const Ref<ObjectHolder>& r : ObjectHolders) {
        ObjectHolder* slot = r.Get();
        if (!slot) continue;
        const float d = glm::length(slot->transform().Position() - where);
        if (!nearest || d < best) nearest = slot, best = d;
    }
    if (!nearest) return;
    TweenService& tweens = scene().Tweens();
    Transform& t = nearest->transform();
    tweens.Kill(nearest->gameObject().Id());
    t.SetLocalScale(Vec3{1, 1, 1});
    tweens.PunchScale(TweenDef{.duration = kSlotSquashSeconds, .realTime = true}, t,
                      PunchDef{.punch = {0.22f, -0.35f, 0.22f}, .vibrato = 3, .elasticity = 0.5f});
}

void GameManager::Match(std::vector<Ref<DragableObject>> same) {
    if (same.size() < 3 || !same[1]) return;
    DragableObject& middle = *same[1];
    const Vec3 centre = middle.transform().Position();
    TweenService& tweens = scene().Tweens();

    tweens.DelayedCall(DelayedCallDef{.seconds = 0.2f, .realTime = true, .target = gameObject().Id()}, [this, centre] {
        AudioSystem::I().playEffect("Appear_01", 0.45f);
        if (pl::ParticleSystem* burst = ParticleSystem.Get()) {
            burst->transform().SetPosition(centre);
            // Restarted, so a match right after another still gets its own burst.
            burst->Stop();
            burst->Play();
        }
        VibrateManager::I().Haptic(HapticType::MediumImpact);
        SquashSlotAt(centre);
        Screens().OnMatch(centre);
    });

    if (DragableObject* first = same[0].Get(); first && first->IsButterfly()) {
        const std::string name = first->gameObject().Name();
        tweens.DelayedCall(DelayedCallDef{.seconds = 0.2f, .realTime = true, .target = gameObject().Id()},
                           [this, centre, name] { ReleaseButterfly(name, centre); });
    }

    for (const Ref<DragableObject>& ref : same) {
        DragableObject* obj = ref.Get();
        if (!obj) continue;
        // It jumps to the end of its tray flight, then all three fly into the middle one.
        tweens.Complete(obj->gameObject().Id());
        obj->PrepareToDespawn();
        tweens.Move(TweenDef{.duration = 0.2f,
                             .ease = Ease::InBack,
                             .onComplete = [this, ref] {
                                 if (DragableObject* done = ref.Get()) ReturnToPool(*done);
                                 OganizeHoldObjects();
                             }},
                    obj->transform(), middle.transform().Position());
    }
    OnDragableObjectsRemove();
}

void GameManager::ReleaseButterfly(const std::string& name, const Vec3& at) {
    // The digit that starts the template's name picks its flight.
    const size_t which = !name.empty() && name[0] == '1' ? 0 : !name.empty() && name[0] == '2' ? 1 : 2;
    if (which >= ButterflysAnimations.size() || !ButterflysAnimations[which]) {
        scene().GetLog().Warning("GameManager: no butterfly animation " + std::to_string(which) + " for '" + name + "'");
        return;
    }
    GPoolManager& pool = GPoolManager::I();
    GameObject* flyer = pool.Spawn(ButterflysAnimations[which]);
    if (!flyer) return;
    flyer->transform().SetPosition(at);
    if (Butterfly* fly = flyer->GetComponent<Butterfly>()) {
        fly->FlyAway();
    } else {
        // Left standing it would cover the tray for the rest of the level.
        scene().GetLog().Warning("GameManager: '" + flyer->Name() + "' cannot fly; returned to the pool");
        pool.Despawn(flyer);
    }
}

void GameManager::OnDragableObjectsRemove() {
    CheckAndRelocate();
    UpdatePairCount();
    const bool combo = currentLevel > 1 && RemoteConfigMgr::I().EnableCombo;
    if (pairCount != 0) {
        if (combo) {
            if (pl::ComboBar* bar = FindComboBar()) bar->IncreaseCombo();
        }
        return;
    }
    if (isComplete) return;

    isComplete = true;
    ClearSaveGame();
    Screens().EnableShield();
    OnClear();
    if (RemoteConfigMgr::I().showTime && currentLevel != 0 && ClockController) {
        ClockController->OnClear();
        if (combo) {
            if (pl::ComboBar* bar = FindComboBar()) bar->OnLevelComplete();
        }
    } else {
        AfterClockAddStar();
    }
    if (currentLevel == 0) {
        Screens().OnEndTutorial();
    }
}

pl::ComboBar* GameManager::FindComboBar() const { return scene().FindComponent<pl::ComboBar>(); }

void GameManager::UpdatePairCount() {
    // Objects minus distinct kinds: every kind contributes all its objects but one.
    std::map<int, int> counts;
    int objects = 0;
    for (const Ref<DragableObject>& ref : dragableObjects) {
        if (DragableObject* obj = ref.Get()) {
            ++counts[obj->Index()];
            ++objects;
        }
    }
    pairCount = objects - int(counts.size());
}

}  // namespace pl
