/*
 * Builds a booster shop pop-up from a BoosterShopDef and carries out its purchase. BuildLayout
 * draws the card, copies the definition into the component and wires the buy and close buttons to
 * it. OnBuyClicked checks the balance, saves the purchase, reports it and hands the price to the
 * coin counter, with OnCloseClicked as the follow-up action. A purchase and a plain close
 * therefore leave by the same route, which def.closeTo chooses. The handlers read def and
 * CoinPart, so both have to be set before a button can be pressed.
 */
#include "screens/StateShopBooster.h"

#include <cstdio>

#include "core/ActionExtension.h"
#include "gameplay/GameManager.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "platform/UiTweens.h"
#include "profile/GameData.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateGame.h"
#include "screens/CoinPart.h"
#include "screens/StateManager.h"
#include "presentation/UiFactory.h"
#include "services/SocialAnalytics.h"
#include "services/TrackingManager.h"

namespace pl {

const std::array<BoosterShopDef, 4>& StateShopBooster::Definitions() {
    using C = BoosterShopDef::CloseTo;
    // Built on the first call and kept for the rest of the program, so references to the entries
    // stay valid. The initialisers have to follow the field order of BoosterShopDef. No entry
    // names a lot, so the default of 3 applies: 90 coins buy three hints.
    static const std::array<BoosterShopDef, 4> defs = {
        BoosterShopDef{.name = "StateShopHint",
                       .title = "HINT",
                       .icon = "icon_hint",
                       .description = "Finishes a match for you.",
                       .price = 90,
                       .stockKey = "hint",
                       .event = "buyHint",
                       .closeTo = C::Level},
        BoosterShopDef{.name = "StateShopFreeze",
                       .title = "FREEZE",
                       .icon = "icon_freeze",
                       .description = "Stops the clock for 10 seconds.",
                       .price = 90,
                       .stockKey = "freeze",
                       .event = "buyFreeze",
                       .closeTo = C::Level},
        BoosterShopDef{.name = "StateShopMagnet",
                       .title = "MAGNET",
                       .icon = "icon_magnet",
                       .description = "Pulls five kinds out at the start.",
                       .price = 190,
                       .stockKey = "magnet",
                       .event = "buyMagnet",
                       .closeTo = C::BoosterSelection},
        BoosterShopDef{.name = "StateShopTime",
                       .title = "EXTRA TIME",
                       .icon = "icon_extra_time",
                       .description = "Starts the level with 60 more seconds.",
                       .price = 290,
                       .stockKey = "timeBooster",
                       .event = "buyExtraTime",
                       .closeTo = C::BoosterSelection},
    };
    return defs;
}

void StateShopBooster::OnCloseClicked() {
    StateManager& manager = StateManager::I();
    // The shop has to leave before the next step, since the booster selection branch opens another
    // pop-up in its place.
    manager.ExitPopUp();
    if (def.closeTo == BoosterShopDef::CloseTo::BoosterSelection) {
        manager.LoadPopup("StateBoosterSelect");
        // The selection screen is refreshed after it is loaded, so that it can take in stock
        // bought here. An empty reference skips the refresh.
        if (pl::StateBoosterSelection* selection = manager.StateBoosterSelection.Get())
            selection->CheckHistoryAndUpdateUI();
        return;
    }
    // The in-level branch resumes the game even when there is no game screen to update.
    GameManager::I().OnResume();
    if (pl::StateGame* game = manager.StateGame.Get()) {
        ActionExtension::Execute(game->level.resumeCombo);
        // OnHintChange and OnFreezeChange both show the new stock on the booster buttons.
        game->UpdateBoosterUI();
    }
}

// Does nothing when the pop-up has no coin counter.
void StateShopBooster::UpdateCoinText() {
    if (pl::CoinPart* coins = CoinPart.Get()) coins->UpdateCoinText();
}

// The balance is written before the base class brings the pop-up in, so it appears with the
// current number. The group alpha goes back to 1 because OnExit of an earlier showing ended with
// FadeGroupOut.
void StateShopBooster::OnEnter(bool isAnim) {
    UpdateCoinText();
    GameState::OnEnter(isAnim);
    SetGroupAlpha(1);
}

void StateShopBooster::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    FadeGroupOut();
}

