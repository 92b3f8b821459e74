/*
 * Builds a pop-up's object tree in code, with small builders for the pictures, labels, buttons and
 * progress bars placed on it. MakePopup creates the frame and returns pointers to its parts, and
 * Attach passes some of them to a GameState. Picture, Label and MakeButton create their objects
 * through Rect, as children of the given parent. No state is kept here between calls.
 */
#include "screens/EndLevelLayout.h"

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiText.h"
#include "screens/GameState.h"

namespace pl {

namespace {
const Color kDim{0.05f, 0.07f, 0.16f, 0.75f};
const Color kCaption{1, 1, 1, 1};
}  // namespace

EndLevelLayout::PopupParts EndLevelLayout::MakePopup(Scene& scene, const PopupDef& def) {
    PopupParts parts;
    GameObject& root = scene.CreateObject(def.name);
    root.AddComponent<RectTransform>().Stretch();
    parts.root = &root;
    parts.canvas = &root.AddComponent<Canvas>();
    parts.canvas->sortingOrder = kSortingOrder;
    parts.group = &root.AddComponent<CanvasGroup>();

    // The backdrop catches every touch outside the panel, so nothing below reacts.
    GameObject& back = scene.CreateObject("Background", &root.transform());
    back.AddComponent<RectTransform>().Stretch();
    // Added directly rather than through Picture, which would switch raycastTarget off and let
    // touches past the backdrop.
    parts.background = &back.AddComponent<Image>();
    parts.background->color = kDim;

    GameObject& panel = scene.CreateObject("Panel", &root.transform());
    auto& panelRect = panel.AddComponent<RectTransform>();
    panelRect.sizeDelta = def.panelSize;
    parts.panel = &panelRect;
    auto& panelImage = panel.AddComponent<Image>();
    panelImage.sprite = def.panelSprite;
    panelImage.type = Image::Type::Sliced;

    // Positions count from the panel's centre. For a panel 1200 high, top is 600, so the ribbon,
    // 150 high and centred at 590, reaches 65 units above the panel's edge.
    const float top = def.panelSize.y * 0.5f;
    Image& ribbon = Picture(panel, "Ribbon", "button_orange", {0, top - 10}, {def.panelSize.x * 0.78f, 150}, def.ribbon);
    ribbon.type = Image::Type::Sliced;
    UiText& title = Label(ribbon.gameObject(), "Title", def.title, {0, 6}, {def.panelSize.x * 0.74f, 120}, 78, kCaption);
    title.bold = true;
    title.outline = true;
    title.outlineColor = Color{0.55f, 0.22f, 0.05f, 1};
    return parts;
}

// Root and canvas are not handed over; a caller that needs them must take them from the parts.
void EndLevelLayout::Attach(GameState& state, const PopupParts& parts) {
    state.moveablePanel = parts.panel;
    state.background = parts.background;
    state._canvasGroup = parts.group;
}

GameObject& EndLevelLayout::Rect(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject& go = parent.GetScene().CreateObject(name, &parent.transform());
    auto& rect = go.AddComponent<RectTransform>();
    rect.anchoredPosition = pos;
    rect.sizeDelta = size;
    return go;
}

Image& EndLevelLayout::Picture(GameObject& parent, const std::string& name, const std::string& sprite, Vec2 pos,
                               Vec2 size, Color color) {
    auto& image = Rect(parent, name, pos, size).AddComponent<Image>();
    image.sprite = sprite;
    image.color = color;
    // Pictures are decoration: an icon on a button must not take the touch meant for the button.
    image.raycastTarget = false;
    // A starts-with test: "icon_coin" keeps its proportions, while "button_orange" fills the whole
    // size given.
    image.preserveAspect = sprite.rfind("icon_", 0) == 0;
    return image;
}

UiText& EndLevelLayout::Label(GameObject& parent, const std::string& name, const std::string& text, Vec2 pos,
                              Vec2 size, float fontSize, Color color) {
    auto& label = Rect(parent, name, pos, size).AddComponent<UiText>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

Button& EndLevelLayout::MakeButton(GameObject& parent, const std::string& name, const std::string& sprite,
                                   const std::string& caption, Vec2 pos, Vec2 size, const std::string& icon) {
    GameObject& go = Rect(parent, name, pos, size);
    auto& image = go.AddComponent<Image>();
    image.sprite = sprite;
    image.type = Image::Type::Sliced;
    auto& button = go.AddComponent<Button>();
    const float iconSize = size.y * 0.62f;
    if (!icon.empty()) {
        // Without a caption the icon is centred. Otherwise its left edge sits 36 units inside the
        // button: at 400 by 100 the icon is 62 wide and x is -133.
        const float x = caption.empty() ? 0 : -size.x * 0.5f + iconSize * 0.5f + 36;
        Picture(go, "Icon", icon, {x, 4}, {iconSize, iconSize});
    }
    if (!caption.empty()) {
        const float shift = icon.empty() ? 0 : iconSize * 0.45f;
        // Taking off twice the shift keeps the caption's right edge 20 units inside the button,
        // with or without an icon.
        UiText& label = Label(go, "Caption", caption, {shift, 6}, {size.x - 40 - shift * 2, size.y * 0.7f}, size.y * 0.42f);
        label.bold = true;
        label.shadow = true;
    }
    return button;
}

// Returns the fill, not the backing image, so the caller moves the bar through fillAmount, which
// starts at 0.
Image& EndLevelLayout::ProgressBar(GameObject& parent, const std::string& fillName, Vec2 pos, Vec2 size) {
    Image& back = Picture(parent, fillName + "Back", "progress_back", pos, size);
    back.type = Image::Type::Sliced;
    GameObject& fillGo = back.gameObject().GetScene().CreateObject(fillName, &back.gameObject().transform());
    auto& rect = fillGo.AddComponent<RectTransform>();
    rect.Stretch();
    // On a stretched rect sizeDelta is relative to the parent, so this leaves an 8-unit border on
    // each side: a 400 by 40 bar gets a 384 by 24 fill.
    rect.sizeDelta = {-16, -16};
    auto& fill = fillGo.AddComponent<Image>();
    fill.sprite = "progress_fill";
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillAmount = 0;
    fill.raycastTarget = false;
    return fill;
}

}  // namespace pl
