// The layout builders' options: each one keeps a screen's look and its touch behaviour, so
// each is checked where it shows (what takes a touch, what keeps its aspect, which child a
// screen or script finds by name, which edge a title bar follows).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Transform.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/UiSystem.h"
#include "presentation/GButton.h"
#include "presentation/UiFactory.h"

using namespace pl;

namespace {

// A 1080x1920 screen: canvas units are pixels, (540, 960) is the middle.
class UiFactoryTest : public testing::Test {
protected:
    static constexpr Vec2 kMiddle{540, 960};

    GameObject& Canvas() { return UiFactory::ScreenRoot(scene, "Screen", 0); }
    // Advances the scene by one frame before casting, so the answer is for the screen as it stands
    // after an update. A test that calls this repeatedly also moves time on by a sixtieth of a
    // second per call.
    GameObject* Hit(Vec2 at) {
        scene.Tick(1.0f / 60);
        return scene.Ui().Raycast(at);
    }

    Scene scene{SceneDef{.screenSize = {1080, 1920}}};
};

// One picture definition and whether the built Image must preserve its aspect. The first three
// cases leave keepAspect unset, so the result follows from the sprite and the sliced flag; the
// last two set it, and the given value must win over that rule in both directions.
struct AspectCase {
    const char* what;
    PictureDef def;
    bool keeps;
};

TEST_F(UiFactoryTest, APictureKeepsItsAspectUnlessItIsAPanelOrAPlainQuad) {
    const AspectCase cases[] = {
        {"a simple picture", {.sprite = "icon_star"}, true},
        {"a sliced panel", {.sprite = "panel_dark", .sliced = true}, false},
        {"a plain quad", {.color = Color::Black()}, false},
        {"a picture told to stretch", {.sprite = "rays", .keepAspect = false}, false},
        {"a panel told to keep it", {.sprite = "panel_dark", .sliced = true, .keepAspect = true}, true},
    };
    GameObject& canvas = Canvas();
    for (const AspectCase& c : cases) {
        Image& image = UiFactory::Picture(canvas, c.what, UiRect::Fill(), c.def);
        EXPECT_EQ(image.preserveAspect, c.keeps) << c.what;
        EXPECT_EQ(image.type, c.def.sliced ? Image::Type::Sliced : Image::Type::Simple) << c.what;
    }
}

// The sticker and the label are children lying over the button's middle. If either took touches,
// the ray at (540, 960) would return it in place of the button, and a tap on the button's own
// artwork would miss the button.
TEST_F(UiFactoryTest, PicturesLetTouchesThroughToTheButtonBelowUnlessTheyTakeThem) {
    GameObject& canvas = Canvas();
    Button& button = UiFactory::MakeButton(canvas, "Button", UiRect::Centre({0, 0}, {400, 400}), {});
    UiFactory::Picture(button.gameObject(), "Sticker", UiRect::Centre({0, 0}, {300, 300}), {.sprite = "icon_star"});
    UiFactory::Label(button.gameObject(), "Text", UiRect::Fill(), {.text = "GO"});
    EXPECT_EQ(Hit(kMiddle), &button.gameObject());

    // Added last and filling the screen, the backdrop lies over the button. With touches set it
    // becomes the target, which shows that the flag and not the kind of object decides.
    Image& backdrop = UiFactory::Picture(canvas, "Backdrop", UiRect::Fill(), {.color = Color::Black(), .touches = true});
    EXPECT_EQ(Hit(kMiddle), &backdrop.gameObject());
}

// What a button built with a given face and sprite must look like. The two raised cases differ in
// sprite alone, yet one must come out sliced and the other simple, so the image type depends on
// the sprite as well as on the face. A raised face does not keep its aspect even when simple.
struct FaceCase {
    ButtonFace face;
    const char* sprite;
    bool raised;
    Image::Type type;
    bool keepsAspect;
};

TEST_F(UiFactoryTest, AButtonsFaceIsTheRaisedGraphicOrTheButtonsOwnPicture) {
    const FaceCase cases[] = {
        {ButtonFace::Flat, "button_blue", false, Image::Type::Sliced, false},
        {ButtonFace::Picture, "icon_sound_on", false, Image::Type::Simple, true},
        {ButtonFace::Raised, "button_blue", true, Image::Type::Sliced, false},
        {ButtonFace::Raised, "button_round", true, Image::Type::Simple, false},
    };
    GameObject& canvas = Canvas();
    for (const FaceCase& c : cases) {
        // The face's number is part of the name because "button_blue" appears both flat and
        // raised; the sprite alone would give two buttons the same name.
        const std::string name = std::string(c.sprite) + "_" + std::to_string(int(c.face));
        Button& button =
            UiFactory::MakeButton(canvas, name, UiRect::Centre({0, 0}, {200, 200}), {.sprite = c.sprite, .face = c.face});
        GameObject& go = button.gameObject();
        // A touch anywhere on the button reaches it, whatever draws the face.
        EXPECT_EQ(Hit(kMiddle), &go) << name;
        Image* face = UiFactory::FaceOf(button);
        ASSERT_NE(face, nullptr) << name;
        EXPECT_EQ(face->sprite, c.sprite) << name;
        EXPECT_EQ(face->type, c.type) << name;
        EXPECT_EQ(face->preserveAspect, c.keepsAspect) << name;
        EXPECT_EQ(button.targetGraphic.Get(), face) << name << ": the face takes the tint";
        // Every face presses alike: a raised one sinks its face onto the shadow, a flat one
        // or a picture dips as a whole.
        const GButton* press = go.GetComponent<GButton>();
        ASSERT_NE(press, nullptr) << name;
        // An unraised button moves its own RectTransform when pressed and carries the face image
        // itself. A raised one must point at another transform, own a "Shadow" child and keep its
        // face on a separate object, so that the face can move while the shadow stays.
        EXPECT_EQ(press->graphic.Get() == go.GetComponent<RectTransform>(), !c.raised) << name;
        EXPECT_EQ(go.FindChild("Shadow") != nullptr, c.raised) << name;
        EXPECT_EQ(&face->gameObject() == &go, !c.raised) << name;
        // The next case puts its button on the same spot, so this one is switched off to leave a
        // single candidate for the ray.
        go.SetActive(false);
    }
}

// Screens may give the face object a name of their own, so FaceOf must not depend on the name the
// factory chose. A lookup by name would return null or another image after the rename.
TEST_F(UiFactoryTest, ARaisedFaceIsFoundAfterTheScreenRenamesIt) {
    GameObject& canvas = Canvas();
    Button& pause = UiFactory::MakeButton(canvas, "ButtonPause", UiRect::Fill(), {.face = ButtonFace::Raised});
    Image* face = UiFactory::FaceOf(pause);
    ASSERT_NE(face, nullptr);
    face->gameObject().SetName("ImagePause");
    EXPECT_EQ(UiFactory::FaceOf(pause), face);
}

// One mix of layout, icon and caption with the expected outcome. askedName goes into the
// definition, while captionName is what the child must then be called: "Caption" for the scaled
// layouts and "Label" for the placed one when nothing is asked, or the asked name in either. iconX
// is not looked at when there is no icon.
struct ContentCase {
    ButtonLayout layout;
    bool icon;
    bool caption;
    const char* captionName;
    float iconX;  // sign only: left of the middle, or in it
    bool shadowed;
    const char* askedName = "";  // ButtonDef::captionName
};

TEST_F(UiFactoryTest, IconAndCaptionSitWhereTheLayoutPutsThem) {
    const ContentCase cases[] = {
        {ButtonLayout::Scaled, true, true, "Caption", -1, false},
        {ButtonLayout::Scaled, true, false, "", 0, false},
        {ButtonLayout::Scaled, false, true, "Caption", 0, false},
        {ButtonLayout::ScaledShadowed, true, true, "Caption", -1, true},
        {ButtonLayout::ScaledShadowed, true, false, "", 0, true},
        {ButtonLayout::Placed, true, true, "Label", -1, false},
        // A caption kept as a screen's field is named after the field.
        {ButtonLayout::ScaledShadowed, true, true, "TextMultiple", -1, true, "TextMultiple"},
        {ButtonLayout::Placed, false, true, "TextMultiple", 0, false, "TextMultiple"},
    };
    GameObject& canvas = Canvas();
    int n = 0;
    for (const ContentCase& c : cases) {
        const std::string name = "Button" + std::to_string(n++);
        // An empty icon or caption string stands for leaving that part out, and the checks below
        // expect no "Icon" child in that case. The buttons pile up on the same spot and stay
        // active, which does no harm because no touch is cast in this test.
        ButtonDef def{.icon = c.icon ? "icon_star" : "",
                      .caption = c.caption ? "GO" : "",
                      .captionName = c.askedName,
                      .layout = c.layout,
                      .iconPosition = {c.caption ? -150.0f : 0, 0}};
        Button& button = UiFactory::MakeButton(canvas, name, UiRect::Centre({0, 0}, {600, 170}), def);
        GameObject& face = *UiFactory::FaceObjectOf(button);
        GameObject* icon = face.FindChild("Icon");
        ASSERT_EQ(icon != nullptr, c.icon) << name;
        if (icon) {
            const float x = icon->GetComponent<RectTransform>()->Center().x - kMiddle.x;
            // Turns the offset from the screen's middle into a sign, with one pixel of slack
            // either way. An icon centred at 540.4 counts as 0, while one at 390 gives -150 and so
            // -1.
            EXPECT_EQ(x < -1 ? -1 : (x > 1 ? 1 : 0), c.iconX) << name;
            EXPECT_FALSE(icon->GetComponent<Image>()->raycastTarget) << name;
        }
        if (!c.caption) continue;
        GameObject* caption = face.FindChild(c.captionName);
        ASSERT_NE(caption, nullptr) << name << " wants its caption named " << c.captionName;
        const UiText& text = *caption->GetComponent<UiText>();
        EXPECT_EQ(text.text, "GO") << name;
        // Shadow and outline exclude each other: a caption in the shadowed layout has the shadow
        // and no outline, and in the other two layouts it is the reverse.
        EXPECT_EQ(text.shadow, c.shadowed) << name;
        EXPECT_EQ(text.outline, !c.shadowed) << name;
        if (c.icon) {
            EXPECT_GT(caption->GetComponent<RectTransform>()->Center().x, icon->GetComponent<RectTransform>()->Center().x)
                << name << ": the caption follows the icon";
        }
    }
}

// The object paths here are a contract with code that looks objects up by name. The backdrop of
// the card sits one level deeper than the others, under "Dim", so a path that fits one look does
// not fit the next.
struct LookCase {
    PopupLook look;
    const char* backdrop;
    const char* ribbon;
};

TEST_F(UiFactoryTest, EachPopupLookKeepsItsNamesAndSwallowsTouches) {
    const LookCase cases[] = {
        {PopupLook::Card, "Card/Dim/Background", "Card/Panel/Ribbon"},
        {PopupLook::TitleBar, "TitleBar/Dim", "TitleBar/Panel/TitleBar"},
        {PopupLook::Banner, "Banner/Background", "Banner/Panel/Ribbon"},
    };
    for (const LookCase& c : cases) {
        // The popup's name is the first step of the path: "Card/Dim/Background" gives "Card". This
        // keeps the name passed to the factory and the expected paths in agreement.
        const std::string name = std::string(c.backdrop).substr(0, std::string(c.backdrop).find('/'));
        PopupFrame f = UiFactory::Popup(scene, {.name = name, .title = "HELLO", .look = c.look, .closeButton = false});
        EXPECT_EQ(scene.FindPath(c.backdrop), &f.background->gameObject()) << name;
        EXPECT_EQ(scene.FindPath(c.ribbon), &f.ribbon->gameObject()) << name;
        EXPECT_EQ(scene.FindPath(std::string(c.ribbon) + "/Title"), &f.title->gameObject()) << name;
        EXPECT_EQ(f.title->text, "HELLO") << name;
        EXPECT_EQ(f.close, nullptr) << name;
        // Every look darkens the game alike once opened (the backdrop at 0.98).
        f.background->color.a = 0.98f;
        // The darkness seen is the backdrop's own alpha times the alpha of each CanvasGroup above
        // it, up to but not including the root. Looks may split the dimming differently between
        // colour and group; the product is what must match.
        float shown = f.background->color.a;
        for (Transform* t = f.background->transform().Parent(); t && t != &f.root->transform(); t = t->Parent()) {
            if (const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>()) shown *= g->alpha;
        }
        EXPECT_NEAR(shown, 0.98f * UiFactory::kPopupDim, 1e-5f) << name;
        // Alpha was overwritten a few lines up, so it is set to 1 here and the comparison covers
        // the colour channels alone.
        EXPECT_EQ(f.background->color.WithAlpha(1), UiPalette::Night()) << name;
        // The panel takes a touch in its middle, the backdrop one beside it: none gets through.
        EXPECT_EQ(Hit(kMiddle), &f.panel->gameObject()) << name;
        EXPECT_EQ(Hit({20, 20}), &f.background->gameObject()) << name;
        // Switched off so that this popup's panel and backdrop cannot take the touches meant for
        // the next look.
        f.root->SetActive(false);
    }
}

TEST_F(UiFactoryTest, ACardHasACloseButtonOnItsCornerUnlessToldOtherwise) {
    // Just a name is given, so the look and the close button come from the defaults of the
    // definition. The touch at the button's centre must reach the button itself and not the panel
    // or backdrop around it.
    PopupFrame f = UiFactory::Popup(scene, {.name = "Shop"});
    ASSERT_NE(f.close, nullptr);
    EXPECT_EQ(scene.FindPath("Shop/Panel/ButtonClose"), &f.close->gameObject());
    EXPECT_EQ(Hit(f.close->gameObject().GetComponent<RectTransform>()->Center()), &f.close->gameObject());
}

TEST_F(UiFactoryTest, ATitleBarFollowsItsPanelsTopEdgeWhenThePanelIsResized) {
    PopupFrame f = UiFactory::Popup(
        scene, {.name = "Setting", .panelSize = {860, 1120}, .look = PopupLook::TitleBar, .panelName = "Background"});
    // Worked out afresh at each call from the panel's centre plus half its height, so the second
    // check uses the edge after the resize.
    auto top = [&] { return f.panel->Center().y + f.panel->RectSize().y * 0.5f; };
    RectTransform& bar = *f.ribbon->gameObject().GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(bar.Center().y, top() - 10);
    // A height going from 1120 to 700 lowers the top edge by 210 if the centre stays put, and the
    // bar must go with it, its centre still 10 below the edge. No frame is ticked in between, so
    // the new position has to be there as soon as it is asked for.
    f.panel->sizeDelta = {860, 700};
    EXPECT_FLOAT_EQ(bar.Center().y, top() - 10);
}

TEST_F(UiFactoryTest, AProgressBarStartsEmptyAndFillsFromTheLeftInsideItsBack) {
    GameObject& canvas = Canvas();
    // Covers a fill flush with its back and one drawn inside a margin. The inset counts on both
    // sides: 8 leaves 560 - 16 = 544 by 70 - 16 = 54. The rectangle has this full size even at
    // fillAmount 0, so progress is shown through fillAmount and not by resizing.
    for (float inset : {0.0f, 8.0f}) {
        const std::string name = "Bar" + std::to_string(int(inset));
        Image& fill = UiFactory::ProgressBar(canvas, name, UiRect::Centre({0, 0}, {560, 70}),
                                             {.fillName = "Fill", .inset = inset});
        EXPECT_EQ(scene.FindPath("Screen/" + name + "/Fill"), &fill.gameObject());
        EXPECT_EQ(fill.type, Image::Type::Filled);
        EXPECT_EQ(fill.fillMethod, Image::FillMethod::Horizontal);
        EXPECT_EQ(fill.fillOrigin, 0);
        EXPECT_FLOAT_EQ(fill.fillAmount, 0);
        EXPECT_FALSE(fill.raycastTarget);
        const Vec2 size = fill.gameObject().GetComponent<RectTransform>()->RectSize();
        EXPECT_FLOAT_EQ(size.x, 560 - 2 * inset) << name;
        EXPECT_FLOAT_EQ(size.y, 70 - 2 * inset) << name;
    }
}

}  // namespace
