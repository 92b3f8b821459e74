/*
 * Exercises the pop-up where boosters are chosen before a level, and the shops that refill them.
 * Each fixture test writes level, stocks, coins and switches into the preference store, opens a
 * pop-up through the state manager, presses a button, then reads the store, the open pop-ups and
 * the level controller. The store has to be written before the pop-up opens, as opening is what
 * reads the locks and switches. Levels are stored from 0, so stored level 14 is shown as LEVEL 15.
 */
#include "screens/StateBoosterSelection.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Button.h"
#include "platform/UiText.h"
#include "screens/ScreensFixture.h"
#include "screens/CoinPart.h"
#include "screens/StateShopBooster.h"

using namespace pl;
using namespace pl::test;

namespace {

class StateBoosterSelectionTest : public ScreensFixture {
protected:
    StateBoosterSelection& Selection() { return *Manager().StateBoosterSelection; }
    // Hides the fixture's Shown that takes a screen name; a test in this class that wants it has
    // to write ScreensFixture::Shown. An unset reference counts as not shown.
    bool Shown(const Ref<GameObject>& o) { return o && o->ActiveSelf(); }
};

}  // namespace

TEST(StateBoosterSelectionFlags, ReadFalseUntilSetAndLiveInTheScenesProfile) {
    // The store is declared before both scenes so it outlives them. The inner block destroys the
    // first scene before the second is built on the same store, which separates what is saved from
    // what belongs to a scene.
    MemoryPreferenceStore store;
    {
        Scene scene(SceneDef{.store = &store});
        EXPECT_FALSE(StateBoosterSelection::IsMagnetActive());
        EXPECT_FALSE(StateBoosterSelection::IsTimeActive());
        EXPECT_FALSE(StateBoosterSelection::IsFromHome());
        StateBoosterSelection::SetMagnetActive(true);
        StateBoosterSelection::SetIsFromHome(true);
        EXPECT_TRUE(StateBoosterSelection::IsMagnetActive());
        EXPECT_FALSE(StateBoosterSelection::IsTimeActive());
    }
    // The choice is the player's (kept in the profile); the home flag is the scene's.
    Scene scene(SceneDef{.store = &store});
    EXPECT_TRUE(StateBoosterSelection::IsMagnetActive());
    EXPECT_FALSE(StateBoosterSelection::IsFromHome());
    // A stored 2 reads as off, so the getter must not become a plain non-zero check.
    store.SetInt("magnetActive", 2);
    EXPECT_FALSE(StateBoosterSelection::IsMagnetActive());
}

TEST_F(StateBoosterSelectionTest, BoostersUnlockAtTheirLevels) {
    struct Case {
        int level;
        bool magnetLocked, timeLocked;
    };
    // Each unlock is tested on both sides of its edge: 13 and 14 for the Magnet, 18 and 19 for the
    // time booster.
    for (const Case c : {Case{13, true, true}, Case{14, false, true}, Case{18, false, true}, Case{19, false, false}}) {
        SCOPED_TRACE(c.level);
        store.SetInt("level", c.level);
        // Both switches are turned on again every round, because opening at a locked level clears
        // them and the next round would otherwise start from off.
        store.SetInt("magnetActive", 1);
        store.SetInt("timeActive", 1);
        Open("StateBoosterSelect");
        EXPECT_EQ(Shown(Selection().MagnetLockedPart), c.magnetLocked);
        EXPECT_EQ(Shown(Selection().MagnetUnlockedPart), !c.magnetLocked);
        EXPECT_EQ(Shown(Selection().TimeLockedPart), c.timeLocked);
        EXPECT_EQ(Selection().ButtonMagnet->interactable, !c.magnetLocked);
        // A locked booster is switched off.
        EXPECT_EQ(StateBoosterSelection::IsMagnetActive(), !c.magnetLocked);
        EXPECT_EQ(StateBoosterSelection::IsTimeActive(), !c.timeLocked);
        EXPECT_EQ(Selection().LevelText->text, "LEVEL " + std::to_string(c.level + 1));
        Manager().ExitPopUp();
        Seconds(0.5f);
    }
}

