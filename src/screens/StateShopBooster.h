#pragma once
// The four booster shops, one class driven by a table of their definitions: a lot of three
// boosters for a coin price, bought with the balance shown on the pop-up. Not enough coins
// opens the coin shop on top; a purchase counts the balance down with the input shield on
// and then runs the shop's close action: back to the level for the in-level boosters (Hint,
// Freeze), back to booster selection for the pre-level ones (Magnet, Extra Time).
#include <array>
#include <string>

#include "platform/Ref.h"
#include "platform/TweenId.h"
#include "screens/GameState.h"

namespace pl {

class Button;
class CoinPart;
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
    // Where closing the shop goes, also after a purchase.
    enum class CloseTo { Level, BoosterSelection } closeTo = CloseTo::Level;
};

class StateShopBooster : public GameState {
public:
    // The coin counter of the pop-up: its balance and the count-down of a purchase.
    Ref<pl::CoinPart> CoinPart;
    Ref<Button> ButtonBuy;
    BoosterShopDef def;

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;

    // "StateShopHint", "StateShopFreeze", "StateShopMagnet", "StateShopTime".
    static const std::array<BoosterShopDef, 4>& Definitions();

    // Lays the shop of `def` out under a new root named after it, and wires its buttons.
    static StateShopBooster& BuildLayout(Scene& scene, int sortingOrder, const BoosterShopDef& def);

    void OnBuyClicked();
    void OnCloseClicked();

    void UpdateCoinText();
};

}  // namespace pl
