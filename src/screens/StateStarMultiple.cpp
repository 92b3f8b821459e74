/*
 * Runs a pop-up where an indicator sweeps over a row of multiplier slots and the level's stars are
 * claimed plainly or, after a rewarded video, multiplied. OnEnter starts the endless sweep and
 * Update shows the multiplier under the indicator. A multiplied claim pauses the sweep, and the
 * video callback reads the resting position, credits the stars and starts AfterMultiple for the
 * show. The caption and the credit use the same position and the same Limit, so they agree. Both
 * claims finish with ExitPopUp and then DecideWhereToGo.
 */
#include "screens/StateStarMultiple.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/Assert.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "platform/UiTweens.h"
#include "presentation/AudioSystem.h"
#include "presentation/GPoolManager.h"
#include "presentation/VibrateManager.h"
#include "profile/GameData.h"
#include "gameplay/NewPackController.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/AdsManager.h"
#include "services/TrackingManager.h"

namespace pl {

namespace {
// Upper bounds of the slots, as fractions of the row. The row is symmetric: x5 spans the
// middle 19.2 %, each x4 15.7 %, each x3 12.6 %, each outer x2 12.1 %.
constexpr std::array<float, 6> kBounds = {0.12116317f, 0.24717286f, 0.40387723f, 0.5961228f, 0.7528271f, 0.8788368f};
// One entry more than kBounds: the last is for fractions above the final bound.
constexpr std::array<int, 7> kMultipliers = {2, 3, 4, 5, 4, 3, 2};
// Counts of ×3 video claims that are reported.
constexpr std::array<int, 5> kStarVideo3Milestones = {3, 4, 5, 6, 10};
constexpr int kFlyingStars = 10;
}  // namespace

// Picks the first slot whose upper bound is not below f, so a bound belongs to the slot on its
// left. For 0.5 the first such bound is 0.596, at index 3, which gives x5. Values below 0 or above
// 1 fall into the outer x2 slots.
int StateStarMultiple::MultiplierForFraction(float f) {
    for (size_t i = 0; i < kBounds.size(); ++i) {
        if (f <= kBounds[i]) return kMultipliers[i];
    }
    return kMultipliers.back();
}

// Maps -limitY..limitY onto 0..1 without clamping. With a half width of 400, x = 100 gives 500 /
// 800 = 0.625, which is an x4 slot.
float StateStarMultiple::FractionAt(float x, float limitY) {
    PL_ASSERT(limitY > 0 && "StateStarMultiple::Limit.y must be positive: it is the half width of the slot row.");
    return (x + limitY) / (2 * limitY);
}

// Reads the count from the game screen on every call, so that screen has to exist for as long as
// the pop-up or its routine may ask.
int StateStarMultiple::StarsOfLevel() {
    StateGame* game = StateManager::I().StateGame.Get();
    PL_ASSERT(game != nullptr && "StateManager has no game screen. Build the screens before opening \"StarMultiple\".");
    return game->StarCount;
}

// Returns the multiplier itself, not a slot index. A missing indicator counts as x = 0, the middle
// of the row.
int StateStarMultiple::MultipleIndex() {
    const float x = Indicator ? Indicator->anchoredPosition.x : 0;
    const float f = FractionAt(x, Limit.y);
    char line[64];
    std::snprintf(line, sizeof line, "StarMultiple fraction %.6f", double(f));
    scene().GetLog().Debug(line);
    return MultiplierForFraction(f);
}

void StateStarMultiple::OnEnter(bool isAnim) {
    TweenService& tweens = scene().Tweens();
    // OnExit leaves the sweep alive and a video claim leaves it paused, so the old tween is
    // removed before a new one takes hold of the indicator.
    tweens.Kill(kIndicatorTween);
    if (RectTransform* indicator = Indicator.Get()) {
        // The sweep starts from the current position, so the indicator is first put at the left
        // end of its travel. Each leg then lasts one second.
        indicator->anchoredPosition.x = MoveLimit.x;
        UiTweens::AnchoredPosition(tweens,
                                   TweenDef{.duration = 1,
                                            .ease = Ease::InOutSine,
                                            .loops = -1,
                                            .loopType = LoopType::Yoyo,
                                            .id = kIndicatorTween},
                                   *indicator, Vec2{MoveLimit.y, indicator->anchoredPosition.y});
    }
    AudioSystem::I().playEffect("Sound -008", 1);
    if (UiText* label = TextStarQuanlity.Get()) label->text = std::to_string(StarsOfLevel());
    GameState::OnEnter(isAnim);
}

void StateStarMultiple::OnExit(bool isAnim) {
    // The sweep keeps running until the next opening stops it.
    GameState::OnExit(isAnim);
}

void StateStarMultiple::Update() {
    const Canvas* canvas = _canvas.Get();
    // Skips the work while the pop-up is not displayed.
    if (!canvas || !canvas->Enabled()) return;
    // Asked again every frame, so the button follows a video that becomes ready or runs out while
    // the pop-up is open.
    const bool available = AdsManager::I().IsRewardAvailable();
    if (Button* button = ButtonMultiple.Get()) {
        button->interactable = available;
        // Greyed as well as tinted, so an unavailable video reads as off at a glance.
        if (auto* image = button->gameObject().GetComponent<Image>()) image->sprite = available ? "button_orange" : "button_grey";
    }
    if (UiText* caption = TextMultiple.Get()) {
        // Repeats the calculation of MultipleIndex instead of calling it, because that method
        // writes a log line and this runs every frame.
        const float x = Indicator ? Indicator->anchoredPosition.x : 0;
        caption->text = "CLAIM x" + std::to_string(MultiplierForFraction(FractionAt(x, Limit.y)));
    }
}

// The plain claim credits the stars once and raises the multiple count, which a multiplied claim
// resets.
void StateStarMultiple::OnClaimClicked() {
    GameData::IncreaseStarChestProgress(StarsOfLevel());
    GameData::IncreaseStarMultipleCount(1);
    StateManager::I().ExitPopUp();
    DecideWhereToGo();
}

void StateStarMultiple::OnMultipleClaimClicked() {
    // The indicator stands still where the press found it while the video plays.
    scene().Tweens().Pause(kIndicatorTween);
    // The video can outlast the pop-up. The callback checks this reference first and does nothing
    // if the screen is gone.
    Ref<StateStarMultiple> self(this);
    AdsManager::I().ShowRewardVideo(
        [self](bool rewarded) {
            StateStarMultiple* state = self.Get();
            if (!state) return;
            Scene& scene = state->scene();
            if (!rewarded) {
                // Without a reward the sweep goes on from where it was paused, and the player can
                // still choose either claim.
                scene.Tweens().Play(kIndicatorTween);
                return;
            }
            StateManager::I().EnableShield();
            // The sweep is still paused, so this is the slot where the press stopped it. Seven
            // stars at x5 add 35 to the chest.
            const int m = state->MultipleIndex();
            // Credited before the animation, so the stars do not depend on the routine reaching
            // its end.
            GameData::IncreaseStarChestProgress(m * StarsOfLevel());
            GameData::ResetStarMultipleCount();
            TrackingManager& tracking = TrackingManager::I();
            // Multipliers 3, 4 and 5 are reported under their own event names; x2 sends none.
            if (m >= 3) tracking.TrackEvent("ua_claim_star_video_" + std::to_string(m));
            if (m == 3) {
                // Counts every x3 claim, including those that fall between milestones.
                const int n = GameData::IncrementCounter("starVideo3Count");
                tracking.TrackMilestone("StarVideo3_", n, kStarVideo3Milestones, false);
            }
            state->StartRoutine(state->AfterMultiple(m));
        },
        AdsManager::kReasonStarMultiple);
}

// Opens exactly one pop-up, so callers close their own first.
void StateStarMultiple::DecideWhereToGo() {
    // The same router as the level controller's for levels 0 and 1.
    StateManager& manager = StateManager::I();
    if (NewPackController::CountWinTowardNextPack()) {
        manager.LoadPopup("NewPackProgress");
        return;
    }
    manager.LoadPopup("Clear");
}

// The cast drops the decimals: from 7 to 35 at 0.3 is 15.4, shown as 15. Clamping keeps the result
// between the two ends.
int StateStarMultiple::CountUpValue(int from, int to, float fraction) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    return int(float(from) + float(to - from) * fraction);
}