TEST_F(StateBoosterSelectionTest, PlaySpendsTheBoostersThatAreOnAndKeepsTheChoice) {
    store.SetInt("level", 20);
    store.SetInt("magnet", 1);
    // The time booster has stock but its switch is not set, so Play must leave its 2 untouched
    // while the Magnet goes from 1 to 0.
    store.SetInt("timeBooster", 2);
    store.SetInt("magnetActive", 1);
    AddMagnet();
    Open("StateBoosterSelect");
    EXPECT_TRUE(Shown(Selection().MagnetActivePart));
    EXPECT_FALSE(Shown(Selection().TimeActivePart));
    // Play refuses taps just after opening; this extra wait outlasts that whatever the pop-up's
    // own durationIn is.
    Seconds(0.3f);
    // Opening the pop-up must not start a level, otherwise the check after the tap would prove
    // nothing about Play.
    ASSERT_FALSE(Level().IsStarted());
    Tap("StateBoosterSelect/ButtonPlay");
    EXPECT_EQ(store.GetInt("magnet", -1), 0);
    EXPECT_EQ(store.GetInt("timeBooster", -1), 2);
    // Play leaves the switch on although the stock is now 0. It is the next opening that finds the
    // empty stock and clears it, as the end of this test shows.
    EXPECT_EQ(store.GetInt("magnetActive", -1), 1);
    EXPECT_TRUE(Level().IsStarted());
    EXPECT_EQ(Level().CurrentLevel(), 20);
    EXPECT_TRUE(Level().LevelBoosters().magnet) << "the level gets the Magnet it paid for";
    EXPECT_FALSE(Level().LevelBoosters().extraTime);
    Seconds(0.5f);
    EXPECT_EQ(Manager().CurrentStateName(), "Game");
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_EQ(Game().TextLevel->text, "LEVEL 21");

    // Next time there is none left: out of stock, and switched off.
    Open("StateBoosterSelect");
    EXPECT_TRUE(Shown(Selection().MagnetOutOfStockPart));
    EXPECT_FALSE(Shown(Selection().MagnetActivePart));
    EXPECT_EQ(store.GetInt("magnetActive", -1), 0);
}

TEST_F(StateBoosterSelectionTest, PlayIgnoresTapsInTheFirstFifthOfASecond) {
    store.SetInt("level", 5);
    // LoadPopup is called directly because Open would also let durationIn pass, and the blocked
    // period could be over before the first check.
    Manager().LoadPopup("StateBoosterSelect");
    EXPECT_FALSE(Selection().ButtonPlay->interactable);
    Seconds(0.25f);
    EXPECT_TRUE(Selection().ButtonPlay->interactable);
}

TEST_F(StateBoosterSelectionTest, TheCloseButtonShowsOnlyWhenOpenedFromHome) {
    store.SetInt("level", 5);
    StateBoosterSelection::SetIsFromHome(true);
    Open("StateBoosterSelect");
    EXPECT_TRUE(Shown(Selection().ButtonClose));
    // Opening consumes the flag, so the second opening below, which does not set it again, has no
    // close button.
    EXPECT_FALSE(StateBoosterSelection::IsFromHome());
    Manager().ExitPopUp();
    Seconds(0.5f);
    Open("StateBoosterSelect");
    EXPECT_FALSE(Shown(Selection().ButtonClose));
}

