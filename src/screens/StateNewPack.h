#pragma once
// The "NewPack" pop-up: the eight objects of the pack just unlocked turn slowly on their
// stands in a 3D preview. OK leads to "Clear" without its pack area, since this pop-up has
// just shown the pack.
#include <vector>

#include "platform/MathTypes.h"
#include "platform/Ref.h"
#include "screens/GameState.h"

namespace pl {

class Button;
class GameObject;
class Prefab;
class RectTransform;
class Scene;

class StateNewPack : public GameState {
public:
    static constexpr int kPackSize = 8;
    // Degrees per second of game time about the vertical axis.
    static constexpr float kTurnSpeed = 50;

    std::vector<Ref<GameObject>> NewObjectsParent;  // the stands, one object each
    Ref<GameObject> CameraPreview;
    Ref<Button> ButtonOK;
    // The stands' rotation in degrees; kept across openings so the turn goes on smoothly.
    Vec3 angle{0, 0, 0};
    std::vector<const Prefab*> PreviewObjects;
    std::vector<Ref<GameObject>> ShowingObjects;

    static StateNewPack& Create(Scene& scene);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void GoBack() override { GameState::GoBack(); }
    void OnKeyBack() override { GameState::OnKeyBack(); }

    void OnOKClicked();

protected:
    void Update() override;

private:
    // The window in the panel that the preview shows through; the preview camera draws into
    // its rectangle every frame, so it grows, shrinks and slides with the pop-up.
    Ref<RectTransform> previewWindow_;
    void FitPreviewToWindow();
};

}  // namespace pl