Routine StateStarMultiple::AfterMultiple(int m) {
    StateManager::I().EnableShield();
    co_await WaitRealSeconds{0.01f};

    TweenService& tweens = scene().Tweens();
    RectTransform* target = StarTargetl.Get();
    Random& rng = scene().Rng();
    // With no prefab the loop is skipped, and the count-up and the close still follow.
    for (int i = 0; i < kFlyingStars && StarPrefab; ++i) {
        GameObject* star = GPoolManager::I().Spawn(StarPrefab);
        if (!star) continue;
        star->transform().SetParent(&transform(), false);
        // A pooled star may carry values from an earlier flight, whose landing changed its size,
        // so scale, size and position are set afresh.
        star->transform().SetLocalScale(1);
        auto* rect = star->GetComponent<RectTransform>();
        if (!rect) rect = &star->AddComponent<RectTransform>();
        rect->sizeDelta = {90, 90};
        rect->anchoredPosition = {0, -200};
        // A random scatter around the start point, applied as a relative move.
        const Vec2 offset{float(rng.Range(-150, 150)), float(rng.Range(-150, 150))};
        // The flights run in real time like the routine's waits: the count-up and the close
        // follow them by the clock, whatever the time scale is when the video hands back.
        UiTweens::AnchoredPosition(tweens, TweenDef{.duration = 0.3f, .realTime = true, .relative = true}, *rect, offset);
        if (!target) continue;
        Ref<GameObject> starRef(star);
        Ref<RectTransform> targetRef(target);
        // The 0.3 delay lets the scatter finish first, and 0.02 more per star makes them arrive
        // one after another; the tenth sets off at 0.48.
        UiTweens::Position(tweens,
                           TweenDef{.duration = 0.5f,
                                    .delay = 0.3f + 0.02f * float(i),
                                    .ease = Ease::InBack,
                                    .realTime = true,
                                    .onComplete =
                                        [starRef, targetRef] {
                                            // References are checked again here because the star
                                            // or the target may have gone during the flight.
                                            GameObject* s = starRef.Get();
                                            if (!s) return;
                                            VibrateManager::I().Haptic(HapticType::LightImpact);
                                            auto* r = s->GetComponent<RectTransform>();
                                            const Vec2 size = targetRef ? targetRef->RectSize() : Vec2{90, 90};
                                            // The star takes on the target's size, or keeps 90 by
                                            // 90 without one, and returns to the pool when that
                                            // ends.
                                            UiTweens::SizeDelta(s->GetScene().Tweens(),
                                                                TweenDef{.duration = 0.2f,
                                                                         .realTime = true,
                                                                         .onComplete = [starRef] {
                                                                             if (GameObject* back = starRef.Get())
                                                                                 GPoolManager::I().Despawn(back);
                                                                         }},
                                                                *r, size);
                                        }},
                           *rect, target->Position());
    }

    co_await WaitRealSeconds{0.7f};

    AudioSystem::I().playEffect("Sound -009", 1);
    const int s = StarsOfLevel();
    UiText* label = TextStarQuanlity.Get();
    const double start = scene().Time().UnscaledTimeExact();
    constexpr float kCount = 0.3f;
    while (true) {
        const float elapsed = float(scene().Time().UnscaledTimeExact() - start);
        if (elapsed >= kCount) break;
        // The label is fetched anew each frame, since it may disappear while the routine waits.
        if ((label = TextStarQuanlity.Get())) label->text = std::to_string(CountUpValue(s, m * s, elapsed / kCount));
        co_await WaitFrame{};
    }
    // The loop stops before it writes a fraction of 1, so the exact total is set here.
    if ((label = TextStarQuanlity.Get())) label->text = std::to_string(m * s);
    co_await WaitRealSeconds{0.6f};

    StateManager::I().ExitPopUp();
    DecideWhereToGo();
}

}  // namespace pl
