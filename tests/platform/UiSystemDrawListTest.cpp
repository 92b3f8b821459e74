// The draw list handed to the renderer: order, visibility, colour and layout in pixels.
#include <gtest/gtest.h>

#include "platform/CanvasGroup.h"
#include "platform/TouchCatcher.h"
#include "platform/UiSystem.h"
#include "platform/UiText.h"
#include "support/UiTestTree.h"

using namespace pl;
using namespace pl::test;

namespace {

// Turns each item's source id back into an object name. The lookup result is dereferenced
// unchecked, so call it only while the listed objects are still alive.
std::vector<std::string> Names(Scene& scene, const std::vector<UiDrawItem>& items) {
    std::vector<std::string> names;
    for (const UiDrawItem& item : items) names.push_back(scene.Get(item.source)->Name());
    return names;
}

}  // namespace

TEST(UiDrawList, BackToFrontAcrossCanvasesAndSiblings) {
    Scene scene(SceneDef{.screenSize = {1080, 1920}});
    GameObject& top = MakeCanvas(scene, "Top", 5);
    MakeImage(top, "TopImage");
    // Created after Top but with the lower sorting order (0 against 5), so its items must come
    // first. Within it a parent precedes its child, and the child precedes the parent's next
    // sibling.
    GameObject& bottom = MakeCanvas(scene, "Bottom", 0);
    Image& back = MakeImage(bottom, "Back");
    MakeImage(back.gameObject(), "BackChild");
    MakeImage(bottom, "Front");
    // Order 9 would put its image at the end of the list if the disabled canvas were not skipped.
    GameObject& hidden = MakeCanvas(scene, "Hidden", 9);
    MakeImage(hidden, "HiddenImage");
    hidden.GetComponent<Canvas>()->SetEnabled(false);
    GameObject& off = MakeImage(bottom, "Off").gameObject();
    off.SetActive(false);
    // Things that draw nothing: a touch catcher, an empty label, a disabled image.
    MakeRect(bottom, "Catcher").AddComponent<TouchCatcher>();
    MakeRect(bottom, "EmptyLabel").AddComponent<UiText>();
    MakeImage(bottom, "DisabledImage").SetEnabled(false);

    std::vector<UiDrawItem> items;
    scene.Ui().BuildDrawList(items);
    EXPECT_EQ(Names(scene, items), (std::vector<std::string>{"Back", "BackChild", "Front", "TopImage"}));

    // A later call with less to draw shrinks the list.
    bottom.GetComponent<Canvas>()->SetEnabled(false);
    scene.Ui().BuildDrawList(items);
    EXPECT_EQ(Names(scene, items), (std::vector<std::string>{"TopImage"}));
}

TEST(UiDrawList, AlphaMultipliesDownAndInvisibleItemsAreLeftOut) {
    Scene scene(SceneDef{.screenSize = {1080, 1920}});
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    GameObject& outer = MakeStretched(canvas, "Outer");
    auto& outerGroup = outer.AddComponent<CanvasGroup>();
    outerGroup.alpha = 0.5f;
    GameObject& inner = MakeStretched(outer, "Inner");
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    Image& image = MakeImage(inner, "Image");
    image.color = {1, 0.5f, 0.25f, 0.8f};

    std::vector<UiDrawItem> items;
    scene.Ui().BuildDrawList(items);
    ASSERT_EQ(items.size(), 1u);
    // The two nested groups and the image's own alpha multiply: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.2f);
    EXPECT_FLOAT_EQ(items[0].color.g, 0.5f) << "alpha only; the colour is kept";

    // A zero on the outer group takes the whole product to zero, and the image is then dropped
    // from the list instead of being listed as fully transparent.
    outerGroup.alpha = 0;
    scene.Ui().BuildDrawList(items);
    EXPECT_TRUE(items.empty());
}

TEST(UiDrawList, ButtonStateTintsItsTargetGraphic) {
    Scene scene(SceneDef{.screenSize = {1080, 1920}});
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    Button& button = MakeButton(canvas, "B", {.size = {400, 400}});
    button.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button.disabledColor = {1, 1, 1, 0.25f};
    std::vector<UiDrawItem> items;

    // The point is the centre of the 1080x1920 screen, which the 400x400 button covers. Feeding
    // only hands the event over; the tick routes it, so the list has to be built after the tick to
    // show the pressed tint.
    scene.GetInput().FeedPointer(PointerPhase::Down, {540, 960});
    scene.Tick(1.0f / 60);
    scene.Ui().BuildDrawList(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].color.r, 0.5f);

    scene.GetInput().FeedPointer(PointerPhase::Up, {540, 960});
    scene.Tick(1.0f / 60);
    scene.Ui().BuildDrawList(items);
    EXPECT_FLOAT_EQ(items[0].color.r, 1.0f);

    canvas.AddComponent<CanvasGroup>().interactable = false;
    // Built without a tick in between, so the group's state has to be read while the list is being
    // built and not carried over from the last frame.
    scene.Ui().BuildDrawList(items);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.25f) << "a group that is not interactable disables the button";
}

