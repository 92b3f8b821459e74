// The settings pop-up at the 1080x1920 reference size: a titled panel with the
// leaderboard player's name, the two switches, then feedback, rating and leaderboard
// buttons; and the name editor, a key pad that covers the panel while it is open.
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/UiText.h"
#include "screens/StateSetting.h"
#include "presentation/UiFactory.h"

namespace pl {

namespace {

// One look for the letter keys and the four command keys. It only builds the button; the caller
// subscribes the handler.
Button& Key(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, const char* sprite, const std::string& caption,
            float fontSize) {
    return UiFactory::MakeButton(parent, name, UiRect::Centre(at, size),
                                 {.sprite = sprite, .caption = caption, .layout = ButtonLayout::Placed, .fontSize = fontSize});
}

// The key pad: the draft name on top, the letters and digits in six rows of six, then
// cancel, space, delete and OK.
void BuildNameEditor(StateSetting& setting, GameObject& panel) {
    using F = UiFactory;
    using P = UiFactory::Palette;
    // Fills the panel and takes touches itself, so a tap between two keys does not land on a
    // settings button underneath.
    Image& cover = F::Picture(panel, "NameEditor", UiRect::Fill(), {.sprite = "panel_light", .sliced = true, .touches = true});
    GameObject& editor = cover.gameObject();
    F::Label(editor, "Title", UiRect::Centre({0, 470}, {700, 70}),
             {.text = "YOUR NAME", .fontSize = 54, .color = P::Ink(), .outline = false});
    Image& field = F::Picture(editor, "Field", UiRect::Centre({0, 370}, {720, 110}), {.sprite = "panel_dark", .sliced = true});
    // The lone bar is what ShowDraft writes for an empty draft.
    setting.NameDraft = F::Label(field.gameObject(), "NameDraft", UiRect::Fill(), {.text = "_", .fontSize = 60});
    const std::string keys = StateSetting::kKeys;
    // Column is i % 6 and row is i / 6. A (i = 0) sits at (-300, 235), F (5) at (300, 235), G (6)
    // starts the next row at (-300, 130), and 9 (35) ends the pad at (300, -290). Steps of 120 and
    // 105 leave 10 between keys of 110 by 95. A longer kKeys would start a seventh row and run
    // into the command keys.
    for (size_t i = 0; i < keys.size(); ++i) {
        const char key = keys[i];
        const Vec2 at{-300 + 120 * float(i % 6), 235 - 105 * float(i / 6)};
        Button& b = Key(editor, std::string("Key") + key, at, {110, 95}, "button_blue", std::string(1, key), 50);
        // The letter is captured by value, because the loop variable is gone by the time the key
        // is tapped.
        b.onClick.Subscribe(setting, [&setting, key] { setting.OnNameKeyClicked(key); });
    }
    // The widths differ, so the centres are uneven to keep the gaps at 15: CANCEL spans -400 to
    // -170, SPACE -155 to 45, DEL 60 to 210 and OK 225 to 375. The top edge at -365 clears the
    // last row of keys, which ends at -337.5.
    Button& cancel = Key(editor, "ButtonNameCancel", {-285, -420}, {230, 110}, "button_grey", "CANCEL", 40);
    Button& space = Key(editor, "ButtonNameSpace", {-55, -420}, {200, 110}, "button_blue", "SPACE", 40);
    Button& del = Key(editor, "ButtonNameDelete", {135, -420}, {150, 110}, "button_orange", "DEL", 40);
    Button& ok = Key(editor, "ButtonNameOk", {300, -420}, {150, 110}, "button_green", "OK", 46);
    cancel.onClick.Subscribe(setting, [&setting] { setting.OnNameCancelClicked(); });
    space.onClick.Subscribe(setting, [&setting] { setting.OnNameSpaceClicked(); });
    del.onClick.Subscribe(setting, [&setting] { setting.OnNameDeleteClicked(); });
    ok.onClick.Subscribe(setting, [&setting] { setting.OnNameOkClicked(); });
    setting.NameEditor = editor;
    // Hidden only after everything in it is built; OnEditNameClicked shows it.
    editor.SetActive(false);
}

}  // namespace

StateSetting& StateSetting::Create(Scene& scene) {
    PopupFrame frame = UiFactory::Popup(scene, {.name = "Setting",
                                                .title = "SETTINGS",
                                                .panelSize = {860, 1120},
                                                .look = PopupLook::TitleBar,
                                                .panelName = "Background",
                                                .closeButton = false});
    GameObject& panel = frame.panel->gameObject();

    Button& close = UiFactory::MakeButton(panel, "ButtonClose", UiRect::At({1, 1}, {-30, -20}, {120, 120}),
                                          {.sprite = "button_red", .icon = "icon_close"});
    // The picture is the whole button here, with no round face behind it as in the pause pop-up.
    // The "on" sprite is just a start value, as OnEnter sets the picture from the stored setting.
    Button& sound = UiFactory::MakeButton(panel, "Sound", UiRect::Centre({-130, 250}, {170, 170}),
                                          {.sprite = "icon_sound_on", .face = ButtonFace::Picture});
    Button& vibrate = UiFactory::MakeButton(panel, "Vibrate", UiRect::Centre({130, 250}, {170, 170}),
                                            {.sprite = "icon_vibrate_on", .face = ButtonFace::Picture});
    // This button and the two below it are 160 high and 190 apart, which leaves gaps of 30.
    Button& mail = UiFactory::MakeButton(panel, "ButtonMailUs", UiRect::Centre({0, 30}, {600, 160}),
                                         {.caption = "FEEDBACK"});
    Button& rating = UiFactory::MakeButton(panel, "ButtonRating", UiRect::Centre({0, -160}, {600, 160}),
                                           {.sprite = "button_orange", .icon = "icon_star", .caption = "RATE US"});
    Button& board = UiFactory::MakeButton(panel, "ButtonLeaderboard", UiRect::Centre({0, -350}, {600, 160}),
                                          {.sprite = "button_blue", .icon = "icon_leaderboard", .caption = "RANKING"});

    // The leaderboard player's name, above the switches.
    Image& playerRow = UiFactory::Picture(panel, "PlayerRow", UiRect::Centre({0, 430}, {700, 110}),
                                          {.sprite = "panel_dark", .sliced = true});
    // Across the 700 wide row the caption spans -340 to -160, the name -160 to 180 and the EDIT
    // button 200 to 340. Widening one means moving its neighbours.
    UiFactory::Label(playerRow.gameObject(), "Caption", UiRect::Centre({-250, 0}, {180, 80}),
                     {.text = "PLAYER", .fontSize = 34, .outline = false, .alignment = UiText::Alignment::MiddleLeft});
    // Stays empty until UpdatePlayerName fills it on entry, or hides the whole row when there is
    // no name.
    UiText& playerName = UiFactory::Label(playerRow.gameObject(), "PlayerName", UiRect::Centre({10, 0}, {340, 90}),
                                          {.text = "", .fontSize = 48, .alignment = UiText::Alignment::MiddleLeft});
    Button& editName = UiFactory::MakeButton(playerRow.gameObject(), "ButtonEditName", UiRect::Centre({270, 0}, {140, 84}),
                                             {.sprite = "button_orange", .caption = "EDIT", .layout = ButtonLayout::Placed,
                                              .fontSize = 38});

    // Needed before BuildNameEditor, which stores its references in the component and subscribes
    // the keys to it.
    StateSetting& setting = frame.root->AddComponent<StateSetting>();
    setting.PlayerRow = playerRow.gameObject();
    setting.PlayerName = playerName;
    editName.onClick.Subscribe(setting, [&setting] { setting.OnEditNameClicked(); });
    // Comes after the panel's other widgets, so that the editor lies over them.
    BuildNameEditor(setting, panel);
    setting.Attach(frame);
    setting.Background = frame.panel;
    // With a picture face the image to swap is the button's own, not an icon child, so it is
    // fetched from the button's object.
    setting.Sound = sound.gameObject().GetComponent<Image>();
    setting.Vibrate = vibrate.gameObject().GetComponent<Image>();
    // These two fields have the last word on the panel's size and place. They match panelSize
    // above at present; changing only panelSize would have no effect on the finished panel.
    // Background must be set before this, as it is used without a null check.
    setting.Background->sizeDelta = setting.NotFullSize;
    setting.Background->anchoredPosition = setting.NotFullPos;

    // The captures refer to the component on the pop-up's root, so they remain valid after this
    // function returns.
    close.onClick.Subscribe(setting, [&setting] { setting.OnCloseClicked(); });
    sound.onClick.Subscribe(setting, [&setting] { setting.OnSoundClicked(); });
    vibrate.onClick.Subscribe(setting, [&setting] { setting.OnVibrateClicked(); });
    mail.onClick.Subscribe(setting, [&setting] { setting.OnMailUsClicked(); });
    rating.onClick.Subscribe(setting, [&setting] { setting.OnRatingClicked(); });
    board.onClick.Subscribe(setting, [&setting] { setting.OnLeaderboardClicked(); });
    return setting;
}

}  // namespace pl
