#pragma once
// The "NewPackProgress" pop-up: the pack bar grows open and fills to 100 % for the win
// that completes a pack. The unlock itself is written to the profile as the pop-up opens,
// so closing the app during it keeps the pack. After 2.2 s it hands over to "NewPack".
#include "platform/Ref.h"
#include "screens/GameState.h"

namespace pl {

class CanvasGroup;
class Image;
class RectTransform;
class Scene;
class UiText;

class StateNewPackProgress : public GameState {
public:
    static constexpr float kFrameHeight = 150;

    // The bar's frame, stretched across its holder: it grows open by its height.
    Ref<RectTransform> ProgressParent;
    Ref<CanvasGroup> ProgressCvg;
    Ref<Image> ProgressImage;
    Ref<UiText> ProgressText;

    static StateNewPackProgress& Create(Scene& scene);

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void GoBack() override { GameState::GoBack(); }
    void OnKeyBack() override { GameState::OnKeyBack(); }
};

}  // namespace pl