TEST(UiDrawList, ItemsCarryPixelsRotationFillAndText) {
    Scene scene(SceneDef{.screenSize = {540, 960}});  // canvas scale 0.5
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    Image& bar = MakeImage(canvas, "Bar", {.position = {100, 0}, .size = {400, 100}});
    bar.sprite = "bar_fill";
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Radial360;
    // Deliberately above the full range: the item is expected to carry 1.0, so the renderer never
    // sees the raw 1.7.
    bar.fillAmount = 1.7f;
    bar.fillOrigin = 2;
    // The rotation travels as its own field. The rect checked below keeps the unrotated 200x50
    // size, not a box grown to enclose the turned bar.
    bar.transform().SetLocalEulerAngles({0, 0, 30});
    GameObject& labelObject = MakeRect(canvas, "Label", {.size = {300, 80}});
    // Cancels the canvas scale of 0.5, so units and pixels agree for the label: the width is 300 *
    // 2 * 0.5 = 300 and the font size 40 * 2 * 0.5 = 40.
    labelObject.transform().SetLocalScale(2);
    UiText& label = labelObject.AddComponent<UiText>();
    label.text = "LEVEL 5";
    label.fontSize = 40;
    label.outline = true;

    std::vector<UiDrawItem> items;
    scene.Ui().BuildDrawList(items);
    // An assertion that stops the test, because the code below indexes both items. The bar comes
    // first as the earlier sibling.
    ASSERT_EQ(items.size(), 2u);
    const UiDrawItem& b = items[0];
    EXPECT_EQ(b.kind, UiDrawItem::Kind::Image);
    EXPECT_EQ(b.sprite, "bar_fill");
    EXPECT_EQ(b.imageType, Image::Type::Filled);
    EXPECT_EQ(b.fillMethod, Image::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(b.fillAmount, 1.0f);
    EXPECT_EQ(b.fillOrigin, 2);
    EXPECT_NEAR(b.rotationDegrees, 30, 1e-3f);
    // Centre (540 + 100, 960) canvas units = (320, 480) px; 400x100 units = 200x50 px.
    EXPECT_NEAR(b.rect.Center().x, 320, 1e-3f);
    EXPECT_NEAR(b.rect.Center().y, 480, 1e-3f);
    EXPECT_NEAR(b.rect.width, 200, 1e-3f);
    EXPECT_NEAR(b.rect.height, 50, 1e-3f);

    const UiDrawItem& t = items[1];
    EXPECT_EQ(t.kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(t.text, "LEVEL 5");
    EXPECT_TRUE(t.outline);
    EXPECT_NEAR(t.fontSizePixels, 40, 1e-3f) << "40 units, scaled 2, at half size";
    EXPECT_NEAR(t.rect.width, 300, 1e-3f);
}

TEST(UiDrawList, ComponentsAddedLaterAndReusedSlotsAreSeen) {
    Scene scene(SceneDef{.screenSize = {1080, 1920}});
    GameObject& canvas = MakeCanvas(scene, "Canvas");
    GameObject& late = MakeRect(canvas, "Late");
    std::vector<UiDrawItem> items;
    // This first build sees Late while it has no graphic. Anything remembered about the object
    // here must be refreshed once the image is added.
    scene.Ui().BuildDrawList(items);
    EXPECT_TRUE(items.empty());
    late.AddComponent<Image>();
    scene.Ui().BuildDrawList(items);
    EXPECT_EQ(Names(scene, items), (std::vector<std::string>{"Late"}));

    // The freed slot goes to a new object that carries a label instead.
    const ObjectId lateId = late.Id();
    scene.Destroy(late);
    // Frees the slot before the next object is created; without it the new object could not take
    // the same index.
    scene.FlushDestroyed();
    GameObject& reused = MakeRect(canvas, "Reused");
    ASSERT_EQ(reused.Id().index, lateId.index) << "the test needs the slot to be reused";
    reused.AddComponent<UiText>().text = "hi";
    scene.Ui().BuildDrawList(items);
    ASSERT_EQ(items.size(), 1u);
    // A Text item shows that the list follows the new object's label and not the image its
    // predecessor had in this slot.
    EXPECT_EQ(items[0].kind, UiDrawItem::Kind::Text);
}
