#pragma once
// What the four booster shops share: a lot of three boosters for a coin price, bought with
// the balance shown on the pop-up. Not enough coins opens the coin shop on top; a purchase
// counts the balance down with the input shield on and then runs the shop's close action,
// which each shop defines (back to the level, or back to booster selection).
#include <functional>
#include <string>

#include "platform/Ref.h"
#include "platform/TweenId.h"
#include "screens/GameState.h"

namespace pl {

class Button;
class GameObject;
class Scene;
class UiText;

struct BoosterShopDef {
    std::string name;         // the pop-up's name
    std::string title;        // "HINT"
    std::string icon;         // "icon_hint"
    std::string description;  // one line about what the booster does
    int price = 90;
    int lot = 3;
    std::string stockKey;  // profile key of the stock: "hint", "freeze", "magnet", "timeBooster"
    std::string event;     // analytics event of a purchase: "buyHint" ...
};

class StateShopBooster : public GameState {
public:
    // The coin balance shown on the pop-up.
    Ref<UiText> CoinPart;
    Ref<Button> ButtonBuy;
    BoosterShopDef def;

    // Shown balance runs to the new one over this long after a purchase, then the shop
    // closes this much later.
    static constexpr float kCountSeconds = 0.3f;
    static constexpr float kCloseDelay = 0.1f;

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;

    void OnBuyClicked();
    virtual void OnCloseClicked() = 0;

    void UpdateCoinText();

protected:
    // Lays the shop out under a new root, lets `attach` add the concrete shop to it, and
    // wires the buttons to that shop.
    static void Build(Scene& scene, int sortingOrder, const BoosterShopDef& def,
                      const std::function<StateShopBooster&(GameObject& root)>& attach);
};

}  // namespace pl
