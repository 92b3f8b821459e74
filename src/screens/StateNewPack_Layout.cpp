// The "NewPack" panel: a title, a clear window in the middle of the panel through which the
// preview shows, and OK. The preview is a camera with eight stands in two rows of four in
// front of it, parked far from the ball so the two never meet.
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiText.h"
#include "screens/StateNewPack.h"
#include "presentation/LightEffect.h"
#include "presentation/UiFactory.h"

namespace pl {

namespace {
const Vec3 kPreviewOrigin{0, 100, 0};
// With the camera's 32 degrees, both rows of four fit the window across at this distance.
constexpr float kPreviewDistance = 7;
}  // namespace

StateNewPack& StateNewPack::Create(Scene& scene) {
    using F = UiFactory;
    PopupFrame parts = F::Popup(scene, PopupDef::EndOfLevel("NewPack", "NEW PACK!", {940, 1240}));
    GameObject& panel = parts.panel->gameObject();
    auto& state = parts.root->AddComponent<StateNewPack>();
    state.Attach(parts);

    F::Label(panel, "Message", UiRect::Centre({0, 420}, {820, 90}),
             {.text = "These objects join your levels!",
              .fontSize = 50,
              .color = Color{0.30f, 0.24f, 0.38f, 1},
              .bold = false,
              .outline = false});
    // The window: a soft frame around the preview area, left see-through inside.
    Image& window = F::Picture(panel, "PreviewFrame", UiRect::Centre({0, 0}, {820, 700}),
                               {.sprite = "panel_dark", .color = Color{1, 1, 1, 0.25f}, .sliced = true});
    state.previewWindow_ = window.gameObject().GetComponent<RectTransform>();
    // Glints: white on the ribbon's ends, gold at the window's corners (white would vanish
    // in the pale panel).
    GameObject& ribbon = parts.ribbon->gameObject();
    LightEffect::Add(ribbon, "Sparkle0", {.position = {-320, 30}, .size = 150, .randomRange = 25});
    LightEffect::Add(ribbon, "Sparkle1", {.position = {330, -25}, .size = 120, .randomRange = 25});
    const Color gold = UiPalette::Gold();
    LightEffect::Add(panel, "Sparkle2", {.position = {-385, 330}, .size = 130, .color = gold, .randomRange = 25});
    LightEffect::Add(panel, "Sparkle3", {.position = {385, -330}, .size = 130, .color = gold, .randomRange = 25});
    GameObject& cameraGo = scene.CreateObject("CameraPreview", &parts.root->transform());
    cameraGo.transform().SetPosition(kPreviewOrigin + Vec3{0, 0, -kPreviewDistance});
    Camera& camera = cameraGo.AddComponent<Camera>();
    camera.fieldOfView = 32;
    camera.overUi = true;
    for (int j = 0; j < kPackSize; ++j) {
        GameObject& stand = scene.CreateObject("Stand" + std::to_string(j), &cameraGo.transform());
        const float x = -1.65f + 1.1f * float(j % 4);
        const float y = j < 4 ? 0.8f : -0.8f;
        stand.transform().SetLocalPosition({x, y, kPreviewDistance});
        state.NewObjectsParent.push_back(stand);
    }
    cameraGo.SetActive(false);
    state.CameraPreview = cameraGo;

    state.ButtonOK = F::MakeButton(panel, "ButtonOK", UiRect::Centre({0, -500}, {480, 170}),
                                   {.icon = "icon_check", .caption = "OK", .layout = ButtonLayout::ScaledShadowed});
    state.ButtonOK->onClick.Subscribe(state, [&state] { state.OnOKClicked(); });
    return state;
}

}  // namespace pl
