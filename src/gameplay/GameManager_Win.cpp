// The win: bursts, the record of the win in the profile and analytics, and the hand-over
// to the level-end pop-ups once the clock has turned the time left into stars.
#include <string>

#include "gameplay/ClockController.h"
#include "gameplay/GameManager.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "profile/GameData.h"
#include "gameplay/NewPackController.h"
#include "services/AnalyticsParams.h"
#include "services/LeaderboardServiceMgr.h"
#include "services/SocialAnalytics.h"
#include "services/TrackingManager.h"

namespace pl {

void GameManager::OnClear() {
    const int level = currentLevel;
    const int count = GetObjectCountByLevel(level);

    PlayEffectWin();
    disableTouch = true;

    TrackingManager& tracking = TrackingManager::I();
    if (level <= 20 || level == 30 || level == 40 || level == 50) {
        // The two names differ in their last letter; both are what the dashboards expect.
        tracking.TrackEvent("CompleteLeve" + std::to_string(level));
        tracking.TrackLimitedEvent("CompleteLevel" + std::to_string(level));
    }
    const float remain = ClockController ? ClockController->RemainTime() : 0.0f;
    tracking.TrackEvent("Level" + std::to_string(count) + "ObjectsComplete",
                        AnalyticsParams{{"Duration", AnalyticsParams::ToText(AnalyticsValue(remain))}});

    // One change of the profile: the next level is built from the start index, so the two
    // are saved together or not at all.
    GameData::Together([&] {
        if (level != 0) {
            // A level that brought in a pack used 8 kinds outside the rotation, so the
            // rotation moves on by that much less. (The profile ignores a negative amount.)
            const int introduced = tempPrefabs.size() == 8 ? 8 : 0;
            GameData::IncreaseStartIndex((3 * count) / 4 - introduced);
        }
        GameData::IncreaseLevel();
    });
    tracking.TrackEvent("Clear");
    const int next = GameData::GetCurrentLevel();
    LeaderboardServiceMgr::I().PostTotalLevel(int64_t(next) + 1);
    if (next == 1) SocialAnalytics::LogCompleteTutorialEvent(true);
}

void GameManager::PlayEffectWin() {
    const Ref<pl::ParticleSystem> bursts[] = {winPs1, winPs2, winPs3, winPs4};
    for (int i = 0; i < 4; ++i) {
        scene().Tweens().DelayedCall(
            DelayedCallDef{.seconds = 0.2f * float(i + 1), .realTime = true, .target = gameObject().Id()},
            [burst = bursts[i]] {
                if (pl::ParticleSystem* ps = burst.Get()) ps->Play();
            });
    }
}

void GameManager::AfterClockAddStar() {
    const int level = currentLevel;
    TweenService& tweens = scene().Tweens();
    if (level >= 2) {
        tweens.DelayedCall(DelayedCallDef{.seconds = 0.5f, .realTime = true, .target = gameObject().Id()},
                           [this] { Screens().LoadPopup("StarMultiple"); });
        return;
    }
    // The tutorial and the first level skip the star multiplier: their stars go straight
    // into the chest.
    const float wait = level == 0 ? 1.5f : 0.5f;
    tweens.DelayedCall(DelayedCallDef{.seconds = wait, .realTime = true, .target = gameObject().Id()}, [this] {
        GameData::IncreaseStarChestProgress(Screens().LevelStars());
        DecideWhereToGo();
    });
}

void GameManager::DecideWhereToGo() {
    if (NewPackController::CountWinTowardNextPack()) {
        Screens().LoadPopup("NewPackProgress");
        return;
    }
    Screens().LoadPopup("Clear");
}

}  // namespace pl
