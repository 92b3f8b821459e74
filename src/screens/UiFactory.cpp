#include "screens/UiFactory.h"

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "presentation/GButton.h"

namespace pl {

namespace {

// How far a button's face stands above its shadow; the press effect sinks it by as much.
constexpr float kButtonLift = 22;

RectTransform& Place(GameObject& go, const UiRect& r) {
    RectTransform& rect = go.AddComponent<RectTransform>();
    rect.anchorMin = r.anchorMin;
    rect.anchorMax = r.anchorMax;
    rect.pivot = r.pivot;
    rect.anchoredPosition = r.position;
    rect.sizeDelta = r.size;
    return rect;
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

Image& UiFactory::MakeImage(GameObject& parent, const std::string& name, const UiRect& rect, const std::string& sprite,
                            Color color) {
    Image& image = Node(parent, name, rect).AddComponent<Image>();
    image.sprite = sprite;
    image.color = color;
    image.preserveAspect = true;
    // Pictures decorate; only buttons and backdrops take touches.
    image.raycastTarget = false;
    return image;
}

Image& UiFactory::Panel(GameObject& parent, const std::string& name, const UiRect& rect, const std::string& sprite,
                        Color color) {
    Image& image = Node(parent, name, rect).AddComponent<Image>();
    image.sprite = sprite;
    image.type = Image::Type::Sliced;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

Image& UiFactory::FillBar(GameObject& parent, const std::string& name, const UiRect& rect, const std::string& sprite) {
    Image& image = Panel(parent, name, rect, sprite);
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Horizontal;
    image.fillOrigin = 0;
    image.fillAmount = 0;
    return image;
}

UiText& UiFactory::Label(GameObject& parent, const std::string& name, const UiRect& rect, const std::string& text,
                         float fontSize, Color color, bool outline, UiText::Alignment alignment) {
    UiText& label = Node(parent, name, rect).AddComponent<UiText>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.bold = true;
    label.outline = outline;
    label.outlineColor = Palette::Ink();
    label.alignment = alignment;
    return label;
}

Button& UiFactory::MakeButton(GameObject& parent, const std::string& name, const UiRect& rect,
                              const ButtonStyle& style) {
    GameObject& go = Node(parent, name, rect);
    // The touch rect draws nothing; alpha does not matter to touches.
    Image& hit = go.AddComponent<Image>();
    hit.color = Color::Clear();

    const bool sliced = style.sprite != "button_round";
    Image& shadow = (sliced ? Panel(go, "Shadow", UiRect::Fill(), style.sprite)
                            : MakeImage(go, "Shadow", UiRect::Fill(), style.sprite));
    shadow.color = Color{0, 0, 0, 0.28f};
    shadow.gameObject().GetComponent<RectTransform>()->anchoredPosition = {0, -kButtonLift};

    Image& face = sliced ? Panel(go, "Graphic", UiRect::Fill(), style.sprite)
                         : MakeImage(go, "Graphic", UiRect::Fill(), style.sprite);
    face.preserveAspect = false;
    GameObject& faceObject = face.gameObject();
    if (!style.icon.empty())
        MakeImage(faceObject, "Icon", UiRect::Centre(style.iconPosition, style.iconSize), style.icon);
    if (!style.label.empty()) {
        Label(faceObject, "Label",
              UiRect{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .position = style.labelPosition, .size = {0, 0}},
              style.label, style.fontSize);
    }

    Button& button = go.AddComponent<Button>();
    button.targetGraphic = &face;
    GButton& press = go.AddComponent<GButton>();
    press.graphic = faceObject.GetComponent<RectTransform>();
    press.yOffset = kButtonLift;
    return button;
}

GameObject* UiFactory::FaceObjectOf(Button& button) {
    return button.gameObject().FindChild("Graphic");
}

Image* UiFactory::FaceOf(Button& button) {
    GameObject* face = FaceObjectOf(button);
    return face ? face->GetComponent<Image>() : nullptr;
}

SwitchParts UiFactory::MakeSwitch(GameObject& parent, const std::string& name, const UiRect& rect,
                                  const std::string& caption, const std::string& sprite) {
    SwitchParts parts;
    parts.button = &MakeButton(parent, name, rect, ButtonStyle{.sprite = "button_round"});
    GameObject& face = *FaceObjectOf(*parts.button);
    parts.status = &MakeImage(face, "Status", UiRect::Centre({0, 6}, rect.size * 0.62f), sprite);
    Label(parts.button->gameObject(), "Caption", UiRect::At({0.5f, 0}, {0, -40}, {rect.size.x + 120, 70}, {0.5f, 1}),
          caption, 44, Palette::Ink(), false);
    return parts;
}

PopupFrame UiFactory::Popup(Scene& scene, const PopupDef& def, int sortingOrder) {
    PopupFrame f;
    GameObject& root = ScreenRoot(scene, def.name, sortingOrder);
    f.root = &root;
    f.group = root.GetComponent<CanvasGroup>();

    // The backdrop keeps its alpha near 1 (the enter animation sets 0.98) while the dim
    // group above it decides how much of the game shows through.
    GameObject& dim = Stretch(root, "Dim");
    dim.AddComponent<CanvasGroup>().alpha = 0.74f;
    Image& backdrop = dim.GetScene().CreateObject("Background", &dim.transform()).AddComponent<Image>();
    backdrop.gameObject().AddComponent<RectTransform>().Stretch();
    backdrop.color = Palette::Night();
    backdrop.raycastTarget = true;
    f.background = &backdrop;

    Image& card = Panel(root, "Panel", UiRect::Centre({0, -20}, def.panelSize));
    // The card swallows touches that miss its buttons, so a tap on it never reaches the
    // backdrop below (nothing closes on a backdrop tap).
    card.raycastTarget = true;
    f.panel = card.gameObject().GetComponent<RectTransform>();

    const float top = def.panelSize.y * 0.5f;
    Image& ribbon =
        Panel(card.gameObject(), "Ribbon", UiRect::Centre({0, top - 10}, {def.panelSize.x - 120, 170}), def.ribbon);
    f.ribbon = &ribbon;
    f.title = &Label(ribbon.gameObject(), "Title", UiRect::Centre({0, 8}, {def.panelSize.x - 160, 150}), def.title, 76);

    if (def.closeButton) {
        f.close = &MakeButton(card.gameObject(), "ButtonClose",
                              UiRect::Centre({def.panelSize.x * 0.5f - 30, top - 30}, {140, 140}),
                              ButtonStyle{.sprite = "button_red", .icon = "icon_close", .iconSize = {72, 72}});
    }
    return f;
}

}  // namespace pl