// A balance equal to the price is enough: 90 coins buy a 90-coin lot and leave 0, while 89 open
// the coin shop and return before anything is saved or reported.
void StateShopBooster::OnBuyClicked() {
    const int balance = GameData::GetGem();
    if (balance < def.price) {
        StateManager::I().LoadPopup("Shop");
        return;
    }
    // A purchase is one change: the boosters and the price are saved together.
    GameData::Together([&] {
        GameData::AddInt(def.stockKey, def.lot);
        GameData::IncreaseGem(-def.price);
    });
    // Reported after the save, so the events stand for purchases that were made. The same event
    // name serves both trackers and the credits log.
    TrackingManager::I().TrackEvent(def.event);
    TrackingManager::I().TrackLimitedEvent(def.event);
    SocialAnalytics::LogSpendCreditsEvent(def.event, def.price);

    // The close action may run after the count-down, when the pop-up could be gone, so it holds a
    // Ref and checks it instead of keeping a bare pointer.
    Ref<StateShopBooster> self(this);
    const auto close = [self] {
        if (StateShopBooster* shop = self.Get()) shop->OnCloseClicked();
    };
    if (pl::CoinPart* coins = CoinPart.Get()) {
        coins->IncreaseGemAndCallAction(-def.price, close);
    } else {
        // With no counter there is nothing to count down, and the shop closes at once.
        close();
    }
}

StateShopBooster& StateShopBooster::BuildLayout(Scene& scene, int sortingOrder, const BoosterShopDef& def) {
    using P = UiFactory::Palette;
    PopupFrame f = UiFactory::Popup(scene, {.name = def.name,
                                            .title = def.title,
                                            .panelSize = {880, 1000},
                                            .sortingOrder = sortingOrder,
                                            .ribbon = "button_blue"});
    GameObject& card = f.panel->gameObject();

    // Balance at the top of the card.
    pl::CoinPart& coins = pl::CoinPart::Build(card, *f.panel, 0, 300, 320, 100);

    // The lot: the booster with its count, and what it does.
    UiFactory::Picture(card, "Glow", UiRect::Centre({0, 60}, {420, 420}),
                       {.sprite = "rays", .color = P::Gold().WithAlpha(0.55f)});
    UiFactory::Picture(card, "Icon", UiRect::Centre({0, 60}, {260, 260}), {.sprite = def.icon});
    // Formatted rather than "x" + ..., which trips a false GCC 12 -Wrestrict at -O3.
    char lot[16];
    // Sixteen bytes hold the x, an int of up to eleven characters and the terminator. The default
    // lot gives "x3".
    std::snprintf(lot, sizeof lot, "x%d", def.lot);
    UiFactory::Label(card, "Lot", UiRect::Centre({120, -40}, {200, 110}), {.text = lot, .fontSize = 84, .color = P::Gold()});
    UiFactory::Label(card, "Description", UiRect::Centre({0, -170}, {760, 100}),
                     {.text = def.description, .fontSize = 44, .color = P::Ink(), .outline = false});

    // The caption is the price from the same definition that OnBuyClicked charges, so the two
    // agree.
    Button& buy = UiFactory::MakeButton(card, "ButtonBuy", UiRect::Centre({0, -340}, {500, 170}),
                                        {.face = ButtonFace::Raised,
                                         .icon = "icon_coin",
                                         .caption = std::to_string(def.price),
                                         .layout = ButtonLayout::Placed,
                                         .iconSize = {96, 96},
                                         .iconPosition = {-110, 6},
                                         .fontSize = 76,
                                         .captionPosition = {50, 6}});

    StateShopBooster& shop = f.root->AddComponent<StateShopBooster>();
    // Stored by value, so the caller's definition need not outlive the pop-up.
    shop.def = def;
    shop.Attach(f);
    shop.CoinPart = coins;
    shop.ButtonBuy = buy;
    // Both handlers capture the component by reference and must not run once it is destroyed.
    buy.onClick.Subscribe(shop, [&shop] { shop.OnBuyClicked(); });
    f.close->onClick.Subscribe(shop, [&shop] { shop.OnCloseClicked(); });
    return shop;
}

}  // namespace pl
