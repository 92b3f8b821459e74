// The "Clear" panel: rays and a big star behind the title, the pack progress area (a bar
// with its percentage and a chest, or a notice once every pack is open), the chest notice
// that replaces Next, and the Next and Home buttons.
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiText.h"
#include "screens/EndLevelLayout.h"
#include "screens/StateClear.h"

namespace pl {

namespace {
const Color kInk{0.30f, 0.24f, 0.38f, 1};
const Color kGold{1, 0.82f, 0.25f, 1};
}  // namespace

StateClear& StateClear::Create(Scene& scene) {
    using L = EndLevelLayout;
    L::PopupParts parts = L::MakePopup(scene, {.name = "Clear", .panelSize = {900, 1180}, .title = "LEVEL CLEAR!"});
    GameObject& panel = parts.panel->gameObject();

    L::Picture(panel, "Rays", "rays", {0, 300}, {760, 760}, Color{1, 0.9f, 0.5f, 0.7f});
    L::Picture(panel, "Glow", "glow", {0, 300}, {520, 520}, Color{1, 0.95f, 0.6f, 0.9f});
    L::Picture(panel, "StarLeft", "icon_star", {-210, 250}, {170, 170}, kGold);
    L::Picture(panel, "StarRight", "icon_star", {210, 250}, {170, 170}, kGold);
    L::Picture(panel, "StarMiddle", "icon_star", {0, 300}, {260, 260}, kGold);
    L::Label(panel, "Praise", "Well done!", {0, 110}, {760, 100}, 64, kInk).bold = true;

    auto& state = parts.root->AddComponent<StateClear>();
    L::Attach(state, parts);

    // Pack progress area.
    GameObject& packPart = L::Rect(panel, "NewPackPart", {0, -120}, {800, 300});
    L::Picture(packPart, "Frame", "panel_dark", {0, 0}, {800, 300}, Color{1, 1, 1, 0.9f}).type = Image::Type::Sliced;
    GameObject& hasPack = L::Rect(packPart, "HasPackToUnlockPart", {0, 0}, {800, 300});
    L::Label(hasPack, "Caption", "NEW OBJECTS", {-40, 80}, {560, 70}, 46).bold = true;
    state.ProgressImage = L::ProgressBar(hasPack, "ProgressImage", {-60, -30}, {560, 70});
    state.ProgressText = L::Label(hasPack, "ProgressText", "%0", {-60, -30}, {300, 60}, 44);
    state.ProgressText->bold = true;
    state.ProgressText->outline = true;
    L::Picture(hasPack, "Chest", "icon_chest_star_closed", {300, -10}, {190, 190});
    GameObject& noPack = L::Rect(packPart, "NoPackToUnlockPart", {0, 0}, {800, 300});
    L::Picture(noPack, "Check", "icon_check", {-290, 0}, {140, 140});
    L::Label(noPack, "Caption", "You own every object pack!", {70, 0}, {560, 160}, 46);
    state.NewPackPart = packPart;
    state.HasPackToUnlockPart = hasPack;
    state.NoPackToUnlockPart = noPack;

    // A chest waits on the home screen: the notice takes Next's place.
    GameObject& ready = L::Rect(panel, "RewardReady", {0, -370}, {760, 170});
    L::Picture(ready, "Glow", "glow", {-250, 0}, {260, 260}, Color{1, 0.9f, 0.4f, 0.8f});
    L::Picture(ready, "Chest", "icon_chest_level_open", {-250, 0}, {170, 170});
    L::Label(ready, "Caption", "A chest is ready!\nOpen it at home", {90, 0}, {520, 160}, 44, kInk).bold = true;
    state.RewardReady = ready;

    state.ButtonNext = L::MakeButton(panel, "ButtonNext", "button_green", "NEXT", {0, -370}, {560, 170}, "icon_play");
    state.ButtonHome = L::MakeButton(panel, "ButtonHome", "button_round", "", {0, -530}, {150, 150}, "icon_home");
    state.ButtonNext->onClick.Subscribe(state, [&state] { state.OnNextClicked(); });
    state.ButtonHome->onClick.Subscribe(state, [&state] { state.OnHomeClicked(); });
    return state;
}

}  // namespace pl
