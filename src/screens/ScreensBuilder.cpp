/*
 * Creates the two screens, then the pop-ups, the touch shield and finally the manager that runs
 * them. The order matters where one part needs another: the booster shops and the time-up pop-up
 * come before the coin shop, which is given their coin counters, and the manager is initialised
 * last, when its lists and direct references are complete. The scene holds the objects; the lists
 * carry only Refs to them.
 */
#include "screens/ScreensBuilder.h"

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TouchCatcher.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateClear.h"
#include "screens/StateFail.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "screens/StateLeaderboard.h"
#include "screens/StateManager.h"
#include "screens/StateNewPack.h"
#include "screens/StateNewPackProgress.h"
#include "screens/StateOpenChest.h"
#include "screens/StatePause.h"
#include "screens/StateRating.h"
#include "screens/StateSetting.h"
#include "screens/CoinPart.h"
#include "screens/StateShop.h"
#include "screens/StateShopBooster.h"
#include "screens/StateStarMultiple.h"
#include "screens/StateTimeUp.h"

namespace pl {

StateManager& ScreensBuilder::Build(Scene& scene, const ScreensDef& def) {
    PL_ASSERT(!StateManager::Exists() && "The screens are built once per scene: ScreensBuilder::Build ran already.");

    StateHome& home = StateHome::Create(scene);
    StateGame& game = StateGame::BuildLayout(scene, 1);
    if (def.camera) game.CameraMain = def.camera;

    // Pop-ups take their order when they open (each above those already open); these are
    // only where they start.
    const int p = StateManager::kPopupSortingBase;
    // The pop-ups are added in the order of kPopupNames, so a new one needs its place in both.
    std::vector<Ref<GameState>> popups;
    popups.emplace_back(&StatePause::Create(scene));
    popups.emplace_back(&StateSetting::Create(scene));
    popups.emplace_back(&StateRating::Create(scene));
    popups.emplace_back(&StateClear::Create(scene));
    popups.emplace_back(&StateFail::Create(scene));
    StateTimeUp& timeUp = StateTimeUp::BuildLayout(scene, p);
    popups.emplace_back(&timeUp);
    popups.emplace_back(&StateStarMultiple::Create(scene));
    StateBoosterSelection& selection = StateBoosterSelection::BuildLayout(scene, p);
    popups.emplace_back(&selection);
    std::vector<Ref<CoinPart>> counters;
    // Each definition yields one more pop-up and one more coin counter, so a booster added there
    // needs no further wiring here.
    for (const BoosterShopDef& shopDef : StateShopBooster::Definitions()) {
        StateShopBooster& boosterShop = StateShopBooster::BuildLayout(scene, p, shopDef);
        popups.emplace_back(&boosterShop);
        counters.push_back(boosterShop.CoinPart);
    }
    StateShop& shop = StateShop::BuildLayout(scene, p);
    popups.emplace_back(&shop);
    // The coin counters the shop may open over; each shows the new balance when it closes.
    shop.CoinParts = std::move(counters);
    // This has to follow the assignment above, which replaces the whole list and would drop a
    // counter added earlier.
    shop.CoinParts.emplace_back(timeUp.CoinCounter);
    popups.emplace_back(&StateOpenChest::BuildLayout(scene, p));
    popups.emplace_back(&StateNewPackProgress::Create(scene));
    popups.emplace_back(&StateNewPack::Create(scene));
    // The local games service's board screen (the phone's own service would bring its own).
    popups.emplace_back(&StateLeaderboard::BuildLayout(scene, p));

    // The input shield: an invisible catcher over the whole screen, above every canvas.
    GameObject& shieldRoot = scene.CreateObject("Shield");
    shieldRoot.AddComponent<Canvas>().sortingOrder = StateManager::kShieldSortingOrder;
    GameObject& shieldObject = scene.CreateObject("TouchCatcher", &shieldRoot.transform());
    shieldObject.AddComponent<RectTransform>().Stretch();
    TouchCatcher& shield = shieldObject.AddComponent<TouchCatcher>();

    GameObject& managerObject = scene.CreateObject("StateManager");
    StateManager& manager = managerObject.AddComponent<StateManager>();
    scene.RegisterSingleton(typeid(StateManager), &manager);
    // The manager gets the same instances twice: in the lists, and as the direct references below
    // for those it addresses by type. Both must point at the objects built above.
    manager.states = {Ref<GameState>(&home), Ref<GameState>(&game)};
    manager.popups = std::move(popups);
    manager.Shield = shield;
    manager.StateHome = home;
    manager.StateGame = game;
    manager.StateTimeUp = timeUp;
    manager.StateBoosterSelection = selection;
    manager.StateShop = shop;
    // Init starts the manager on what it has been given, so anything it should know about must be
    // assigned before this call.
    manager.Init();
    return manager;
}

}  // namespace pl