TEST_F(StateBoosterSelectionTest, ABoosterWithNoneLeftOpensItsShopAndBuyingReturnsHere) {
    store.SetInt("level", 20);
    store.SetInt("magnet", 0);
    store.SetInt("diamond", 200);
    Open("StateBoosterSelect");
    Tap("StateBoosterSelect/ButtonMagnet");
    Seconds(0.5f);
    // The shop takes the place of the selection instead of lying over it, so it is the single
    // entry in the list.
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"StateShopMagnet"});
    Tap("StateShopMagnet/ButtonBuy");
    EXPECT_EQ(store.GetInt("magnet", -1), 3);
    // The lot costs 190, leaving 10 of the 200 coins.
    EXPECT_EQ(store.GetInt("diamond", -1), 10);
    Seconds(0.9f);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"StateBoosterSelect"});
    // Bought, not switched on.
    EXPECT_TRUE(Shown(Selection().MagnetDisactivePart));
    EXPECT_EQ(Selection().MagnetQuantity->text, "3");
}

TEST_F(StateBoosterSelectionTest, BoosterShopsSellALotOfThreeOrSendToTheCoinShop) {
    struct Case {
        const char* shop;
        const char* stock;
        int price;
        int balance;
        bool buys;
    };
    const Case cases[] = {
        {"StateShopHint", "hint", 90, 89, false},         {"StateShopHint", "hint", 90, 90, true},
        {"StateShopFreeze", "freeze", 90, 500, true},     {"StateShopMagnet", "magnet", 190, 189, false},
        {"StateShopTime", "timeBooster", 290, 290, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shop) + " with " + std::to_string(c.balance));
        // A refused purchase leaves two pop-ups open, so each round has to start by clearing them.
        Manager().ExitPopUpAll();
        Seconds(0.5f);
        store.SetInt("diamond", c.balance);
        store.SetInt(c.stock, 1);
        Open(c.shop);
        // The cast is unchecked: every shop named in the table must be a StateShopBooster.
        Click(*static_cast<StateShopBooster&>(Screen(c.shop)).ButtonBuy);
        // Stock starts at 1, so a lot of three gives 4. A balance equal to the price is enough: 90
        // coins buy at 90, 89 do not, and a refusal changes neither stock nor coins.
        EXPECT_EQ(store.GetInt(c.stock, -1), c.buys ? 4 : 1);
        EXPECT_EQ(store.GetInt("diamond", -1), c.buys ? c.balance - c.price : c.balance);
        Seconds(1.0f);
        const std::vector<std::string> open = OpenPopups();
        if (c.buys) {
            // Bought: the shop has closed itself.
            EXPECT_EQ(std::count(open.begin(), open.end(), c.shop), 0);
        } else {
            // Not enough coins: the coin shop on top, this shop left open below.
            EXPECT_EQ(open, (std::vector<std::string>{c.shop, "Shop"}));
        }
    }
}

TEST_F(StateBoosterSelectionTest, TheHintShopClosesAfterTheCountDownAndResumesTheLevel) {
    SwitchTo("Game");
    store.SetInt("level", 6);
    store.SetInt("diamond", 100);
    store.SetInt("hint", 0);
    Open("StateShopHint");
    // The shop is opened through the manager, not by the Hint button, so the pause that the button
    // would bring is made by hand.
    Level().OnPause();
    Click(*static_cast<StateShopBooster&>(Screen("StateShopHint")).ButtonBuy);
    EXPECT_TRUE(Manager().IsShieldOn());
    Seconds(0.2f);
    // At 0.2 s the coin label is still running from 100 down to 10, so it must lie strictly
    // between them. The shop is still open at 0.35 s, the new stock shows at 0.45 s, touch is back
    // by 0.75 s and the pop-up is gone by 1.25 s.
    const int shown = std::stoi(static_cast<StateShopBooster&>(Screen("StateShopHint")).CoinPart->CoinValue->text);
    EXPECT_LT(shown, 100);
    EXPECT_GT(shown, 10);
    Seconds(0.15f);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"StateShopHint"});
    Seconds(0.1f);
    EXPECT_EQ(Game().HintQuanlity->text, "3");
    // The level takes touches again its resume delay after the shop closed.
    EXPECT_TRUE(Level().IsTouchDisabled());
    Seconds(0.3f);
    EXPECT_FALSE(Level().IsTouchDisabled());
    Seconds(0.5f);
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_FALSE(Manager().IsShieldOn());
}
