#pragma once
// The play scene: everything a level needs that the game does not create itself, laid out
// for a portrait screen, then the game's own set-up on top.
//
//   camera          above and in front of the ball; turned to (55, 0, 0) when play starts,
//                   it sees the ball in the upper middle of the screen and the tray below
//   ball            the root `GameParent` with its SphereContainer, the glass `SphereParent`
//                   (diameter 1 at scale 1; the game scales it), the spawn point `SpawnPos`
//   tray            seven `ObjectHolder` slot markers on a tray, between the ball and the
//                   camera, below the ball on screen
//   effects         the match burst and the four win bursts
//   magnet          the Magnet booster's model with its two poles, hidden until it is used
//   markers         `HintWorld`, `FreezeWorld`, `ComboWorld`: where the booster buttons and
//                   the combo bar sit on screen
//   tutorial        three kinds in a fixed layout facing the camera (level 0)
//   butterflies     the flying butterflies in the order the tray's matches pick them, the
//                   flight paths of "ButterflyPaths" (hidden) and the butterfly manager,
//                   which warms the pool with one of each flying butterfly
// then the level controller's SetupScene, the screens and the screen manager's start.
//
//   PlaySceneBuilder::Build(scene, PlaySceneDef{.playerName = "Ada"});
//   PlaySceneBuilder::StartLevel(scene, 3);   // --level 3
#include <memory>

#include <functional>
#include <string>
#include <vector>

#include "platform/MathTypes.h"
#include "services/AppEnvironment.h"
#include "services/NetworkAdapterConfig.h"
#include "services/TrackingManager.h"

namespace pl {

class AnonymousSignIn;
class HouseVideoNetwork;
class HttpClient;
class Prefab;
class Scene;

struct PlaySceneDef {
    // Distance of the camera from the ball's centre, and its pitch once play starts.
    float cameraDistance = 14;
    float cameraPitch = 55;
    float fieldOfView = 60;
    // How far above the middle of the screen the ball's centre sits, in half screen heights.
    float ballAbove = 0.2f;
    Color background{0.52f, 0.62f, 0.96f, 1};
    // The tray: its height on screen (0 bottom, 1 top) and its depth along the view.
    float trayScreenY = 0.215f;
    float trayDepth = 12.6f;
    // Heights on screen of the booster buttons and the combo bar.
    float boosterScreenY = 0.085f;
    float comboScreenY = 0.865f;
    // The three tutorial kinds, from "Pack00".
    std::vector<std::string> tutorialKinds{"heart", "star", "donut"};
    // The build's settings (store host, support address) and what start-up read of the
    // device, for the rating and the feedback mail.
    AppEnvironmentDef environment;
    // The local leaderboard player's name until the player renames it (the system's user
    // name at start-up); empty: "Player".
    std::string playerName;
    // Borrowed; the outside services' transport. Null: every service acts as unconfigured.
    HttpClient* http = nullptr;
    // The profile's folder: the remote settings cache and the local leaderboard live
    // there. Empty: neither is kept past the run.
    std::string dataDir;
    // Settings of the build (environment at start-up); empty: no such server.
    std::string remoteConfigUrl;
    // Analytics settings (the collector, the database, the attribution secrets, the
    // opt-out); the transport and the data folder are filled in from the two above.
    TrackingManagerDef analytics;
    // The loading scene, the first-start panel and the tracking pre-prompt before home (a
    // window played by hand); off, the game is open from the first frame (driven runs).
    bool loadingScene = false;
    // The frame-rate readout in the top-left corner.
    bool fps = false;
    // The network starts cut (--offline); the hook cuts or restores the transport when a
    // cut is simulated later (the driver's "net").
    bool offline = false;
    std::function<void(bool cut)> setNetworkCut;
    // The anonymous account's sign-in; null: the local one, kept in the scene's profile.
    std::shared_ptr<AnonymousSignIn> signIn;
    // The rewarded videos' network, with the full-screen player that shows its videos;
    // null: no network, every video offer stays greyed out.
    std::shared_ptr<HouseVideoNetwork> houseVideos;
    // The video network's application keys, settings of the build.
    NetworkAdapterConfig adsConfig;
};

class PlaySceneBuilder {
public:
    static void Build(Scene& scene, const PlaySceneDef& def = {});

    // Straight into play at `level`, as `--level N` and the driver's start_level do: the
    // profile's "level" becomes `level`, open pop-ups close, the camera turns to the ball,
    // the level starts and the game screen comes up.
    static void StartLevel(Scene& scene, int level);

    // The flying-butterfly templates ordered for the tray: entry 0, 1 and 2 fly for the
    // objects whose names start with "1", "2" and "3". Each digit's colour is read from the
    // butterfly objects' names ("1_butterfly_orange" -> "butterfly_orange"); where that says
    // nothing, the flying templates are taken in their folder order.
    static std::vector<const Prefab*> OrderButterflies(const std::vector<const Prefab*>& objects,
                                                       const std::vector<const Prefab*>& flying);
};

}  // namespace pl
