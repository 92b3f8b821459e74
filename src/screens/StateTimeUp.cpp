/*
 * Runs the time-up pop-up from opening to outcome: a video or coin continue that hands the level
 * back, or a decline that leads to "Fail". OnEnter resets the card and picks its layout from the
 * remote setting, the daily event and video availability; Update then keeps the video buttons, the
 * count and the countdown current while the canvas is enabled. Both continues end the pop-up
 * through ContinueLevel and are counted by OnContinue. Balance and daily limits are kept outside
 * the pop-up, in GameData and TimeFromEventHelper. The video and coin callbacks hold a Ref and
 * check it, since the pop-up may be gone by then.
 */
#include "screens/StateTimeUp.h"

#include <algorithm>

#include "gameplay/GameManager.h"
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
#include "presentation/UiFactory.h"
#include "profile/GameData.h"
#include "profile/TimeFromEventHelper.h"
#include "screens/CoinPart.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "screens/StateShop.h"
#include "services/AdsManager.h"
#include "services/RemoteConfigMgr.h"
#include "services/SocialAnalytics.h"
#include "services/TrackingManager.h"

namespace pl {

// The flag starts false, so the tray heading shows unless an opener has set it. It must be set
// while the scene the pop-up opens in is current.
StateTimeUp::Shared& StateTimeUp::SharedState() {
    Scene* scene = Scene::Current();
    PL_ASSERT(scene != nullptr && "No current scene: the time-up flag lives in the scene.");
    return scene->PlainSingleton<Shared>();
}

bool StateTimeUp::IsTimeUp() { return SharedState().isTimeUp; }
void StateTimeUp::SetIsTimeUp(bool value) { SharedState().isTimeUp = value; }

void StateTimeUp::UpdateCoinText() {
    if (UiText* coins = CoinValue.Get()) coins->text = std::to_string(GameData::GetGem());
}

// Changes only whether the decline takes presses, not its alpha, so it can be held back while it
// stays visible.
void StateTimeUp::SetDeclineTouchable(bool on) {
    if (CanvasGroup* group = NoThanksCanvasgroup.Get()) {
        group->blocksRaycasts = on;
        group->interactable = on;
    }
}

namespace {

void SetActive(const Ref<GameObject>& ref, bool on) {
    if (GameObject* o = ref.Get()) o->SetActive(on);
}

void SetOffer(Button* button, bool on, const char* sprite) {
    if (!button) return;
    button->interactable = on;
    if (Image* face = UiFactory::FaceOf(*button)) face->sprite = on ? sprite : "button_grey";
}

}  // namespace

// The "Full" size and position go with two options although BuildLayout makes that card the
// shorter one, 1140 against 1320: the one-option card also needs room for the video-coin button.
void StateTimeUp::ShowLayout(bool twoOptions) {
    twoOptions_ = twoOptions;
    SetActive(FreePart, twoOptions);
    SetActive(CoinPart, !twoOptions);
    if (Button* video = VideoReward.Get()) video->gameObject().SetActive(!twoOptions);
    if (RectTransform* background = BackgroundRectTransform.Get()) {
        background->sizeDelta = twoOptions ? TimeUpPartSizedeltaFull : TimeUpPartSizedeltaNotFull;
        background->anchoredPosition = twoOptions ? FullPos : NotFullPos;
    }
}

void StateTimeUp::OnEnter(bool isAnim) {
    if (RectTransform* sad = SadStarparent.Get()) {
        // A height tween left from an earlier opening would go on growing the panel after the
        // reset. The height must be 0 here because OnNoThanksClicked reads it as "nothing shown
        // yet".
        scene().Tweens().Kill(sad->gameObject().Id());
        sad->sizeDelta.y = 0;
    }
    SetActive(SadStarContent, false);
    const bool timeUp = IsTimeUp();
    SetActive(TimeUpPart, timeUp);
    SetActive(NoMovePart, !timeUp);
    if (UiText* count = VideoCoinCount.Get()) count->text = std::to_string(StateShop::VideoCoinsLeft());
    const int price = RemoteConfigMgr::I().coinToContinue;
    for (const Ref<UiText>& label : TextCoinToContinues) {
        if (UiText* l = label.Get()) l->text = std::to_string(price);
    }
    // OnExit fades the group out, so a reopened pop-up needs its alpha back.
    SetGroupAlpha(1);
    GameState::OnEnter(isAnim);

    SetActive(FreePart, false);
    SetActive(CoinPart, false);
    TweenService& tweens = scene().Tweens();
    if (CanvasGroup* group = NoThanksCanvasgroup.Get()) {
        // Cancels a delayed call left from an earlier opening, which would otherwise enable the
        // decline too soon.
        tweens.Kill(group->gameObject().Id());
        group->alpha = 0;
        SetDeclineTouchable(false);
    }

    bool twoOptions = true;
    // Zero switches the daily rule on. With any other value two options show even when no video is
    // loaded; Update then greys the video button until one is.
    if (RemoteConfigMgr::I().optionLimitContinueVideo == 0) {
        SetActive(DailyFreeLabel, true);
        twoOptions = TimeFromEventHelper::MeetConditionToExecuteNextEvent(FREE_CONTINUE) &&
                     AdsManager::I().IsRewardAvailable();
    } else {
        SetActive(DailyFreeLabel, false);
    }
    ShowLayout(twoOptions);
    if (CanvasGroup* group = NoThanksCanvasgroup.Get()) {
        Ref<CanvasGroup> ref(group);
        // Presses count from 2.0 s, when the fade starts, and the decline is fully opaque at 2.3
        // s. The call is tied to the group's object so that the Kill above can find it.
        tweens.DelayedCall(
            DelayedCallDef{.seconds = kDeclineDelay, .realTime = true, .target = group->gameObject().Id()},
            [this, ref] {
                SetDeclineTouchable(true);
                if (CanvasGroup* g = ref.Get()) UiTweens::Fade(scene().Tweens(), TweenDef{.duration = 0.3f}, *g, 1);
            });
    }
    UpdateCoinText();

    const int n = GameData::IncrementCounter("TimeUpCount");
    TrackingManager::I().TrackMilestone("TimeUp_", n, kTimeUpMilestones, true);
}

void StateTimeUp::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    FadeGroupOut();
}

