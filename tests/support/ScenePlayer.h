#pragma once
// What a player does to a running scene, for every fixture that drives one: lets frames
// pass, looks at elements by path and presses them with a finger at their centre, through
// the pointer routing. A button that is covered, hidden or not interactable does not fire
// for such a press, so a test that presses one fails as the player would.
//
// A fixture derives from it and says where its scene is; the scene is asked for on every
// call, so a fixture that builds a new scene mid-test goes on pressing the new one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiSystem.h"
#include "platform/UiText.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "screens/GameState.h"
#include "screens/StateManager.h"

namespace pl::test {

class ScenePlayer {
public:
    ScenePlayer(std::function<Scene&()> scene, float dt) : scene_(std::move(scene)), dt_(dt) {}

    void Frames(int n) const {
        for (int i = 0; i < n; ++i) scene_().Tick(dt_);
    }
    void Seconds(float s) const { Frames(int(s / dt_ + 0.5f)); }

    GameObject* Find(std::string_view path) const { return scene_().FindPath(path); }
    GameObject& At(std::string_view path) const {
        GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << "no object at " << path;
        return *go;
    }
    bool Active(std::string_view path) const {
        GameObject* go = Find(path);
        return go && go->ActiveInHierarchy();
    }
    Button& ButtonAt(std::string_view path) const { return *At(path).GetComponent<Button>(); }
    std::string Text(std::string_view path) const {
        GameObject* go = Find(path);
        const UiText* text = go ? go->GetComponent<UiText>() : nullptr;
        return text ? text->text : "<none>";
    }

    // The centre of an element on the screen, in pixels.
    Vec2 CentreOf(const GameObject& go) const {
        const RectTransform* rect = go.GetComponent<RectTransform>();
        EXPECT_NE(rect, nullptr) << go.Name() << " is not on the screen";
        return rect ? rect->ScreenRect().Center() : Vec2{0, 0};
    }
    // Off the screen for a path that names nothing, so a press there reaches nothing.
    Vec2 CentreOf(std::string_view path) const {
        const GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << "no object at " << path;
        return go ? CentreOf(*go) : Vec2{-1000, -1000};
    }
    // What a finger on the element's centre would touch first.
    GameObject* HitAt(std::string_view path) const { return scene_().Ui().Raycast(CentreOf(path)); }

    // A finger down on the element (one frame), and up again (one frame).
    void PressDown(const GameObject& go) const { Finger(PointerPhase::Down, CentreOf(go)); }
    void Release(const GameObject& go) const { Finger(PointerPhase::Up, CentreOf(go)); }
    void PressDown(std::string_view path) const { Finger(PointerPhase::Down, CentreOf(path)); }
    void Release(std::string_view path) const { Finger(PointerPhase::Up, CentreOf(path)); }
    void Tap(const GameObject& go) const {
        PressDown(go);
        Release(go);
    }
    void Tap(std::string_view path) const {
        PressDown(path);
        Release(path);
    }
    void Click(const Button& b) const { Tap(b.gameObject()); }
    void PressBack() const {
        scene_().GetInput().FeedBackKey();
        Frames(1);
    }

    // The pop-ups showing, bottom first.
    std::vector<std::string> OpenPopups() const {
        std::vector<std::string> names;
        for (GameState* p : StateManager::I().ShowingPopups()) {
            if (p) names.push_back(p->Name());
        }
        return names;
    }
    std::string Top() const {
        const std::vector<std::string> open = OpenPopups();
        return open.empty() ? std::string() : open.back();
    }
    bool PopupOpen(std::string_view name) const {
        for (const std::string& p : OpenPopups()) {
            if (p == name) return true;
        }
        return false;
    }

    // Names of the sounds a device was asked to play, in order.
    static std::vector<std::string> Played(const HeadlessAudioDevice& audio) {
        std::vector<std::string> names;
        for (const PlayedSound& p : audio.Played()) names.push_back(p.name);
        return names;
    }
    static bool WasPlayed(const HeadlessAudioDevice& audio, std::string_view name) {
        for (const PlayedSound& p : audio.Played()) {
            if (p.name == name) return true;
        }
        return false;
    }

private:
    void Finger(PointerPhase phase, Vec2 at) const {
        scene_().GetInput().FeedPointer(phase, at);
        Frames(1);
    }

    std::function<Scene&()> scene_;
    float dt_;
};

}  // namespace pl::test
