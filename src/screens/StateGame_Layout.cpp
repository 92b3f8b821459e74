// The game screen's widgets at the 1080x1920 reference. Top bar (inside the safe area):
// level label at the left, clock panel in the middle, pause at the right, with the star
// counter and the combo bar on a second row; the Hint and Freeze buttons at the bottom
// corners below the tray; the tutorial bubble under the top bar; the booster tutorial
// overlay over everything but the button it points at.
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Prefab.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "presentation/LightEffectNoLoop.h"
#include "presentation/SafeAreaPanel.h"
#include "screens/StateGame.h"
#include "presentation/UiFactory.h"

namespace pl {

namespace {

using P = UiFactory::Palette;

// Builds the game screen in code as a tree of UI objects, then hands the widgets to one StateGame
// component that drives them from then on. BuildLayout works in a fixed order: an inactive root,
// the widgets, the component with its references, the button handlers, the parts that start
// hidden, and last the root's activation. Creation order is also drawing order, since later
// siblings cover earlier ones, so moving a block can change what lies on top. The helper functions
// make the booster parts that come in pairs and the template for the flying stars.
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kBottom{0.5f, 0};

RectTransform* RectOf(GameObject& go) {
    return go.GetComponent<RectTransform>();
}

// The returned prefab is what StarFlight spawns through the pool, and a spawned star without a
// RectTransform is logged as an error and put back. The flight scales a star from 2 to 1, so this
// 90-unit picture sets off 180 units wide. It takes no raycasts, so a passing star cannot swallow
// a tap.
const Prefab& StarTemplate(Scene& scene) {
    return scene.GetResources().AddPrefab(PrefabDef{.name = "Star", .build = [](GameObject& go, const Prefab&) {
                                                        go.AddComponent<RectTransform>().sizeDelta = {90, 90};
                                                        Image& image = go.AddComponent<Image>();
                                                        image.sprite = "icon_star";
                                                        image.preserveAspect = true;
                                                        image.raycastTarget = false;
                                                    }});
}

// One booster button: its face holds the locked look (a slate well with a padlock) and the
// unlocked look (the booster's icon with a stock badge and an out-of-stock "+").
struct BoosterParts {
    // Plain pointers into the object tree, which owns the objects. MakeBooster fills in all five
    // before it returns.
    Button* button = nullptr;
    GameObject* locked = nullptr;
    GameObject* unlocked = nullptr;
    UiText* stock = nullptr;
    // A child of the unlocked look, so it is hidden with that look whatever its own active state.
    GameObject* outOfStock = nullptr;
};

// Both looks are still active on return; choosing between them is left to the holder of the parts.
// The prefix names the child objects, and for the stock label it picks between two names: "Hint"
// gives HintQuanlity, anything else FreezeQuanlity.
BoosterParts MakeBooster(GameObject& parent, const std::string& name, const std::string& prefix, Vec2 position,
                         const std::string& icon) {
    BoosterParts b;
    // Position and pivot both refer to the bottom centre. With x at -180 and 180 and a width of
    // 230, the two buttons span -295 to -65 and 65 to 295, which leaves a gap of 130 between them.
    b.button = &UiFactory::MakeButton(parent, name, UiRect::At(kBottom, position, {230, 230}, {0.5f, 0}),
                                      {.sprite = "button_round", .face = ButtonFace::Raised});
    // The looks hang under the face rather than the button itself, so they follow the face when it
    // moves.
    GameObject& face = *UiFactory::FaceObjectOf(*b.button);

    GameObject& locked = UiFactory::Stretch(face, prefix + "Locked");
    UiFactory::Picture(locked, "Disc", UiRect::Centre({0, 8}, {176, 176}), {.sprite = "disc_locked"});
    UiFactory::Picture(locked, "Lock", UiRect::Centre({0, 10}, {120, 120}), {.sprite = "icon_lock"});
    b.locked = &locked;

    GameObject& unlocked = UiFactory::Stretch(face, prefix + "Unlocked");
    UiFactory::Picture(unlocked, "Icon", UiRect::Centre({0, 8}, {150, 150}), {.sprite = icon});
    Image& badge = UiFactory::Picture(unlocked, "Badge", UiRect::Centre({80, 80}, {100, 92}),
                                      {.sprite = "button_red", .sliced = true});
    b.stock = &UiFactory::Label(badge.gameObject(), prefix == "Hint" ? "HintQuanlity" : "FreezeQuanlity",
                                UiRect::Fill(), {.text = "0", .fontSize = 52});
    // Same rectangle as the red badge and created after it, so while active it covers the stock
    // number completely.
    Image& plus = UiFactory::Picture(unlocked, prefix + "OutOfStock", UiRect::Centre({80, 80}, {100, 92}),
                                     {.sprite = "button_green", .sliced = true});
    UiFactory::Picture(plus.gameObject(), "Plus", UiRect::Centre({0, 4}, {52, 52}), {.sprite = "icon_plus"});
    b.outOfStock = &plus.gameObject();
    b.unlocked = &unlocked;
    return b;
}

// A hand that points at a booster and the bubble that says what it does.
RectTransform& MakeTutHand(GameObject& parent, const std::string& name) {
    // The pivot puts the hand's position 51 units in from its left edge and 17 up from its bottom
    // (0.3 and 0.1 of 170), so whoever places the hand sets that point, not the picture's centre.
    Image& hand = UiFactory::Picture(parent, name, UiRect::At(kBottom, {0, 0}, {170, 170}, {0.3f, 0.1f}),
                                     {.sprite = "icon_hand"});
    hand.gameObject().SetActive(false);
    return *RectOf(hand.gameObject());
}

// The negative pivot lifts the bubble clear of its own position: 1.85 times the height of 140 puts
// its lower edge 259 units above the point it is given. pivotX shifts it sideways: placed at x =
// -180 with 0.3, the 660-unit bubble spans -378 to 282, so it leans towards the middle of the
// screen.
RectTransform& MakeTutBubble(GameObject& parent, const std::string& name, const std::string& text, float pivotX) {
    Image& bubble = UiFactory::Picture(parent, name, UiRect::At(kBottom, {0, 0}, {660, 140}, {pivotX, -1.85f}),
                                       {.sprite = "panel_light", .sliced = true});
    UiFactory::Label(bubble.gameObject(), "Text", UiRect::Centre({0, 4}, {620, 110}),
                     {.text = text, .fontSize = 44, .color = P::Ink(), .outline = false});
    bubble.gameObject().SetActive(false);
    return *RectOf(bubble.gameObject());
}

}  // namespace

// The screen is already active when the reference is returned. The component belongs to the root
// object and lives only as long as it does.
StateGame& StateGame::BuildLayout(Scene& scene, int sortingOrder) {
    GameObject& root = UiFactory::ScreenRoot(scene, "Game", sortingOrder);
    // Built inactive, so that the screen wakes with every widget in place.
    root.SetActive(false);
    // Every widget sits below this panel, and it becomes moveablePanel, so moving it carries the
    // whole screen along.
    GameObject& panel = UiFactory::Stretch(root, "Panel");
    // Only the top bar goes in here. The flight points, tutorial, boosters and Extra Time picture
    // are children of the panel itself, so the safe area does not shift them.
    GameObject& safe = UiFactory::Stretch(panel, "SafeArea");
    safe.AddComponent<SafeAreaPanel>();

    // Level label.
    Image& levelPill = UiFactory::Picture(safe, "TransformTextLevel", UiRect::At(kTopLeft, {36, -48}, {296, 112}, {0, 1}),
                                          {.sprite = "panel_dark", .sliced = true});
    UiText& levelText =
        UiFactory::Label(levelPill.gameObject(), "TextLevel", UiRect::Fill(), {.text = "LEVEL 1", .fontSize = 52});

    // Clock panel: the level clock writes TimeText and shows FreezeImage over the pill.
    Image& clockPill = UiFactory::Picture(safe, "TransformTimeProgress", UiRect::At(kTop, {20, -40}, {330, 128}, {0.5f, 1}),
                                          {.sprite = "panel_light", .sliced = true});
    GameObject& clockObject = clockPill.gameObject();
    Image& clockIcon =
        UiFactory::Picture(clockObject, "Clock", UiRect::Centre({-112, 4}, {140, 140}), {.sprite = "icon_clock"});
    UiText& timeText = UiFactory::Label(clockObject, "TimeText", UiRect::Centre({44, 0}, {220, 110}),
                                        {.text = "00:00", .fontSize = 68, .color = P::Ink(), .outline = false});
    // Active from the start but invisible at alpha 0. It comes after the icon and the digits, so
    // raising its alpha tints them as well as the pill.
    Image& freeze = UiFactory::Picture(clockObject, "FreezeImage", UiRect::Fill(),
                                       {.sprite = "panel_light", .color = P::Ice().WithAlpha(0), .sliced = true});
    // Stars from the clock set off here. The offset repeats the clock icon's centre, so the two
    // must be moved together.
    RectTransform* clockStart =
        RectOf(UiFactory::Node(clockObject, "RectStart01", UiRect::Centre({-112, 4}, {10, 10})));
    std::vector<Ref<LightEffectNoLoop>> lights;
    const Vec2 sparkleSpots[] = {{-175, 60}, {-55, 70}, {-185, -50}, {-45, -56}};
    // The bound is the length of sparkleSpots: a larger one would read past the array, and a spot
    // added without raising it would not be built.
    for (int i = 0; i < 4; ++i) {
        Image& glow = UiFactory::Picture(clockObject, "LightEffectNoLoop" + std::to_string(i),
                                         UiRect::Centre(sparkleSpots[i], {110, 110}),
                                         {.sprite = "glow", .color = P::Gold()});
        // The Extra Time flight calls DoAnim on each of these when it reaches the clock.
        lights.emplace_back(glow.gameObject().AddComponent<LightEffectNoLoop>());
    }

    // Top-right group: the pause button.
    GameObject& trButton = UiFactory::Node(safe, "TRButton", UiRect::At(kTopRight, {-36, -40}, {150, 150}, {1, 1}));
    Button& pause = UiFactory::MakeButton(trButton, "ButtonPause", UiRect::Fill(),
                                          {.sprite = "button_orange",
                                           .face = ButtonFace::Raised,
                                           .icon = "icon_pause",
                                           .layout = ButtonLayout::Placed,
                                           .iconSize = {86, 86}});

    // Star counter.
    Image& starPill = UiFactory::Picture(safe, "StarPanel", UiRect::At(kTopLeft, {36, -184}, {250, 96}, {0, 1}),
                                         {.sprite = "panel_dark", .sliced = true});
    // The target of the star flights: its position is read on every frame of a flight, and each
    // landing punches its scale.
    Image& starIcon = UiFactory::Picture(starPill.gameObject(), "RectTo",
                                         UiRect::At({0, 0.5f}, {10, 2}, {112, 112}, {0, 0.5f}), {.sprite = "icon_star"});
    // Anchored and aligned to the right, so a growing count extends to the left and its last digit
    // stays put.
    UiText& starCount = UiFactory::Label(
        starPill.gameObject(), "StarQuanlity", UiRect::At({1, 0.5f}, {-24, 0}, {130, 90}, {1, 0.5f}),
        {.text = "0", .fontSize = 56, .color = P::Gold(), .alignment = UiText::Alignment::MiddleRight});

    // Combo bar: the combo bar component of the level is added to "ComboBar" by the play scene.
    GameObject& comboGroup =
        UiFactory::Node(safe, "ComboCanvasGroup", UiRect::At(kTopRight, {-36, -210}, {380, 96}, {1, 1}));
    // The fade sits on the parent of ComboBar, so the multiplier text and the bar fade as one.
    CanvasGroup& comboFade = comboGroup.AddComponent<CanvasGroup>();
    GameObject& combo = UiFactory::Stretch(comboGroup, "ComboBar");
    UiFactory::Label(combo, "ComboText", UiRect::At({0, 0.5f}, {0, 0}, {120, 96}, {0, 0.5f}),
                     {.text = "X1", .fontSize = 60, .color = P::Gold(), .alignment = UiText::Alignment::MiddleLeft});
    UiFactory::ProgressBar(combo, "ComboBarBack", UiRect::At({1, 0.5f}, {0, 0}, {250, 52}, {1, 0.5f}),
                           {.fillName = "ComboBackground"});

    // Flight points: the bend of match stars and the middle of the Extra Time path.
    RectTransform* bend = RectOf(UiFactory::Node(panel, "RectStart", UiRect::Centre({-40, 240}, {10, 10})));
    RectTransform* magic = RectOf(UiFactory::Node(panel, "MagicPos", UiRect::Centre({-380, 300}, {10, 10})));

    // First-level tutorial.
    GameObject& tutorial =
        UiFactory::Node(panel, "TutorialIntruction", UiRect::At(kTop, {0, -330}, {900, 420}, {0.5f, 1}));
    CanvasGroup& tutorialFade = tutorial.AddComponent<CanvasGroup>();
    // Touches must pass through the tutorial, or it would block the very drag it asks the player
    // to make.
    tutorialFade.blocksRaycasts = false;
    // Anchored and pivoted at the top centre, so a resize widens it evenly to both sides and grows
    // it downwards, while its top edge stays in place.
    Image& dialog = UiFactory::Picture(tutorial, "TutorialDialogBg", UiRect::At(kTop, {0, 0}, {720, 150}, {0.5f, 1}),
                                       {.sprite = "panel_light", .sliced = true});
    UiText& tutorialText = UiFactory::Label(dialog.gameObject(), "TutorialText", UiRect::Fill(),
                                            {.text = "", .fontSize = 54, .color = P::Ink(), .outline = false});
    GameObject& rotate =
        UiFactory::Node(tutorial, "TutorialRotateImage", UiRect::At(kTop, {0, -190}, {360, 200}, {0.5f, 1}));
    // A group of its own lets the swipe picture fade during a drag while the bubble beside it
    // stays visible.
    CanvasGroup& rotateFade = rotate.AddComponent<CanvasGroup>();
    UiFactory::Picture(rotate, "Swipe", UiRect::Centre({0, 0}, {420, 120}),
                       {.sprite = "rays", .color = Color::White().WithAlpha(0.5f)});
    UiFactory::Picture(rotate, "Hand", UiRect::Centre({0, -10}, {180, 180}), {.sprite = "icon_hand"});
    UiFactory::Picture(rotate, "Left", UiRect::Centre({-170, 10}, {140, 140}), {.sprite = "icon_swipe_left"});
    UiFactory::Picture(rotate, "Right", UiRect::Centre({170, 10}, {140, 140}), {.sprite = "icon_swipe_right"});

    // Booster buttons and their tutorial overlay (the overlay must stay the third child).
    GameObject& boosters = UiFactory::Stretch(panel, "BoosterCanvasGroup");
    CanvasGroup& boosterFade = boosters.AddComponent<CanvasGroup>();
    // Each call adds one direct child to the group, which makes the buttons children 0 and 1 and
    // the overlay child 2. Anything created in between would shift the overlay.
    BoosterParts hint = MakeBooster(boosters, "ButtonHint", "Hint", {-180, 64}, "icon_hint");
    BoosterParts freezeButton = MakeBooster(boosters, "ButtonFreeze", "Freeze", {180, 64}, "icon_freeze");
    Image& overlay = UiFactory::Picture(boosters, "BoosterTutCanvasgroup", UiRect::Fill(),
                                        {.color = P::Night().WithAlpha(0.72f), .sliced = true, .touches = true});
    CanvasGroup& overlayFade = overlay.gameObject().AddComponent<CanvasGroup>();
    // The bubbles live inside the overlay and start hidden, so one shows only when both it and the
    // overlay are active.
    RectTransform& hintBubble =
        MakeTutBubble(overlay.gameObject(), "TutHintInstruction", "Stuck? Tap for a Hint!", 0.3f);
    RectTransform& freezeBubble =
        MakeTutBubble(overlay.gameObject(), "TutFreezeInstruction", "Tap to freeze the clock!", 0.7f);
    overlay.gameObject().SetActive(false);
    // The hands come after the overlay, so they point from above the button they highlight.
    RectTransform& hintHand = MakeTutHand(boosters, "TutHandHint");
    RectTransform& freezeHand = MakeTutHand(boosters, "TutHandFreeze");

    // The Extra Time booster flying into the clock.
    Image& prebooster = UiFactory::Picture(panel, "PreboosterTimeImage", UiRect::Centre({0, -714}, {120, 120}),
                                           {.sprite = "icon_extra_time"});
    prebooster.gameObject().SetActive(false);

    // The references below have to be set before the root is activated, or the component would
    // wake with empty ones.
    StateGame& game = root.AddComponent<StateGame>();
    game.moveablePanel = RectOf(panel);
    // Nothing in this function adds a CanvasGroup to the root, so this relies on ScreenRoot having
    // done it.
    game._canvasGroup = root.GetComponent<CanvasGroup>();
    game.durationIn = 0.4f;
    game.durationOut = 0.4f;
    game.TextLevel = levelText;
    game.TransformTextLevel = RectOf(levelPill.gameObject());
    game.TransformTimeProgress = RectOf(clockObject);
    game.Clock = RectOf(clockIcon.gameObject());
    game.TimeText = timeText;
    game.FreezeImage = freeze;
    game.ImagePause = UiFactory::FaceOf(pause);
    game.ButtonPause = pause;
    game.Star = &StarTemplate(scene);
    game.RectStart = bend;
    game.RectStart01 = clockStart;
    game.RectTo = RectOf(starIcon.gameObject());
    game.StarQuanlity = starCount;
    game.ComboBar = combo;
    game.ComboCanvasGroup = comboFade;
    game.ButtonHint = hint.button;
    game.ButtonFreeze = freezeButton.button;
    game.HintQuanlity = hint.stock;
    game.FreezeQuanlity = freezeButton.stock;
    game.HintOutOfStock = hint.outOfStock;
    game.FreezeOutOfStock = freezeButton.outOfStock;
    // In both lists index 0 is the locked look and index 1 the unlocked one.
    game.Hints = {Ref<GameObject>(hint.locked), Ref<GameObject>(hint.unlocked)};
    game.Freeze = {Ref<GameObject>(freezeButton.locked), Ref<GameObject>(freezeButton.unlocked)};
    game.BoosterCanvasGroup = boosterFade;
    game.BoosterTutCanvasgroup = overlayFade;
    game.TutHandHint = hintHand;
    game.TutHandFreeze = freezeHand;
    game.TutHintInstruction = hintBubble;
    game.TutFreezeInstruction = freezeBubble;
    game.TutorialIntruction = tutorialFade;
    game.TutorialDialogBg = RectOf(dialog.gameObject());
    game.TutorialText = tutorialText;
    game.TutorialRotateImage = rotateFade;
    game.PreboosterTimeImage = RectOf(prebooster.gameObject());
    game.MagicPos = magic;
    game.LightEffectNoLoops = std::move(lights);
    game.TRButton = trButton;

    // The pause button's face is the screen's pause image.
    UiFactory::FaceObjectOf(pause)->SetName("ImagePause");
    pause.onClick.Subscribe(game, [&game] { game.OnPauseClicked(); });
    hint.button->onClick.Subscribe(game, [&game] { game.OnHintClicked(); });
    freezeButton.button->onClick.Subscribe(game, [&game] { game.OnFreezeTimeClicked(); });

    tutorial.SetActive(false);
    // Hidden separately from its parent, because PlayTutorialState1 activates the tutorial but the
    // swipe picture must wait for PlayTutorialState2.
    rotate.SetActive(false);
    root.SetActive(true);
    return game;
}

}  // namespace pl
