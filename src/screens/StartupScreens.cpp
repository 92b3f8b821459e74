/*
 * Stacks up to three full-screen cards over the game: the loading scene, the tracking pre-prompt
 * and the crash notice. The loader's callback hides the loading scene and shows the prompt if the
 * choice was still NotAsked; the prompt's callback, or otherwise the loader's own, then runs
 * openGame, which reveals the notice if a report was pending. Without a loading scene openGame
 * runs at once, and neither prompt nor loader is built. The result carries references to the
 * notice, the prompt and the loader.
 */
#include "screens/StartupScreens.h"

#include <string>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "profile/GameData.h"
#include "screens/StateManager.h"
#include "presentation/GButton.h"
#include "presentation/UiFactory.h"
#include "services/ATTController.h"
#include "services/CrashReporter.h"
#include "services/SceneLoader.h"

namespace pl {

namespace {

using P = UiPalette;

// Takes touches over the whole screen, so that nothing under the card's surroundings reacts to a
// tap.
GameObject& Backdrop(GameObject& root, const char* name, Color color) {
    return UiFactory::Picture(root, name, UiRect::Fill(), {.color = color, .touches = true}).gameObject();
}

GameObject& Card(GameObject& root, const char* name, const char* title, Vec2 size) {
    // The card takes touches too: in the tracking prompt a full-screen button lies behind it, and
    // a tap on the card must not count as a tap on that button.
    Image& card = UiFactory::Picture(root, name, UiRect::Centre({0, -40}, size),
                                     {.sprite = "panel_light", .sliced = true, .touches = true});
    Image& ribbon = UiFactory::Picture(card.gameObject(), "Ribbon", UiRect::At({0.5f, 1}, {0, 0}, {size.x * 0.8f, 150}),
                                       {.sprite = "button_blue", .sliced = true});
    UiFactory::Label(ribbon.gameObject(), "Title", UiRect::Fill(), {.text = title, .fontSize = 72});
    return card.gameObject();
}

// Body text is dark and without an outline because it lies on the light panel, unlike the ribbon
// titles.
void Text(GameObject& parent, const char* name, Vec2 position, Vec2 size, const std::string& text, float fontSize = 44) {
    UiFactory::Label(parent, name, UiRect::Centre(position, size),
                     {.text = text, .fontSize = fontSize, .color = P::Ink(), .bold = false, .outline = false});
}

Button& Action(GameObject& parent, const char* name, Vec2 position, Vec2 size, const char* caption,
               const char* sprite = "button_green", float fontSize = 58) {
    return UiFactory::MakeButton(parent, name, UiRect::Centre(position, size),
                                 {.sprite = sprite, .face = ButtonFace::Raised, .caption = caption,
                                  .layout = ButtonLayout::Placed, .fontSize = fontSize});
}

// A path cut to what one line of the card holds: its end, the folder and the file's name,
// is what a player reads out to support. Cut on a character's first byte.
std::string FitPath(const std::string& path, size_t most = 48) {
    // Lengths are in bytes, not characters, so a path with accented letters is cut sooner than its
    // visible length suggests.
    if (path.size() <= most) return path;
    // Three of the bytes go to the dots, so `most` must be at least 3. A path of 60 bytes is cut
    // at 60 - 45 = 15 and keeps its last 45. If byte 15 is inside a UTF-8 character, the loop
    // moves on to the next first byte and the result is a little shorter.
    size_t from = path.size() - (most - 3);
    while (from < path.size() && (static_cast<unsigned char>(path[from]) & 0xC0) == 0x80) ++from;
    return "..." + path.substr(from);
}

// A card over a full backdrop, like a pop-up: on any screen shape the card shrinks to
// stay whole while the backdrop still covers everything.
GameObject& Root(Scene& scene, const char* name, int sortingOrder) {
    GameObject& root = UiFactory::ScreenRoot(scene, name, sortingOrder);
    root.GetComponent<Canvas>()->shrinkToFit = true;
    return root;
}

}  // namespace

// Ten above the input shield, so these cards stay usable while the shield is up. The notice sits
// at this order, the prompt one higher and the loading scene two higher, so that each covers the
// one that follows it.
int StartupScreens::SortingOrder() { return StateManager::kShieldSortingOrder + 10; }

StartupScreens StartupScreens::Build(Scene& scene, const StartupScreensDef& def) {
    StartupScreens out;

    // ---- crash notice -----------------------------------------------------------------
    GameObject* notice = nullptr;
    // With no pending report nothing is built here: `notice` stays null and openGame has nothing
    // to show.
    if (auto report = CrashReporter::TakePendingReport(def.dataDir)) {
        GameObject& root = Root(scene, "CrashNotice", SortingOrder());
        Backdrop(root, "Dim", P::Night().WithAlpha(0.7f));
        GameObject& card = Card(root, "Panel", "SORRY!", {900, 820});
        // The rows are stacked around the card's centre: the message spans 240 down to 20, the
        // summary 10 to -70, the path -80 to -160 and the button -215 to -365. The card ends at
        // -410, so a taller row means moving those below it.
        Text(card, "Message", {0, 130}, {800, 220},
             "The game closed unexpectedly last time. A report of what happened was kept.", 44);
        Text(card, "What", {0, -30}, {820, 80}, CrashReporter::Summary(report->text), 34);
        Text(card, "Where", {0, -120}, {820, 80}, FitPath(report->path), 26);
        Button& ok = Action(card, "ButtonOk", {0, -290}, {420, 150}, "OK");
        // Capturing `root` by reference holds after Build returns, because it names the scene
        // object and not a local. The same goes for the other handlers below.
        ok.onClick.Subscribe(root, [&root] { root.SetActive(false); });
        root.SetActive(false);
        notice = &root;
        out.crashNotice = root;
        out.crashReportPath = report->path;
    }
    // The pointer is copied into the lambda because the prompt and the loader keep it and call it
    // after Build has returned.
    const auto openGame = [notice] {
        if (notice) notice->SetActive(true);
    };
    if (!def.loadingScene) {
        openGame();
        return out;
    }

    // ---- tracking pre-prompt ------------------------------------------------------------
    GameObject& promptRoot = Root(scene, "TrackingPrompt", SortingOrder() + 1);
    GameObject& dim = Backdrop(promptRoot, "Dim", P::Navy());
    // The full-screen button is clear over the backdrop: disabled, it must not tint it.
    Image& backgroundHit = UiFactory::Picture(dim, "Background", UiRect::Fill(), {.color = Color::Clear(), .touches = true});
    Button& backgroundButton = backgroundHit.gameObject().AddComponent<Button>();
    // It answers a tap like any button (the refusal sound while not yet tappable), but a
    // whole screen does not sink.
    backgroundHit.gameObject().AddComponent<GButton>().isShadowLike = false;
    UiText& tapHint = UiFactory::Label(dim, "TapHint", UiRect::At({0.5f, 0}, {0, 160}, {900, 80}),
                                       {.text = "Tap anywhere to continue", .fontSize = 44, .color = P::Ice()});
    GameObject& hint = tapHint.gameObject();
    hint.SetActive(false);
    GameObject& ask = Card(promptRoot, "AskingShowNativePart", "YOUR DATA", {940, 1180});
    Text(ask, "Why", {0, 300}, {840, 300},
         "Pebble Loft counts what happens in its levels to make them better. May it keep that record for this device?",
         42);
    Button& allow = Action(ask, "ButtonAllow", {0, 60}, {640, 150}, "ALLOW");
    Button& notTrack = Action(ask, "ButtonAskNotToTrack", {0, -120}, {640, 150}, "DON'T TRACK", "button_orange");
    // The two smaller buttons share a row: 360 wide and centred at -190 and 190, they leave a gap
    // of 20 between them.
    Button& notNow = Action(ask, "ButtonNotNow", {-190, -300}, {360, 130}, "NOT NOW", "button_grey", 46);
    Button& settings = Action(ask, "ButtonGoToSetting", {190, -300}, {360, 130}, "SETTINGS", "button_blue", 46);
    ATTController& prompt = promptRoot.AddComponent<ATTController>();
    prompt.AskingShowNativePart = ask;
    prompt.Background = backgroundButton;
    // Off from the start, so that a stray tap beside the card cannot pass for an answer.
    backgroundButton.interactable = false;
    allow.onClick.Subscribe(prompt, [&prompt, &ask, &hint] {
        prompt.OnAllowclicked();
        // The answer is given: the card goes and the tap hint is left.
        ask.SetActive(false);
        hint.SetActive(true);
    });
    // The other answers go straight to the controller; the card and the hint are not changed here.
    notTrack.onClick.Subscribe(prompt, [&prompt] { prompt.OnAskAppNotToTrackClicked(); });
    notNow.onClick.Subscribe(prompt, [&prompt] { prompt.OnNotNowClicked(); });
    settings.onClick.Subscribe(prompt, [&prompt] { prompt.OnGoToSettingClicked(); });
    backgroundButton.onClick.Subscribe(prompt, [&prompt] { prompt.OnBackgroundClicked(); });
    // Runs when the controller is done with the prompt. The prompt has to go first, since its root
    // is sorted above the crash notice that openGame may show.
    prompt.openGameScene = [&promptRoot, openGame] {
        promptRoot.SetActive(false);
        openGame();
    };
    // Stays hidden until the loader's callback below finds that the player still has to be asked.
    promptRoot.SetActive(false);
    out.prompt = prompt;

    // ---- loading scene ------------------------------------------------------------------
    GameObject& loadingRoot = Root(scene, "Loading", SortingOrder() + 2);
    GameObject& back = Backdrop(loadingRoot, "Backdrop", P::Navy());
    UiFactory::Picture(back, "Rays", UiRect::Centre({0, 260}, {900, 900}), {.sprite = "rays", .color = P::Gold().WithAlpha(0.35f)});
    UiFactory::Picture(back, "Star", UiRect::Centre({0, 260}, {320, 320}), {.sprite = "icon_star"});
    UiFactory::Label(back, "Title", UiRect::Centre({0, -60}, {1000, 180}),
                     {.text = "PEBBLE LOFT", .fontSize = 130, .color = P::Gold(), .outlineColor = P::Ember()});
    UiFactory::Label(back, "Status", UiRect::At({0.5f, 0}, {0, 220}, {800, 80}),
                     {.text = "LOADING...", .fontSize = 50, .color = P::Ice()});

    GameObject& splash = Card(loadingRoot, "FirstSplash", "WELCOME!", {940, 1000});
    Text(splash, "Message", {0, 180}, {840, 380},
         "Match three of a kind to clear the ball.\n\nYour progress stays on this device. What the game reports is "
         "written to a log beside your profile.",
         40);
    Button& accept = Action(splash, "ButtonAccept", {0, -290}, {520, 160}, "ACCEPT");
    // The flag is read once, while building: the welcome card is visible from the start if it is
    // set and hidden if not.
    splash.SetActive(GameData::GetFlag("firstSplash"));

    SceneLoader& loader = loadingRoot.AddComponent<SceneLoader>();
    loader.firstSplashPanel1 = splash;
    accept.onClick.Subscribe(loader, [&loader] { loader.AcceptClicked(); });
    // The choice is read now and copied into the callback, so a change made while loading does not
    // alter which way it goes.
    const bool ask_ = GameData::GetTrackingChoice() == GameData::TrackingChoice::NotAsked;
    // Exactly one way leads on from here. If the player is to be asked, the prompt is shown and
    // openGame waits for its answer; otherwise openGame runs at once.
    loader.allowSceneActivation = [&loadingRoot, &promptRoot, ask_, openGame] {
        loadingRoot.SetActive(false);
        if (ask_) {
            promptRoot.SetActive(true);
        } else {
            openGame();
        }
    };
    out.loader = loader;
    return out;
}

}  // namespace pl
