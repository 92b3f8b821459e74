// Every button of every screen and pop-up, pressed through the real pointer routing on the
// whole play scene: each press gives exactly one press sound ("Button2", or "ui_decline"
// for a button that is not interactable) and, when interactable, one light haptic tick,
// and a button with a press effect sinks while held. The finger then slides off before it
// lifts, so nothing is clicked and the walk goes on from the same screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/PlaySceneBuilder.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiSystem.h"
#include "presentation/GButton.h"
#include "presentation/GButtonRealShadowHelper.h"
#include "screens/GameState.h"
#include "screens/ScreensBuilder.h"
#include "screens/StateManager.h"
#include "support/PlaySceneTest.h"

using namespace pl;

namespace {

class EveryButton : public test::PlaySceneTest {
protected:
    EveryButton() : PlaySceneTest(3) {}

    int PressSounds() const {
        int n = 0;
        for (const PlayedSound& p : audio.Played()) n += p.name == "Button2" || p.name == "ui_decline";
        return n;
    }
    std::string LastPressSound() const {
        for (auto it = audio.Played().rbegin(); it != audio.Played().rend(); ++it) {
            if (it->name == "Button2" || it->name == "ui_decline") return it->name;
        }
        return "";
    }

    // Presses every button showing under `root`; returns how many were pressed.
    int PressAll(GameObject& root) {
        std::vector<Button*> buttons;
        scene->FindComponents(buttons);
        int pressed = 0;
        for (Button* b : buttons) {
            GameObject& go = b->gameObject();
            if (!go.ActiveInHierarchy() || !go.transform().IsChildOf(root.transform())) continue;
            const std::string path = Driver::PathOf(go);
            SCOPED_TRACE(path);
            const RectTransform* rect = go.GetComponent<RectTransform>();
            if (!rect) {
                ADD_FAILURE() << "no rect";
                continue;
            }
            // The centre, or for a full-screen button under a card, a point near its edge.
            const auto reaches = [&](Vec2 p) {
                GameObject* hit = scene->Ui().Raycast(p);
                return hit && (&hit->transform() == &go.transform() || hit->transform().IsChildOf(go.transform()));
            };
            const auto area = rect->ScreenRect();
            const Vec2 centre = area.Center();
            Vec2 at = centre;
            for (Vec2 p : {centre, Vec2{centre.x, area.y + area.height * 0.05f}, Vec2{centre.x, area.y + area.height * 0.95f}}) {
                if (reaches(p)) {
                    at = p;
                    break;
                }
            }
            if (!reaches(at)) {
                GameObject* hit = scene->Ui().Raycast(centre);
                ADD_FAILURE() << "covered by " << (hit ? Driver::PathOf(*hit) : std::string("nothing"));
                continue;
            }

            const bool interactable = b->IsInteractable();
            GButton* press = go.GetComponent<GButton>();
            RectTransform* face = press ? press->graphic.Get() : nullptr;
            const Vec2 rest = face ? face->anchoredPosition : Vec2{0, 0};
            // A raised button's separate drop shadow goes while it is held.
            GButtonRealShadowHelper* shadowSwitch = go.GetComponent<GButtonRealShadowHelper>();
            Graphic* shadow = shadowSwitch ? shadowSwitch->shadow.Get() : nullptr;
            const int sounds = PressSounds();
            const size_t pulses = haptics.Pulses().size();

            scene->GetInput().FeedPointer(PointerPhase::Down, at);
            Frames(1);
            EXPECT_EQ(PressSounds(), sounds + 1) << "one press sound";
            EXPECT_EQ(LastPressSound(), interactable ? "Button2" : "ui_decline");
            EXPECT_EQ(haptics.Pulses().size(), pulses + (interactable ? 1 : 0)) << "one light tick when it acts";
            if (interactable) {
                EXPECT_NE(face, nullptr) << "no press effect";
                if (face) {
                    EXPECT_LT(face->anchoredPosition.y, rest.y - 3) << "sinks while held";
                }
                if (shadow) {
                    EXPECT_FALSE(shadow->Enabled()) << "its shadow goes while held";
                }
            }
            // Slide off, then lift: no click.
            scene->GetInput().FeedPointer(PointerPhase::Move, Vec2{-500, -500});
            Frames(1);
            scene->GetInput().FeedPointer(PointerPhase::Up, Vec2{-500, -500});
            Frames(1);
            if (interactable && face) {
                EXPECT_EQ(face->anchoredPosition.y, rest.y) << "back up on release";
            }
            if (shadow) {
                EXPECT_TRUE(shadow->Enabled()) << "its shadow back on release";
            }
            ++pressed;
        }
        return pressed;
    }
};

}  // namespace

TEST_F(EveryButton, EachPressGivesOneSoundOnEveryScreen) {
    // A player past the tutorial with every booster unlocked, so the game screen shows them.
    store.SetInt("level", 12);
    store.SetInt("firstSplash", 1);
    Build({}, PlaySceneDef{.loadingScene = true});
    Frames(2);

    struct Screen {
        std::string name;
        enum { Startup, State, Popup } kind;
    };
    std::vector<Screen> table = {{"Loading", Screen::Startup}, {"TrackingPrompt", Screen::Startup},
                                 {"Home", Screen::State},      {"Game", Screen::State}};
    for (const char* popup : ScreensBuilder::kPopupNames) table.push_back({popup, Screen::Popup});

    StateManager& screens = StateManager::I();
    int total = 0;
    for (const Screen& s : table) {
        SCOPED_TRACE(s.name);
        if (s.name == "TrackingPrompt") {
            // Past the loading scene: accept the first-start panel and let it open the game.
            Tap("Loading/FirstSplash/ButtonAccept");
            Seconds(4.2f);
        }
        if (s.name == "Home") scene->FindPath("TrackingPrompt")->SetActive(false);
        if (s.kind == Screen::State) {
            if (s.name == "Game") {
                PlaySceneBuilder::StartLevel(*scene, 12);
            } else {
                screens.LoadState(s.name);
            }
        } else if (s.kind == Screen::Popup) {
            screens.ExitPopUpAll();
            Seconds(1);
            screens.LoadPopup(s.name);
        }
        Seconds(3);
        GameObject* root = scene->FindRoot(s.name);
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(root->ActiveInHierarchy()) << "did not open";
        const int pressed = PressAll(*root);
        std::vector<Button*> all;
        scene->FindComponents(all);
        const bool hasButtons = std::any_of(all.begin(), all.end(), [root](Button* b) {
            return b->gameObject().transform().IsChildOf(root->transform());
        });
        // A pop-up that leads on by itself (the pack progress) has no button at all.
        if (hasButtons) {
            EXPECT_GT(pressed, 0) << "its buttons were not showing";
        }
        total += pressed;
    }
    EXPECT_GE(total, 40) << "the walk reached the buttons of every screen";
}
