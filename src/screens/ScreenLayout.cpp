/*
 * Assembles screen roots and their widgets as scene objects. Each widget starts from Rect, which
 * creates a child object and copies the UiPlace into its RectTransform; the other builders add an
 * Image, a text or a Button on top and return that component for the caller to adjust or wire.
 * Popup chains them into a whole frame: root, dimmer, panel, ribbon and title.
 */
#include "screens/ScreenLayout.h"

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace pl {

// GameState::Init looks for the canvas on its own object, so a screen component belongs on the
// root returned here and not on a child.
GameObject& ScreenLayout::Root(Scene& scene, const std::string& name, int sortingOrder) {
    GameObject& root = scene.CreateObject(name);
    root.AddComponent<Canvas>().sortingOrder = sortingOrder;
    root.AddComponent<CanvasGroup>();
    return root;
}

ScreenLayout::PopupParts ScreenLayout::Popup(Scene& scene, const std::string& name, const std::string& panelName,
                                              const std::string& title, Vec2 size) {
    GameObject& root = Root(scene, name, kPopupSortingOrder);
    Image& dim = Quad(root, "Dim", Color{0.04f, 0.06f, 0.14f, 0.7f}, UiPlace::Fill());
    // The backdrop takes the touches so that nothing under the pop-up reacts to them.
    dim.raycastTarget = true;
    Image& panel = Sprite(root, panelName, "panel_light", UiPlace::At({0, 0}, size), true);
    // Sprite switches touches off, so the panel has to turn them back on to take taps itself.
    panel.raycastTarget = true;
    // The ribbon's centre lies 10 units below the panel's top edge. A panel 900 wide gets a ribbon
    // of 780 by 130 that reaches 55 units above the edge and 75 below it.
    Image& ribbon = Sprite(panel.gameObject(), "TitleBar", "button_blue",
                           UiPlace{.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .position = {0, -10},
                                   .size = {size.x - 120, 130}},
                           true);
    Label(ribbon.gameObject(), "Title", LabelDef{.text = title, .fontSize = 68}, UiPlace::Fill());
    return {&root, &dim, &panel.gameObject()};
}

GameObject& ScreenLayout::Rect(GameObject& parent, const std::string& name, const UiPlace& place) {
    GameObject& go = parent.GetScene().CreateObject(name, &parent.transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = place.anchorMin;
    rt.anchorMax = place.anchorMax;
    rt.pivot = place.pivot;
    rt.anchoredPosition = place.position;
    rt.sizeDelta = place.size;
    return go;
}

Image& ScreenLayout::Sprite(GameObject& parent, const std::string& name, const std::string& sprite,
                            const UiPlace& place, bool sliced) {
    Image& image = Rect(parent, name, place).AddComponent<Image>();
    image.sprite = sprite;
    image.type = sliced ? Image::Type::Sliced : Image::Type::Simple;
    // A sliced sprite fills the given size whatever its proportions; a simple one keeps its own
    // shape inside it.
    image.preserveAspect = !sliced;
    // Decoration must not swallow the touches meant for the button it sits on.
    image.raycastTarget = false;
    return image;
}

Image& ScreenLayout::Quad(GameObject& parent, const std::string& name, Color color, const UiPlace& place) {
    Image& image = Rect(parent, name, place).AddComponent<Image>();
    image.color = color;
    image.raycastTarget = false;
    return image;
}

UiText& ScreenLayout::Label(GameObject& parent, const std::string& name, const LabelDef& def,
                            const UiPlace& place) {
    UiText& label = Rect(parent, name, place).AddComponent<UiText>();
    label.text = def.text;
    label.fontSize = def.fontSize;
    label.color = def.color;
    label.bold = def.bold;
    label.outline = def.outline;
    label.outlineColor = def.outlineColor;
    label.alignment = def.alignment;
    return label;
}

Button& ScreenLayout::SpriteButton(GameObject& parent, const std::string& name, const std::string& sprite,
                                   const UiPlace& place, const std::string& icon, const std::string& caption) {
    GameObject& go = Rect(parent, name, place);
    // The face is added directly because Sprite would switch off its raycastTarget, and the button
    // needs the touches.
    Image& face = go.AddComponent<Image>();
    face.sprite = sprite;
    face.type = Image::Type::Sliced;
    Button& button = go.AddComponent<Button>();
    // Icon and caption are sized from the height in `place`, so that height must be the real one:
    // under stretched anchors such as Fill it is 0 and both would vanish.
    const float h = place.size.y;
    if (!icon.empty()) {
        // On a 400 by 150 button with a caption the icon is 93 units square and centred at x =
        // -200 + 82.5 = -117.5.
        const Vec2 iconPos = caption.empty() ? Vec2{0, 0} : Vec2{-place.size.x / 2 + h * 0.55f, 0};
        Sprite(go, "Icon", icon, UiPlace::At(iconPos, {h * 0.62f, h * 0.62f}));
    }
    if (!caption.empty()) {
        // With an icon the caption moves right to make room. On the same 400 by 150 button the
        // shift is 45 and the width 400 - 90 - 40 = 270; without an icon they are 0 and 360.
        const float shift = icon.empty() ? 0 : h * 0.3f;
        Label(go, "Caption", LabelDef{.text = caption, .fontSize = h * 0.36f},
              UiPlace::At({shift, 4}, {place.size.x - 2 * shift - 40, h}));
    }
    return button;
}

Button& ScreenLayout::IconButton(GameObject& parent, const std::string& name, const std::string& icon,
                                 const UiPlace& place) {
    GameObject& go = Rect(parent, name, place);
    Image& image = go.AddComponent<Image>();
    image.sprite = icon;
    image.preserveAspect = true;
    return go.AddComponent<Button>();
}

Image& ScreenLayout::ProgressBar(GameObject& parent, const std::string& name, const std::string& fillName,
                                 const UiPlace& place) {
    Image& back = Sprite(parent, name, "progress_back", place, true);
    Image& fill = Sprite(back.gameObject(), fillName, "progress_fill", UiPlace::Fill(), true);
    // Replaces the sliced type set by Sprite, so that fillAmount decides how much is drawn. The
    // bar starts empty and the caller raises it through the returned image.
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillAmount = 0;
    return fill;
}

}  // namespace pl
