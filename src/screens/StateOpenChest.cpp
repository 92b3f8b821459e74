/*
 * Runs the chest pop-up, from the closed chest through its opening to the claimed reward. A flag
 * kept in the scene chooses between the star and the level chest and must be set before the pop-up
 * opens. OnEnter resets what the last opening left, schedules the reveal, and has DrawReward roll
 * the reward and fill in its labels. The rolled coinReward and caseIndex are then what
 * OnClaimClick pays, so the player gets what was shown.
 */
#include "screens/StateOpenChest.h"

#include <vector>

#include "platform/Assert.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "platform/UiTweens.h"
#include "presentation/AudioSystem.h"
#include "profile/GameData.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"
#include "services/TrackingManager.h"

namespace pl {

StateOpenChest::Shared& StateOpenChest::SharedState() {
    Scene* scene = Scene::Current();
    PL_ASSERT(scene != nullptr && "No current scene: the chest pop-up's flag lives in the scene.");
    return scene->PlainSingleton<Shared>();
}

bool StateOpenChest::IsStarChest() {
    return SharedState().isStarChest;
}
void StateOpenChest::SetIsStarChest(bool value) {
    SharedState().isStarChest = value;
}

// At normal time scale the chest is punched at 0.5 s, opens and reveals the reward at 0.65 s, and
// the claim button starts to appear at 1 s.
void StateOpenChest::OnEnter(bool isAnim) {
    TweenService& tweens = scene().Tweens();
    const bool star = IsStarChest();
    claimed_ = false;
    if (CanvasGroup* claim = ButtonClaimCvg.Get()) {
        // Stops a delayed call left from an earlier opening, which would otherwise bring the
        // button back before its time.
        tweens.Kill(claim->gameObject().Id());
        claim->alpha = 0;
        claim->blocksRaycasts = false;
    }
    SetGroupAlpha(1);
    GameState::OnEnter(isAnim);
    if (UiText* title = Title.Get()) title->text = star ? "STAR CHEST" : "LEVEL CHEST";

    Image* chest = ImageChest.Get();
    if (chest) {
        tweens.Kill(chest->gameObject().Id());
        chest->sprite = star ? StarChestClose : LevelChestClose;
        chest->transform().SetLocalScale(1.0f);
    }
    CanvasGroup* row = CanvasGroupReward.Get();
    if (row) {
        tweens.Kill(row->gameObject().Id());
        // The row stays at scale 0 until the chest opens, which hides the reward that DrawReward
        // fills in meanwhile.
        row->transform().SetLocalScale(0.0f);
    }

    if (chest) {
        // The punch lasts from 0.5 s to 0.8 s, so the picture changes at its midpoint.
        tweens.PunchScale(TweenDef{.duration = 0.3f, .delay = 0.5f}, chest->transform(),
                          PunchDef{.punch = {0, -0.3f, 0}, .vibrato = 10, .elasticity = 1});
        // The call runs later, when either object may be gone, so it holds Refs and checks them
        // instead of keeping raw pointers.
        Ref<Image> chestRef(chest);
        Ref<CanvasGroup> rowRef(row);
        const std::string open = star ? StarChestOpen : LevelChestOpen;
        // Tied to the chest: a new opening kills what is left of the last one.
        tweens.DelayedCall(DelayedCallDef{.seconds = 0.65f, .realTime = true, .target = chest->gameObject().Id()},
                           [chestRef, rowRef, open] {
                               AudioSystem::I().playEffect("Decide", 1);
                               if (Image* c = chestRef.Get()) c->sprite = open;
                               if (CanvasGroup* r = rowRef.Get()) {
                                   r->scene().Tweens().Scale(TweenDef{.duration = 0.2f}, r->transform(), 1.0f);
                               }
                           });
    }
    if (CanvasGroup* claim = ButtonClaimCvg.Get()) {
        Ref<CanvasGroup> claimRef(claim);
        tweens.DelayedCall(DelayedCallDef{.seconds = 1.0f, .realTime = true, .target = claim->gameObject().Id()},
                           [claimRef] {
                               CanvasGroup* c = claimRef.Get();
                               if (!c) return;
                               UiTweens::Fade(c->scene().Tweens(), TweenDef{.duration = 0.3f}, *c, 1);
                               // Taps count from the start of the fade, not from its end.
                               c->blocksRaycasts = true;
                           });
    }
    DrawReward();
}

void StateOpenChest::DrawReward() {
    Random& rng = scene().Rng();
    // The upper bound is exclusive, hence the + 1 that lets kMaxCoins itself come up; the next
    // line likewise yields 1, 2 or 3.
    coinReward = rng.Range(kMinCoins, kMaxCoins + 1);
    caseIndex = rng.Range(1, 4);
    if (UiText* coins = TextCoinQuanlity.Get()) coins->text = "+" + std::to_string(coinReward);
    UiText* hint = TextHintQuanlity.Get();
    UiText* freeze = TextFreezeQuanlity.Get();
    // Each amount sits in its own item, the label's parent.
    const auto itemOf = [](UiText* label) -> GameObject* {
        Transform* parent = label ? label->transform().Parent() : nullptr;
        return parent ? &parent->gameObject() : nullptr;
    };
    GameObject* hintItem = itemOf(hint);
    GameObject* freezeItem = itemOf(freeze);
    // 1 gives one hint and one freeze, 2 gives two hints, 3 gives two freezes. OnClaimClick
    // repeats this table, but its default stands for 1 while the default here stands for 3, so a
    // new case needs its own branch in both.
    switch (caseIndex) {
        case 1:
            if (hint) hint->text = "+1";
            if (freeze) freeze->text = "+1";
            if (hintItem) hintItem->SetActive(true);
            if (freezeItem) freezeItem->SetActive(true);
            break;
        case 2:
            if (hint) hint->text = "+2";
            if (hintItem) hintItem->SetActive(true);
            if (freezeItem) freezeItem->SetActive(false);
            break;
        default:
            if (freeze) freeze->text = "+2";
            if (freezeItem) freezeItem->SetActive(true);
            if (hintItem) hintItem->SetActive(false);
            break;
    }
    const float width = caseIndex == 1 ? kWideRow : kNarrowRow;
    if (CanvasGroup* row = CanvasGroupReward.Get()) {
        if (auto* rect = row->gameObject().GetComponent<RectTransform>()) rect->sizeDelta = {width, kRowHeight};
    }
    // Has to follow the switch, because only items that are active by then get a place.
    PlaceRewardItems(width);
}

// Splits the row into equal slots, one for each active child, and centres each child in its slot.
// A width of 600 with two items gives slots of 300 and positions -150 and 150; a single item lands
// on 0.
void StateOpenChest::PlaceRewardItems(float rowWidth) {
    CanvasGroup* row = CanvasGroupReward.Get();
    if (!row) return;
    std::vector<RectTransform*> shown;
    for (Transform* child : row->transform().Children()) {
        if (!child->gameObject().ActiveSelf()) continue;
        if (auto* rect = child->gameObject().GetComponent<RectTransform>()) shown.push_back(rect);
    }
    // With nothing active the divisor is 1 instead of 0, and the loop below does not run.
    const float slot = rowWidth / float(shown.empty() ? 1 : shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        shown[i]->anchoredPosition = {-rowWidth * 0.5f + slot * (float(i) + 0.5f), 0};
    }
}

void StateOpenChest::OnClaimClick() {
    // A second tap while the pop-up closes must not pay again.
    if (claimed_) return;
    // Set before anything is paid; only the next OnEnter clears it.
    claimed_ = true;
    if (CanvasGroup* claim = ButtonClaimCvg.Get()) claim->blocksRaycasts = false;
    // The whole reward is one change: boosters and coins are saved together.
    GameData::Together([&] {
        switch (caseIndex) {
            case 3:
                GameData::IncreaseFreeze(2);
                break;
            case 2:
                GameData::IncreaseHint(2);
                break;
            default:
                GameData::IncreaseFreeze(1);
                GameData::IncreaseHint(1);
                break;
        }
        StateManager& manager = StateManager::I();
        manager.ExitPopUp();
        // Exactly one branch receives the coins. With a home screen they go through its animation
        // call, so adding them here as well would pay twice.
        if (StateHome* home = manager.StateHome.Get()) {
            home->DoAnimIncreaseGem(coinReward);
        } else {
            GameData::IncreaseGem(coinReward);
        }
    });
    // The flag is read again here, so it must keep its value from opening to claim for the event
    // to match the chest shown.
    TrackingManager::I().TrackEvent(IsStarChest() ? "ClaimStarChest" : "ClaimLevelChest");
}

// Closing pays nothing by itself; the reward is handed out in OnClaimClick alone.
void StateOpenChest::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    FadeGroupOut();
}

}  // namespace pl
