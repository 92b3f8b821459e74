/*
 * Runs the coin shop, which gives coins for a timed free gift and for a limited number of reward
 * videos a day. The waiting times and the count of videos watched are kept outside the pop-up, so
 * closing it resets neither. While the canvas is on, Update compares them with the clock and
 * switches buttons, badge and countdowns to match. Both gifts raise the stored balance first and
 * then start the coin flight, which is only for show. Leaving the shop brings the other coin
 * labels and the level screen's boosters up to date.
 */
#include "screens/StateShop.h"

#include <algorithm>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/UiText.h"
#include "presentation/CoinFlight.h"
#include "presentation/LightEffectNoLoop.h"
#include "presentation/UiFactory.h"
#include "profile/GameData.h"
#include "profile/TimeFromEventHelper.h"
#include "screens/CoinPart.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/AdsManager.h"

namespace pl {

// Held at 0, so a stored count above the daily limit does not show as a negative number.
int StateShop::VideoCoinsLeft() { return std::max(0, kVideosPerDay - GameData::GetInt(VIDEO_COIN_COUNT)); }

void StateShop::UpdateCoinText() {
    if (UiText* coins = CoinValue.Get()) coins->text = std::to_string(GameData::GetGem());
}

void StateShop::UpdateVideoCoinCount() {
    if (UiText* count = VideoCoinCount.Get()) count->text = std::to_string(VideoCoinsLeft());
}

void StateShop::OnEnter(bool isAnim) {
    // Undoes the fade that OnExit starts.
    SetGroupAlpha(1);
    GameState::OnEnter(isAnim);
    UpdateCoinText();
    // A new day clears the count, and this has to happen before the label below is written or it
    // would show yesterday's number.
    if (TimeFromEventHelper::MeetConditionToExecuteNextEvent(VIDEO_COIN_KEY)) GameData::DeleteKey(VIDEO_COIN_COUNT);
    UpdateVideoCoinCount();
}

void StateShop::OnExit(bool isAnim) {
    // The flight here drives only the shop's own label, so the coin displays elsewhere catch up
    // with the balance now.
    for (const Ref<CoinPart>& part : CoinParts) {
        if (CoinPart* p = part.Get()) p->UpdateCoinText();
    }
    FadeGroupOut();
    GameState::OnExit(isAnim);
    if (pl::StateGame* game = StateManager::I().StateGame.Get()) game->UpdateBoosterUI();
}

void StateShop::OnCloseClicked() { StateManager::I().ExitPopUp(); }

namespace {

// The sprite passed in is the face for the "on" state; a missing button is skipped.
void SetButton(Button* button, bool on, const char* sprite) {
    if (!button) return;
    button->interactable = on;
    // Greyed as well as refused, so an offer that is not there reads as off at a glance.
    if (Image* face = UiFactory::FaceOf(*button)) face->sprite = on ? sprite : "button_grey";
}

void SetActive(const Ref<GameObject>& ref, bool on) {
    if (GameObject* o = ref.Get()) o->SetActive(on);
}

}  // namespace

void StateShop::Update() {
    const Canvas* canvas = _canvas.Get();
    // A closed shop does no polling of ads or clocks.
    if (!canvas || !canvas->Enabled()) return;
    bool video = AdsManager::I().IsRewardAvailable();

    // Read once, so that the button and its caption agree within the same update.
    const bool free = TimeFromEventHelper::MeetConditionToExecuteNextEvent(FREE_COIN_KEY, kFreeCoinHours);
    SetButton(FreeReward.Get(), free, "button_green");
    if (UiText* caption = FreeCoinTimeText.Get()) {
        caption->text = free ? "GET"
                             : TimeFromEventHelper::FormatCountdown(
                                   std::chrono::hours(6) - TimeFromEventHelper::TimeFromEvent(FREE_COIN_KEY));
    }

    // Repeats the check from OnEnter for a shop that is still open when the day changes.
    if (TimeFromEventHelper::MeetConditionToExecuteNextEvent(VIDEO_COIN_KEY)) {
        GameData::DeleteKey(VIDEO_COIN_COUNT);
        UpdateVideoCoinCount();
    }
    const bool left = VideoCoinsLeft() > 0;
    if (UiText* count = VideoCoinCount.Get()) {
        // The number sits on a badge, its parent, and the badge is hidden whole so that no empty
        // plate is left behind.
        if (GameObject* badge = count->transform().Parent() ? &count->transform().Parent()->gameObject() : nullptr) {
            badge->SetActive(left);
        }
    }
    SetActive(VideoImage, left);
    if (UiText* time = VideoTimeText.Get()) {
        time->gameObject().SetActive(!left);
        // The countdown is written only while it is on show, that is, once the day's videos are
        // used up.
        if (!left) time->text = TimeFromEventHelper::FormatCountdown(TimeFromEventHelper::TimeToNewDay(VIDEO_COIN_KEY));
    }
    // The button needs both an ad ready to play and a video left today: with an ad ready but 0
    // left it is still grey.
    if (!left) video = false;
    SetButton(VideoReward.Get(), video, "button_orange");
}

void StateShop::OnFreeClicked() {
    // Checked again at the tap, because the button shows only what the last Update found.
    if (!TimeFromEventHelper::MeetConditionToExecuteNextEvent(FREE_COIN_KEY, kFreeCoinHours)) return;
    GameData::IncreaseGem(kCoinsPerGift);
    DoAnimIncreaseGem(kCoinsPerGift);
    // Starts the next wait; the following Update greys the button and begins the countdown.
    TimeFromEventHelper::OnEventExecute(FREE_COIN_KEY);
}

void StateShop::OnVideoClicked() {
    // The answer comes through a callback, by which time the shop may be gone. The Ref then gives
    // null, where a captured this would dangle.
    Ref<StateShop> self(this);
    AdsManager::I().ShowRewardVideo(
        [self](bool rewarded) {
            StateShop* shop = self.Get();
            if (!shop || !rewarded) return;
            GameData::IncreaseGem(kCoinsPerGift);
            shop->DoAnimIncreaseGem(kCoinsPerGift);
            // The event time and the count belong together. Without the new time the day check
            // would still pass, and the next Update would delete the count and hand the video
            // back.
            TimeFromEventHelper::OnEventExecute(VIDEO_COIN_KEY);
            GameData::AddInt(VIDEO_COIN_COUNT, 1);
            shop->UpdateVideoCoinCount();
        },
        AdsManager::kReasonFreeCoinShop);
}

void StateShop::DoAnimIncreaseGem(int volume, bool isFromSpecial) {
    (void)isFromSpecial;
    // The balance has already been raised by the caller, so without a flight it is enough to write
    // the new total at once.
    CoinFlight* flight = flight_.Get();
    if (!flight) {
        UpdateCoinText();
        return;
    }
    // Copied into a local so that onEnd holds its own Ref and does not reach through the shop when
    // the flight ends.
    Ref<LightEffectNoLoop> shine = CoinShiny;
    // The shop's own flight: the shield goes straight on and off, not through the manager.
    flight->Play(CoinFlightDef{.panel = panel_,
                               .coin = Coin,
                               .label = CoinValue,
                               .coinTemplate = CoinPrefab,
                               .volume = volume,
                               .shieldOn = [] { StateManager::I().EnableShield(); },
                               .shieldOff = [] { StateManager::I().DisableShield(); },
                               .onEnd = [shine] {
                                   if (LightEffectNoLoop* s = shine.Get()) s->DoAnim();
                               }});
}

}  // namespace pl
