#include "presentation/UiFactory.h"

#include <algorithm>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "presentation/GButton.h"
#include "presentation/GButtonRealShadowHelper.h"

namespace pl {

namespace {

// How far a raised button's face stands above its shadow; the press effect sinks it by as much.
constexpr float kButtonLift = 22;
// The share of a button's height that a scaled layout gives its icon.
constexpr float kIconShare = 0.62f;

RectTransform& Place(GameObject& go, const UiRect& r) {
    RectTransform& rect = go.AddComponent<RectTransform>();
    rect.anchorMin = r.anchorMin;
    rect.anchorMax = r.anchorMax;
    rect.pivot = r.pivot;
    rect.anchoredPosition = r.position;
    rect.sizeDelta = r.size;
    return rect;
}

// What a pop-up look decides, for one panel size.
struct FrameLayout {
    // A rect over the whole screen on the root itself. The root canvas is laid out on the
    // screen whatever its rect says; the banner pop-ups have always carried one.
    bool rootRect = false;
    std::string backdropName;
    // Every look dims the game alike: the backdrop in one colour, its alpha near 1 (the
    // enter animation sets 0.98), under a group of `UiFactory::kPopupDim` named here.
    std::string dimGroupName;
    Vec2 panelPosition{0, 0};
    std::string ribbonName;
    UiRect ribbonRect;
    UiRect titleRect;
    float titleSize = 0;
    Color titleOutline;
};

FrameLayout LayoutOf(PopupLook look, Vec2 size) {
    const float top = size.y * 0.5f;
    switch (look) {
        case PopupLook::Card:
            // The backdrop keeps its alpha near 1 (the enter animation sets 0.98) while the dim
            // group above it decides how much of the game shows through.
            return FrameLayout{.backdropName = "Background",
                               .dimGroupName = "Dim",
                               .panelPosition = {0, -20},
                               .ribbonName = "Ribbon",
                               .ribbonRect = UiRect::Centre({0, top - 10}, {size.x - 120, 170}),
                               .titleRect = UiRect::Centre({0, 8}, {size.x - 160, 150}),
                               .titleSize = 76,
                               .titleOutline = UiPalette::Ink()};
        case PopupLook::TitleBar:
            return FrameLayout{.backdropName = "Dim",
                               .dimGroupName = "Shade",
                               .ribbonName = "TitleBar",
                               .ribbonRect = UiRect::At({0.5f, 1}, {0, -10}, {size.x - 120, 130}),
                               .titleRect = UiRect::Fill(),
                               .titleSize = 68,
                               .titleOutline = UiPalette::Navy()};
        case PopupLook::Banner:
            return FrameLayout{.rootRect = true,
                               .backdropName = "Background",
                               .dimGroupName = "Shade",
                               .ribbonName = "Ribbon",
                               .ribbonRect = UiRect::Centre({0, top - 10}, {size.x * 0.78f, 150}),
                               .titleRect = UiRect::Centre({0, 6}, {size.x * 0.74f, 120}),
                               .titleSize = 78,
                               .titleOutline = UiPalette::Ember()};
    }
    return {};
}

// The icon and the caption of a button, on `face` (the button's own object unless raised).
void AddContent(GameObject& face, const UiRect& rect, const ButtonDef& def) {
    const bool hasIcon = !def.icon.empty();
    const bool hasCaption = !def.caption.empty();
    const float w = rect.size.x;
    const float h = rect.size.y;
    const auto captionName = [&def](const char* layoutName) {
        return def.captionName.empty() ? std::string(layoutName) : def.captionName;
    };
    switch (def.layout) {
        case ButtonLayout::Placed:
            if (hasIcon) {
                UiFactory::Picture(face, "Icon", UiRect::Centre(def.iconPosition, def.iconSize), {.sprite = def.icon});
            }
            if (hasCaption) {
                UiFactory::Label(
                    face, captionName("Label"),
                    UiRect{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .position = def.captionPosition, .size = {0, 0}},
                    {.text = def.caption, .fontSize = def.fontSize});
            }
            return;
        case ButtonLayout::Scaled: {
            const float icon = h * kIconShare;
            if (hasIcon) {
                const Vec2 at = hasCaption ? Vec2{-w / 2 + h * 0.55f, 0} : Vec2{0, 0};
                UiFactory::Picture(face, "Icon", UiRect::Centre(at, {icon, icon}), {.sprite = def.icon});
            }
            if (hasCaption) {
                const float shift = hasIcon ? h * 0.3f : 0;
                UiFactory::Label(face, captionName("Caption"), UiRect::Centre({shift, 4}, {w - 2 * shift - 40, h}),
                                 {.text = def.caption, .fontSize = h * 0.36f, .outlineColor = UiPalette::Navy()});
            }
            return;
        }
        case ButtonLayout::ScaledShadowed: {
            const float icon = h * kIconShare;
            if (hasIcon) {
                const float x = hasCaption ? -w * 0.5f + icon * 0.5f + 36 : 0;
                UiFactory::Picture(face, "Icon", UiRect::Centre({x, 4}, {icon, icon}), {.sprite = def.icon});
            }
            if (hasCaption) {
                const float shift = hasIcon ? icon * 0.45f : 0;
                UiFactory::Label(face, captionName("Caption"), UiRect::Centre({shift, 6}, {w - 40 - shift * 2, h * 0.7f}),
                                 {.text = def.caption, .fontSize = h * 0.42f, .outline = false, .shadow = true});
            }
            return;
        }
    }
}

}  // namespace

GameObject& UiFactory::ScreenRoot(Scene& scene, const std::string& name, int sortingOrder) {
    GameObject& root = scene.CreateObject(name);
    root.AddComponent<Canvas>().sortingOrder = sortingOrder;
    root.AddComponent<CanvasGroup>();
    return root;
}

GameObject& UiFactory::Node(GameObject& parent, const std::string& name, const UiRect& rect) {
    GameObject& go = parent.GetScene().CreateObject(name, &parent.transform());
    Place(go, rect);
    return go;
}

GameObject& UiFactory::Stretch(GameObject& parent, const std::string& name) {
    return Node(parent, name, UiRect::Fill());
}

Image& UiFactory::Picture(GameObject& parent, const std::string& name, const UiRect& rect, const PictureDef& def) {
    Image& image = Node(parent, name, rect).AddComponent<Image>();
    image.sprite = def.sprite;
    image.color = def.color;
    image.type = def.sliced ? Image::Type::Sliced : Image::Type::Simple;
    image.preserveAspect = def.keepAspect.value_or(!def.sliced && !def.sprite.empty());
    image.raycastTarget = def.touches;
    return image;
}

UiText& UiFactory::Label(GameObject& parent, const std::string& name, const UiRect& rect, const LabelDef& def) {
    UiText& label = Node(parent, name, rect).AddComponent<UiText>();
    label.text = def.text;
    label.fontSize = def.fontSize;
    label.color = def.color;
    label.bold = def.bold;
    label.outline = def.outline;
    label.outlineColor = def.outlineColor;
    label.shadow = def.shadow;
    label.alignment = def.alignment;
    return label;
}

Image& UiFactory::ProgressBar(GameObject& parent, const std::string& name, const UiRect& rect,
                              const ProgressBarDef& def) {
    Image& back = Picture(parent, name, rect, {.sprite = "progress_back", .sliced = true});
    UiRect inside = UiRect::Fill();
    if (def.inset > 0) inside.size = {-2 * def.inset, -2 * def.inset};
    Image& fill = Picture(back.gameObject(), def.fillName, inside, {.sprite = "progress_fill", .sliced = true});
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillOrigin = 0;
    fill.fillAmount = 0;
    return fill;
}

Button& UiFactory::MakeButton(GameObject& parent, const std::string& name, const UiRect& rect,
                              const ButtonDef& def) {
    GameObject& go = Node(parent, name, rect);
    if (def.face != ButtonFace::Raised) {
        Image& face = go.AddComponent<Image>();
        face.sprite = def.sprite;
        if (def.face == ButtonFace::Picture) {
            face.preserveAspect = true;
        } else {
            face.type = Image::Type::Sliced;
        }
        // The button tints the picture on its own object (Button::Awake finds it).
        Button& button = go.AddComponent<Button>();
        AddContent(go, rect, def);
        // With no shadow to sink onto, the whole button dips a little while pressed (a
        // tenth of its height at most, so a press near its top edge still lifts over it),
        // with the same click and tick as a raised one.
        GButton& press = go.AddComponent<GButton>();
        press.graphic = go.GetComponent<RectTransform>();
        press.yOffset = std::min(kButtonLift, std::max(rect.size.y, 40.0f) * 0.1f);
        return button;
    }

    // The touch rect draws nothing; alpha does not matter to touches.
    Image& hit = go.AddComponent<Image>();
    hit.color = Color::Clear();
    // The round sprite is a disc with no border to slice; its shadow keeps the disc round.
    const bool sliced = def.sprite != "button_round";
    Image& shadow = Picture(go, "Shadow", UiRect::Fill(), {.sprite = def.sprite, .color = {0, 0, 0, 0.28f}, .sliced = sliced});
    shadow.gameObject().GetComponent<RectTransform>()->anchoredPosition = {0, -kButtonLift};
    Image& face = Picture(go, "Graphic", UiRect::Fill(), {.sprite = def.sprite, .sliced = sliced, .keepAspect = false});
    GameObject& faceObject = face.gameObject();
    AddContent(faceObject, rect, def);

    Button& button = go.AddComponent<Button>();
    button.targetGraphic = &face;
    GButton& press = go.AddComponent<GButton>();
    press.graphic = faceObject.GetComponent<RectTransform>();
    press.yOffset = kButtonLift;
    // Held, the face lies on the surface: its drop shadow goes until the finger lifts.
    go.AddComponent<GButtonRealShadowHelper>().shadow = &shadow;
    return button;
}

GameObject* UiFactory::FaceObjectOf(Button& button) {
    // Through the press effect rather than by name: a screen may rename the face.
    if (const GButton* press = button.gameObject().GetComponent<GButton>()) {
        RectTransform* face = press->graphic.Get();
        return face ? &face->gameObject() : nullptr;
    }
    return &button.gameObject();
}

Image* UiFactory::FaceOf(Button& button) {
    GameObject* face = FaceObjectOf(button);
    return face ? face->GetComponent<Image>() : nullptr;
}

Image* UiFactory::IconOf(Button& button) {
    GameObject* face = FaceObjectOf(button);
    GameObject* icon = face ? face->FindChild("Icon") : nullptr;
    return icon ? icon->GetComponent<Image>() : nullptr;
}

PopupFrame UiFactory::Popup(Scene& scene, const PopupDef& def) {
    const FrameLayout look = LayoutOf(def.look, def.panelSize);
    PopupFrame f;
    GameObject& root = ScreenRoot(scene, def.name, def.sortingOrder);
    // A pop-up's panel is drawn for a portrait screen; on a landscape window or a squat
    // tablet the whole pop-up shrinks so that the panel, its ribbon and its close button
    // stay on the screen. Its backdrop still covers everything.
    root.GetComponent<Canvas>()->shrinkToFit = true;
    if (look.rootRect) root.AddComponent<RectTransform>().Stretch();
    f.root = &root;
    f.group = root.GetComponent<CanvasGroup>();

    // The backdrop catches every touch outside the panel, so nothing below reacts.
    GameObject& dim = Stretch(root, look.dimGroupName);
    dim.AddComponent<CanvasGroup>().alpha = kPopupDim;
    f.background = &Picture(dim, look.backdropName, UiRect::Fill(), {.color = UiPalette::Night(), .touches = true});

    // The panel swallows touches that miss its buttons, so a tap on it never reaches the
    // backdrop below (nothing closes on a backdrop tap).
    Image& panel = Picture(root, def.panelName, UiRect::Centre(look.panelPosition, def.panelSize),
                           {.sprite = "panel_light", .sliced = true, .touches = true});
    f.panel = panel.gameObject().GetComponent<RectTransform>();

    f.ribbon = &Picture(panel.gameObject(), look.ribbonName, look.ribbonRect,
                        {.sprite = def.ribbon, .color = def.ribbonColor, .sliced = true});
    f.title = &Label(f.ribbon->gameObject(), "Title", look.titleRect,
                     {.text = def.title, .fontSize = look.titleSize, .outlineColor = look.titleOutline});

    if (def.closeButton) {
        const float top = def.panelSize.y * 0.5f;
        f.close = &MakeButton(panel.gameObject(), "ButtonClose",
                              UiRect::Centre({def.panelSize.x * 0.5f - 30, top - 30}, {140, 140}),
                              {.sprite = "button_red",
                               .face = ButtonFace::Raised,
                               .icon = "icon_close",
                               .layout = ButtonLayout::Placed,
                               .iconSize = {72, 72}});
    }
    return f;
}

}  // namespace pl