void StateTimeUp::Update() {
    const Canvas* canvas = _canvas.Get();
    if (!canvas || !canvas->Enabled()) return;
    // Asked on each update because a video can load or run out while the card is open. That
    // changes the buttons, not the layout chosen on opening.
    const bool video = AdsManager::I().IsRewardAvailable();
    SetOffer(VideoContinue.Get(), video, "button_green");
    // On a new day the used count is dropped before VideoCoinsLeft is read, so the label, badge
    // and button below already show the fresh allowance.
    if (TimeFromEventHelper::MeetConditionToExecuteNextEvent(StateShop::VIDEO_COIN_KEY)) {
        GameData::DeleteKey(StateShop::VIDEO_COIN_COUNT);
    }
    const int left = StateShop::VideoCoinsLeft();
    if (UiText* count = VideoCoinCount.Get()) {
        count->text = std::to_string(left);
        // The badge is the label's parent, so hiding it takes the number along.
        if (Transform* badge = count->transform().Parent()) badge->gameObject().SetActive(left > 0);
    }
    SetActive(ActivePart, left > 0);
    SetActive(InactivePart, left <= 0);
    if (UiText* time = VideoTimeText.Get()) {
        time->gameObject().SetActive(left <= 0);
        if (left <= 0) {
            time->text = TimeFromEventHelper::FormatCountdown(TimeFromEventHelper::TimeToNewDay(StateShop::VIDEO_COIN_KEY));
        }
    }
    // The video coins need both a loaded video and some of the daily allowance left; the video
    // continue above needs just the video.
    SetOffer(VideoReward.Get(), video && left > 0, "button_orange");
}

void StateTimeUp::ContinueLevel() {
    StateManager::I().ExitPopUp();
    if (GameManager::Exists()) GameManager::I().OnContinue();
    AudioSystem::I().playEffect("Update Cut", 1);
}

void StateTimeUp::OnVideoRewardClicked() {
    Ref<StateTimeUp> self(this);
    AdsManager::I().ShowRewardVideo(
        [self](bool rewarded) {
            StateTimeUp* popup = self.Get();
            if (!popup || !rewarded) return;
            popup->ContinueLevel();
            // Uses up today's free continue. It is recorded whatever the remote setting is, so it
            // counts if the daily rule applies at a later opening.
            TimeFromEventHelper::OnEventExecute(FREE_CONTINUE);
            popup->OnContinue();
        },
        AdsManager::kReasonMoreTime);
}

