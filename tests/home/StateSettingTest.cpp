/*
 * Checks the settings pop-up: where its panel is placed, the feedback mail it composes, how it
 * closes, and its two switches. The tests that press buttons start the screens and open the pop-up
 * by name first, then read the result from the profile, the icons or the recorded links.
 */
#include "screens/StateSetting.h"

#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "profile/GameData.h"
#include "services/AnonymousAuth.h"
#include "services/LocalAnonymousSignIn.h"
#include "home/ScreenFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

class StateSettingTest : public ScreenFixture {};

}  // namespace

TEST_F(StateSettingTest, PanelTakesItsNotFullPlacementAtCreation) {
    // The pop-up is never opened here, so the placement must already be there after Start.
    Start();
    EXPECT_EQ(setting->Background->sizeDelta, setting->NotFullSize);
    EXPECT_EQ(setting->Background->anchoredPosition, setting->NotFullPos);
    EXPECT_EQ(scene->FindPath("Setting/Background")->GetComponent<RectTransform>(), setting->Background.Get());
}

TEST_F(StateSettingTest, FeedbackMailCarriesTheDeviceAndLevel) {
    AppEnvironmentDef def;
    def.supportEmail = "help@example.com";
    // The plus sign is there to test the escaping: it must arrive as %2B, since some readers take
    // a bare plus in a link for a space.
    def.deviceModel = "Pixel+Fold";
    // The mail shows one more than the stored level, so 9 here appears as 10 at the end of the
    // expected body.
    GameData::ForceUpdateLevel(9);
    Start();
    AppEnvironment::I().Configure(def);
    // A fixed id generator makes the user id in the mail predictable.
    scene->CreateObject("AnonymousAuth")
        .AddComponent<AnonymousAuth>(AnonymousAuthDef{.signIn = std::make_shared<LocalAnonymousSignIn>(
                                          LocalAnonymousSignInDef{.store = store.get(), .newId = [] { return std::string("player-7"); }})});
    Open("Setting");
    Click(ButtonAt("Setting/ButtonMailUs"));
    ASSERT_EQ(links.Opened().size(), 1u);
    EXPECT_EQ(links.Opened()[0],
              "mailto:help@example.com?subject=Pebble%20Loft%20-%20Feedback&body="
              "%0A%0A%0A%0A%0AApp%20name%3A%20Pebble%20Loft%0AVersion%3A%200.1%0ALanguage%3A%20English"
              "%0AModel%3A%20Pixel%2BFold%0ASystem%20version%3A%20Linux%0AUser%20ID%3A%20player-7"
              "%0AAds%20Status%3A%20Disable%0ACurrent%20Level%3A%2010");
}

TEST_F(StateSettingTest, BackKeyDoesNothingAndCloseCloses) {
    Start();
    Open("Setting");
    PressBack();
    // The back key gets the same 0.5 s as the close button below, so a delayed closing would be
    // noticed too.
    scene->AdvanceSeconds(0.5f);
    EXPECT_TRUE(PopupOpen("Setting"));
    EXPECT_EQ(Manager().CurrentStateName(), "Home");
    Click(ButtonAt("Setting/ButtonClose"));
    scene->AdvanceSeconds(0.5f);
    EXPECT_FALSE(PopupOpen("Setting"));
    // Closing must switch the canvas off as well as end the pop-up's open state.
    EXPECT_FALSE(setting->GetCanvas()->Enabled());
}

TEST_F(StateSettingTest, SwitchesToggleTheProfileBothWays) {
    Start();
    Open("Setting");
    Click(ButtonAt("Setting/Sound"));
    EXPECT_FALSE(GameData::GetIsSound());
    EXPECT_EQ(setting->Sound->sprite, "icon_sound_off");
    Click(ButtonAt("Setting/Sound"));
    EXPECT_TRUE(GameData::GetIsSound());
    EXPECT_EQ(setting->Sound->sprite, "icon_sound_on");
    Click(ButtonAt("Setting/Vibrate"));
    EXPECT_FALSE(GameData::GetIsVibrate());
    EXPECT_EQ(setting->Vibrate->sprite, "icon_vibrate_off");
    // Sound was switched back on before vibration went off, so its icon must be unaffected by the
    // other switch.
    EXPECT_EQ(setting->Sound->sprite, "icon_sound_on");
}
