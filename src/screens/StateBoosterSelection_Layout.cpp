// The booster selection card: the level, the Magnet and Extra Time tiles (locked, off, on,
// or out of stock) and Play.
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "screens/StateBoosterSelection.h"
#include "presentation/UiFactory.h"

namespace pl {

namespace {

using P = UiFactory::Palette;

// Carries one tile's parts from MakeTile to BuildLayout, which puts them into the selection's
// Refs. The raw pointers own nothing and are needed only while the card is being built.
struct TileParts {
    Button* button = nullptr;
    GameObject* locked = nullptr;
    GameObject* unlocked = nullptr;
    GameObject* active = nullptr;
    GameObject* inactive = nullptr;
    GameObject* outOfStock = nullptr;
    UiText* quantity = nullptr;
};

// Builds the locked and the unlocked look of one tile in the same place and leaves the choice
// between them to UpdatePreboosterAvaiability. The prefix goes into the part names, which keeps
// the two tiles' objects apart. unlockShown is the level number as the player reads it, not the
// zero-based index.
TileParts MakeTile(GameObject& card, const std::string& buttonName, const std::string& prefix, const std::string& icon,
                   const std::string& caption, int unlockShown, Vec2 position) {
    TileParts t;
    t.button = &UiFactory::MakeButton(card, buttonName, UiRect::Centre(position, {320, 360}),
                                      {.sprite = "panel_light", .face = ButtonFace::Raised});
    // Dereferenced without a check, so the button must be of a kind that has a face object, as the
    // raised one made above is.
    GameObject& face = *UiFactory::FaceObjectOf(*t.button);

    GameObject& locked = UiFactory::Stretch(face, prefix + "LockedPart");
    // The same sprite as on the unlocked side, darkened by its tint, so the player can see which
    // booster is still to come.
    UiFactory::Picture(locked, "Icon", UiRect::Centre({0, 40}, {190, 190}),
                       {.sprite = icon, .color = Color{0.55f, 0.55f, 0.6f, 1}});
    UiFactory::Picture(locked, "Lock", UiRect::Centre({0, 30}, {120, 120}), {.sprite = "icon_lock"});
    UiFactory::Label(locked, "Unlock", UiRect::Centre({0, -120}, {300, 70}),
                     {.text = "LEVEL " + std::to_string(unlockShown), .fontSize = 44, .color = P::Ink(), .outline = false});
    t.locked = &locked;

    GameObject& unlocked = UiFactory::Stretch(face, prefix + "UnlockedPart");
    UiFactory::Picture(unlocked, "Icon", UiRect::Centre({0, 40}, {200, 200}), {.sprite = icon});
    UiFactory::Label(unlocked, "Caption", UiRect::Centre({0, -120}, {300, 70}),
                     {.text = caption, .fontSize = 44, .color = P::Ink(), .outline = false});
    // Mirrors the state badge: the count is centred at x -100 and the badge at x 100, each 100
    // wide, which leaves 100 between them and keeps both inside the 320 wide tile.
    Image& count = UiFactory::Picture(unlocked, "Count", UiRect::Centre({-100, 130}, {100, 80}),
                                      {.sprite = "panel_dark", .sliced = true});
    // The "0" stands until UpdatePreboosterQuantity writes a stock above zero.
    t.quantity = &UiFactory::Label(count.gameObject(), prefix + "Quantity", UiRect::Fill(), {.text = "0", .fontSize = 48});

    // The three states of the tile's corner badge, one shown at a time.
    const UiRect badge = UiRect::Centre({100, 130}, {100, 92});
    // All three use the same rectangle, so a change of state alters the look and not the place.
    // They are children of the unlocked part, so a locked tile hides them even though Deactivate
    // has set one of them active.
    Image& on = UiFactory::Picture(unlocked, prefix + "ActivePart", badge, {.sprite = "button_green", .sliced = true});
    UiFactory::Picture(on.gameObject(), "Check", UiRect::Centre({0, 4}, {60, 60}), {.sprite = "icon_check"});
    t.active = &on.gameObject();
    Image& off = UiFactory::Picture(unlocked, prefix + "DisactivePart", badge, {.sprite = "button_grey", .sliced = true});
    t.inactive = &off.gameObject();
    Image& plus =
        UiFactory::Picture(unlocked, prefix + "OutOfStockPart", badge, {.sprite = "button_orange", .sliced = true});
    UiFactory::Picture(plus.gameObject(), "Plus", UiRect::Centre({0, 4}, {56, 56}), {.sprite = "icon_plus"});
    t.outOfStock = &plus.gameObject();
    t.unlocked = &unlocked;
    return t;
}

}  // namespace

StateBoosterSelection& StateBoosterSelection::BuildLayout(Scene& scene, int sortingOrder) {
    // The title is a placeholder: LevelText refers to it below, and OnEnter writes the current
    // level into it.
    PopupFrame f = UiFactory::Popup(
        scene, {.name = "StateBoosterSelect", .title = "LEVEL 1", .panelSize = {900, 1040}, .sortingOrder = sortingOrder});
    GameObject& card = f.panel->gameObject();
    UiFactory::Label(card, "Prompt", UiRect::Centre({0, 300}, {780, 80}),
                     {.text = "Pick your boosters", .fontSize = 52, .color = P::Ink(), .outline = false});
    // The number shown is the lock limit plus 2: one step to the first open index, one more
    // because levels are shown counting from 1. Magnet opens at index 14, shown as LEVEL 15, and
    // Extra Time at index 19, shown as LEVEL 20. A change to the limits carries over by itself.
    TileParts magnet =
        MakeTile(card, "ButtonMagnet", "Magnet", "icon_magnet", "MAGNET", kMagnetLockedUpTo + 2, {-180, 40});
    // With centres at -180 and 180 and a width of 320, the tiles leave a gap of 40 between them.
    TileParts time =
        MakeTile(card, "ButtonTimeBooster", "Time", "icon_extra_time", "+60 SEC", kTimeLockedUpTo + 2, {180, 40});
    Button& play = UiFactory::MakeButton(card, "ButtonPlay", UiRect::Centre({0, -330}, {560, 180}),
                                         {.sprite = "button_green",
                                          .face = ButtonFace::Raised,
                                          .caption = "PLAY",
                                          .layout = ButtonLayout::Placed,
                                          .fontSize = 84});

    // The screen code passes over a null Ref in silence, so a part left unassigned here would
    // raise no error and simply stop being updated.
    StateBoosterSelection& selection = f.root->AddComponent<StateBoosterSelection>();
    selection.Attach(f);
    selection.LevelText = f.title;
    f.title->gameObject().SetName("LevelText");
    selection.ButtonPlay = play;
    // Held as an object and not as a Button, because OnEnter shows or hides it whole instead of
    // disabling it.
    selection.ButtonClose = f.close->gameObject();
    selection.ButtonMagnet = magnet.button;
    selection.ButtonTimeBooster = time.button;
    selection.MagnetLockedPart = magnet.locked;
    selection.MagnetUnlockedPart = magnet.unlocked;
    selection.MagnetActivePart = magnet.active;
    selection.MagnetDisactivePart = magnet.inactive;
    selection.MagnetOutOfStockPart = magnet.outOfStock;
    selection.MagnetQuantity = magnet.quantity;
    selection.TimeLockedPart = time.locked;
    selection.TimeUnlockedPart = time.unlocked;
    selection.TimeActivePart = time.active;
    selection.TimeDisactivePart = time.inactive;
    selection.TimeOutOfStockPart = time.outOfStock;
    selection.TimeQuantity = time.quantity;

    // The handlers capture the component itself, not a local of this function, so they stay valid
    // after it returns for as long as the component lives. The tiles go to the On...Clicked
    // methods and not to Activate, since a press must be able to switch off or open the shop as
    // well.
    f.close->onClick.Subscribe(selection, [&selection] { selection.OnCloseClicked(); });
    play.onClick.Subscribe(selection, [&selection] { selection.OnPlayClicked(); });
    magnet.button->onClick.Subscribe(selection, [&selection] { selection.OnMagnetClicked(); });
    time.button->onClick.Subscribe(selection, [&selection] { selection.OnTimeBoosterClicked(); });
    return selection;
}

}  // namespace pl