void StateTimeUp::OnCoinClicked() {
    const int price = RemoteConfigMgr::I().coinToContinue;
    // An exact balance is enough: at a price of 100, 100 coins pay and leave 0, while 99 open the
    // shop.
    if (GameData::GetGem() < price) {
        StateManager::I().LoadPopup("Shop");
        return;
    }
    // The price is charged at once; the counter then plays the change and calls ContinueLevel when
    // done.
    GameData::IncreaseGem(-price);
    SocialAnalytics::LogSpendCreditsEvent("coinContinue", price);
    TrackingManager::I().TrackEvent("CoinContinue");
    TrackingManager::I().TrackLimitedEvent("CoinContinue");
    Ref<StateTimeUp> self(this);
    // The pl:: is needed because the member CoinPart, a game object reference, hides the class of
    // that name here.
    if (pl::CoinPart* counter = CoinCounter.Get()) {
        counter->IncreaseGemAndCallAction(-price, [self] {
            if (StateTimeUp* popup = self.Get()) popup->ContinueLevel();
        });
    } else {
        ContinueLevel();
    }
    OnContinue();
}

void StateTimeUp::OnContinue() {
    const int n = GameData::IncrementCounter("ContinueCount");
    TrackingManager::I().TrackMilestone("Continue_", n, kContinueMilestones, false);
}

void StateTimeUp::OnVideoClicked() {
    Ref<StateTimeUp> self(this);
    AdsManager::I().ShowRewardVideo(
        [self](bool rewarded) {
            StateTimeUp* popup = self.Get();
            if (!popup || !rewarded) return;
            GameData::IncreaseGem(kVideoCoins);
            popup->DoAnimIncreaseGem(kVideoCoins);
            // Records the event along with the count. Were the event left unrecorded, Update would
            // still see a new day and delete the count it had just been given.
            TimeFromEventHelper::OnEventExecute(StateShop::VIDEO_COIN_KEY);
            GameData::AddInt(StateShop::VIDEO_COIN_COUNT, 1);
            if (UiText* count = popup->VideoCoinCount.Get()) count->text = std::to_string(StateShop::VideoCoinsLeft());
        },
        AdsManager::kReasonFreeCoinShop);
}

void StateTimeUp::DoAnimIncreaseGem(int volume) {
    if (pl::CoinPart* counter = CoinCounter.Get()) {
        counter->DoAnimIncreaseGem(volume);
    } else {
        UpdateCoinText();
    }
}

void StateTimeUp::OnNoThanksClicked() {
    RectTransform* sad = SadStarparent.Get();
    const pl::StateGame* game = StateManager::I().StateGame.Get();
    const int stars = game ? game->StarCount : 0;
    // A height of 0 marks the first press. With 3 stars the first press finds 0 and opens the
    // panel, and the second finds it open and goes to "Fail". No panel, no running game or no
    // stars goes there directly.
    if (!sad || sad->sizeDelta.y != 0 || stars <= 0) {
        StateManager::I().ExitPopUp();
        StateManager::I().LoadPopup("Fail");
        return;
    }
    AudioSystem::I().playEffect("GameOver", 1);
    if (UiText* quantity = SadStarQuantity.Get()) quantity->text = std::to_string(stars);
    if (UiText* lost = SadStarLost.Get()) lost->text = stars == 1 ? "star lost" : "stars lost";
    SetActive(SadStarContent, true);
    TweenService& tweens = scene().Tweens();
    UiTweens::Height(tweens, TweenDef{.duration = 0.3f, .ease = Ease::OutBack}, *sad, SadStarParentHeight);
    // One press to see what is lost, a second one to lose it: not both in one double tap.
    SetDeclineTouchable(false);
    if (CanvasGroup* group = NoThanksCanvasgroup.Get()) {
        // The same 0.3 s as the height tween, so the decline works again when the panel has
        // settled. OnEnter's Kill cancels this call too.
        tweens.DelayedCall(DelayedCallDef{.seconds = 0.3f, .realTime = true, .target = group->gameObject().Id()},
                           [this] { SetDeclineTouchable(true); });
    }
}

}  // namespace pl
