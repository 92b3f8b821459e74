#include "app/PlaySceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/GameScreenFit.h"
#include "gameplay/BallPhysics.h"
#include "gameplay/ButterflyManager.h"
#include "gameplay/ClockController.h"
#include "gameplay/ComboBar.h"
#include "gameplay/GameManager.h"
#include "gameplay/ObjectHolder.h"
#include "gameplay/PathManager.h"
#include "gameplay/TemplateBuilders.h"
#include "gameplay/TouchSurface.h"
#include "platform/TouchCatcher.h"
#include "platform/BezierPath.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Log.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SphereContainer.h"
#include "platform/TweenService.h"
#include "presentation/AudioSystem.h"
#include "presentation/FPSDisplay.h"
#include "profile/GameData.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/UiText.h"
#include "presentation/UiFactory.h"
#include "presentation/SaveProblemNotice.h"
#include "screens/ScreensBuilder.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"
#include "presentation/AlertDialog.h"
#include "services/AdsManager.h"
#include "services/HouseVideoNetwork.h"
#include "services/HouseVideoPlayer.h"
#include "services/AnonymousAuth.h"
#include "services/LeaderboardServiceMgr.h"
#include "services/LocalLeaderboardService.h"
#include "screens/StateLeaderboard.h"
#include "services/AppEnvironment.h"
#include "screens/StartupScreens.h"
#include "services/CrashReportInit.h"
#include "services/HttpRemoteConfigService.h"
#include "services/LocalAnalyticsPlatform.h"
#include "services/LocalPlatformServices.h"
#include "services/NoInternetController.h"
#include "services/PushMessaging.h"
#include "services/ServicesBootstrap.h"
#include "services/RemoteConfigMgr.h"

namespace pl {

namespace {

std::string DataFile(const std::string& dir, const char* name) {
    return dir.empty() ? std::string() : (std::filesystem::path(dir) / name).string();
}

// Seven slots one unit apart, centred, as the tray mesh has them.
constexpr float kSlotSpacing = 1.0f;
// Until the game sizes the ball to the screen: the largest ball it makes.
constexpr float kLargestRadius = 4.18f;

// ---- camera and ball ------------------------------------------------------------------

Camera& BuildCamera(Scene& scene, const PlaySceneDef& def) {
    GameObject& go = scene.CreateObject("Main Camera");
    // The ball's centre sits `ballAbove` half-heights above the middle of the screen: the
    // line to it is that much less steep than the camera's pitch.
    const float halfTan = std::tan(def.fieldOfView * 0.5f * kDegToRad);
    const float above = std::atan(def.ballAbove * halfTan) * kRadToDeg;
    const Quat toBall = EulerDegrees(def.cameraPitch - above, 0, 0);
    go.transform().SetPositionAndRotation(-(toBall * Vec3{0, 0, 1}) * def.cameraDistance,
                                          EulerDegrees(def.cameraPitch, 0, 0));
    Camera& camera = go.AddComponent<Camera>();
    camera.fieldOfView = def.fieldOfView;
    camera.background = def.background;
    return camera;
}

void BuildBall(Scene& scene, GameManager& gm) {
    GameObject& root = scene.CreateObject("GameParent");
    // The game sets the wall's radius to the ball's once it knows the screen.
    root.AddComponent<SphereContainer>(BallPhysics::Container(kLargestRadius));
    gm.GameParent = root;

    // Not a child of the root: a turning sphere looks the same, and the objects are then
    // the root's only children.
    GameObject& sphere = scene.CreateObject("SphereParent");
    auto& glass = sphere.AddComponent<MeshRenderer>();
    glass.meshPath = "meshes/ball.mesh";
    glass.material = MeshMaterial::Glass;
    glass.tint = Color{0.86f, 0.94f, 1.0f, 0.10f};
    gm.SphereParent = sphere;

    gm.SpawnPos = scene.CreateObject("SpawnPos");
}

// ---- tray -----------------------------------------------------------------------------

GameObject& BuildTray(Scene& scene, GameManager& gm, const Camera& camera, const PlaySceneDef& def) {
    GameObject& tray = scene.CreateObject("Tray");
    tray.transform().SetPosition(camera.ViewportToWorldPoint(Vec3{0.5f, def.trayScreenY, def.trayDepth}));
    auto& base = tray.AddComponent<MeshRenderer>();
    base.meshPath = "meshes/tray.mesh";
    gm.ObjectHolders.clear();
    for (int i = 0; i < GameManager::kTraySlots; ++i) {
        GameObject& slot = scene.CreateObject("ObjectHolder" + std::to_string(i), &tray.transform());
        // Just above the tray's top face, so the two never fight over the same pixels.
        slot.transform().SetLocalPosition(Vec3{(float(i) - 3.0f) * kSlotSpacing, 0.02f, 0});
        auto& pad = slot.AddComponent<MeshRenderer>();
        pad.meshPath = "meshes/tray_slot.mesh";
        gm.ObjectHolders.push_back(&slot.AddComponent<ObjectHolder>());
    }
    return tray;
}

// ---- effects --------------------------------------------------------------------------

ParticleSystem& Burst(Scene& scene, const std::string& name, ParticleSystemDef def) {
    def.playOnAwake = false;
    return scene.CreateObject(name).AddComponent<ParticleSystem>(std::move(def));
}

void BuildEffects(Scene& scene, GameManager& gm, const Camera& camera) {
    // Where three merge: a burst of deep gold and orange sparks, painted over the light
    // ground (added onto it they would vanish), that flies wide and fades as it slows.
    gm.ParticleSystem = &Burst(scene, "MatchBurst",
                               ParticleSystemDef{.bursts = {{0.0f, 40}},
                                                 .lifetime = {0.4f, 0.8f},
                                                 .startSpeed = {3.0f, 6.5f},
                                                 .startSize = {0.28f, 0.5f},
                                                 .endSizeFactor = 0.25f,
                                                 .startColor = {1.0f, 0.62f, 0.08f, 1},
                                                 .colorOverLife = {{0, {1, 1, 0.7f, 1}}, {0.5f, {1, 0.85f, 0.6f, 1}}, {1, {0.95f, 0.3f, 0.2f, 0}}},
                                                 .gravity = {0, -4, 0},
                                                 .shape = ParticleShape::Sphere,
                                                 .radius = 0.25f,
                                                 .additive = false});
    // The win: confetti shot up from four points around the ball, one saturated colour
    // each, painted over the pale ground so it keeps its colour.
    const Color colours[4] = {{0.93f, 0.1f, 0.45f, 1}, {1.0f, 0.6f, 0.0f, 1}, {0.12f, 0.4f, 0.98f, 1}, {0.1f, 0.72f, 0.25f, 1}};
    const Vec2 where[4] = {{0.12f, 0.42f}, {0.88f, 0.42f}, {0.22f, 0.78f}, {0.78f, 0.78f}};
    Ref<ParticleSystem>* slots[4] = {&gm.winPs1, &gm.winPs2, &gm.winPs3, &gm.winPs4};
    for (int i = 0; i < 4; ++i) {
        ParticleSystem& ps = Burst(scene, "WinBurst" + std::to_string(i + 1),
                                   ParticleSystemDef{.bursts = {{0.0f, 45}, {0.25f, 30}},
                                                     .lifetime = {1.0f, 1.8f},
                                                     .startSpeed = {4.0f, 8.0f},
                                                     .startSize = {0.16f, 0.3f},
                                                     .endSizeFactor = 0.6f,
                                                     .startColor = colours[i],
                                                     .colorOverLife = {{0, {1, 1, 1, 1}}, {0.7f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}},
                                                     .gravity = {0, -7, 0},
                                                     .shape = ParticleShape::Cone,
                                                     .coneAngle = 30,
                                                     .additive = false});
        ps.transform().SetPosition(camera.ViewportToWorldPoint(Vec3{where[i].x, where[i].y, 11}));
        *slots[i] = &ps;
    }
}

// ---- magnet ---------------------------------------------------------------------------

void BuildMagnet(Scene& scene, GameManager& gm, const Camera& camera, const PlaySceneDef& def) {
    GameObject& magnet = scene.CreateObject("Magnet");
    // Upright before the ball, facing the camera; the game slides it along world x.
    magnet.transform().SetPositionAndRotation(camera.ViewportToWorldPoint(Vec3{0.5f, 0.66f, def.cameraDistance - 5}),
                                              camera.transform().Rotation());
    magnet.transform().SetLocalScale(2.4f);
    auto& look = magnet.AddComponent<MeshRenderer>();
    look.meshPath = "meshes/magnet.mesh";
    // The pulled objects gather at the steel tips of the two arms.
    GameObject& left = scene.CreateObject("LeftMagnet", &magnet.transform());
    left.transform().SetLocalPosition(Vec3{-0.28f, 0.5f, 0});
    GameObject& right = scene.CreateObject("RightMagnet", &magnet.transform());
    right.transform().SetLocalPosition(Vec3{0.28f, 0.5f, 0});
    magnet.SetActive(false);
    gm.Magnet = magnet;
    gm.LeftMagnet = left;
    gm.RightMagnet = right;
}

// ---- markers, tutorial, butterflies ---------------------------------------------------

void BuildMarkers(Scene& scene, GameManager& gm, const Camera& camera, const PlaySceneDef& def) {
    const auto marker = [&](const char* name, float x, float y) {
        GameObject& go = scene.CreateObject(name);
        go.transform().SetPosition(camera.ViewportToWorldPoint(Vec3{x, y, def.trayDepth}));
        return Ref<GameObject>(go);
    };
    gm.HintWorld = marker("HintWorld", 0.2f, def.boosterScreenY);
    gm.FreezeWorld = marker("FreezeWorld", 0.8f, def.boosterScreenY);
    gm.ComboWorld = marker("ComboWorld", 0.5f, def.comboScreenY);
}

void BuildTutorial(Scene& scene, GameManager& gm, const Camera& camera, const PlaySceneDef& def) {
    Resources& resources = scene.GetResources();
    gm.TutorialObjects.clear();
    for (const std::string& name : def.tutorialKinds) {
        if (const Prefab* p = resources.Find("Pack00", name)) gm.TutorialObjects.push_back(p);
    }
    // Without the named kinds, the first of the toy box.
    const auto& toys = resources.LoadAll("Pack00");
    for (size_t i = 0; gm.TutorialObjects.size() < 3 && i < toys.size(); ++i) {
        if (std::find(gm.TutorialObjects.begin(), gm.TutorialObjects.end(), toys[i]) == gm.TutorialObjects.end()) {
            gm.TutorialObjects.push_back(toys[i]);
        }
    }
    // A 3 x 3 grid through the ball's centre, square to the view, each kind once in every
    // row and column so the player has to look for the matches. The objects lean back to
    // face the camera, each turned a little.
    const int cell[3][3] = {{0, 5, 7}, {1, 3, 8}, {2, 4, 6}};  // kind -> cells, row-major
    const Vec3 right = camera.transform().Right(), up = camera.transform().Up();
    const float gap = 2.0f;
    gm.definedPos.assign(9, Vec3{0});
    gm.definedRot.assign(9, Vec3{0});
    for (int kind = 0; kind < 3; ++kind) {
        for (int n = 0; n < 3; ++n) {
            const int c = cell[kind][n];
            const int p = kind * 3 + n;
            gm.definedPos[size_t(p)] = right * (float(c % 3 - 1) * gap) + up * (float(1 - c / 3) * gap);
            gm.definedRot[size_t(p)] = Vec3{def.cameraPitch - 10, float(p * 17 % 40) - 20, 0};
        }
    }
}

// The flight paths are drawn as the player sees them (x right, y up the screen, z away):
// turned like the camera is in play, each leaves the tray the way it was drawn.
void BuildFlightPaths(Scene& scene, const PlaySceneDef& def) {
    PathManager& paths = PathManager::I();
    paths.pathTopsLeft.clear();
    for (const Prefab* p : scene.GetResources().LoadAll("ButterflyPaths")) {
        GameObject& go = p->Instantiate(scene);
        go.transform().SetRotation(EulerDegrees(def.cameraPitch, 0, 0));
        BezierPath* curve = go.GetComponent<BezierPath>();
        if (!curve || curve->Anchors().size() < 2) {
            scene.GetLog().Warning("flight path '" + p->Name() + "' has fewer than two anchors; left out");
            scene.Destroy(go);
            continue;
        }
        paths.pathTopsLeft.push_back(curve);
    }
    paths.HideList(paths.pathTopsLeft);
}

// The game screen holds the clock's label, the combo bar and the booster buttons; the
// level controller and the clock get their references to them here, and the level its
// screens.
void WireGameScreen(Scene& scene, GameManager& gm, ClockController& clock, StateGame& game) {
    gm.SetScreens(game);
    clock.TimeText = game.TimeText;
    clock.FreezeImage = game.FreezeImage;
    clock.Freeze = game.ButtonFreeze;

    if (Button* hint = game.ButtonHint.Get()) gm.Hint = hint->gameObject().GetComponent<RectTransform>();
    if (Button* freeze = game.ButtonFreeze.Get()) gm.Freeze = freeze->gameObject().GetComponent<RectTransform>();

    if (GameObject* barObject = game.ComboBar.Get()) {
        pl::ComboBar& bar = barObject->AddComponent<pl::ComboBar>();
        if (GameObject* fill = barObject->FindChild("ComboBackground")) bar.ComboBackground = fill->GetComponent<Image>();
        if (GameObject* text = barObject->FindChild("ComboText")) bar.ComboText = text->GetComponent<UiText>();
        gm.Combo = barObject->GetComponent<RectTransform>();
        Ref<pl::ComboBar> barRef(bar);
        game.level.comboIndex = [barRef] { return barRef ? barRef->ComboIndex() : 1; };
        game.level.resetCombo = [barRef] {
            if (barRef) barRef->ResetCombo();
        };
        game.level.pauseCombo = [] { pl::ComboBar::PauseComboBar(); };
        game.level.resumeCombo = [] { pl::ComboBar::ResumeCombo(); };
    }
    game.level.onHint = [&gm] { gm.OnHint(); };
    game.level.onFreeze = [&gm] { gm.OnFreeze(); };
    game.level.checkAndSaveGame = [&gm] { gm.CheckAndSaveGame(); };

    // The touch surface: the whole screen, under every other element of the game screen.
    GameObject& surface = scene.CreateObject("TouchSurface", &game.transform());
    surface.AddComponent<RectTransform>().Stretch();
    surface.AddComponent<TouchCatcher>();
    surface.AddComponent<TouchSurface>();
    surface.transform().SetAsFirstSibling();

    // The tutorial's hand pointer, on the game screen's canvas above everything else on it.
    GameObject& hand = scene.CreateObject("Hand", &game.transform());
    auto& rect = hand.AddComponent<RectTransform>();
    rect.sizeDelta = Vec2{190, 190};
    rect.pivot = Vec2{0.3f, 0.9f};
    auto& picture = hand.AddComponent<Image>();
    picture.sprite = "icon_hand";
    picture.raycastTarget = false;
    hand.SetActive(false);
    gm.HandTransform = rect;
    gm.HandImage = picture;
}

// The video front over the chosen network, its player and the system alert it raises
// when a video fails to show.
void BuildAds(Scene& scene, const PlaySceneDef& def) {
    AlertDialog& alert = AlertDialog::Build(scene);
    if (def.houseVideos) HouseVideoPlayer::Build(scene, def.houseVideos);
    Ref<AlertDialog> alertRef(alert);
    scene.CreateObject("AdsManager")
        .AddComponent<AdsManager>(AdsManagerDef{.provider = def.houseVideos,
                                                .config = def.adsConfig,
                                                .showAlert = [alertRef](const NativeAlert& a) {
                                                    if (AlertDialog* d = alertRef.Get()) d->Show(a.title, a.message, a.button);
                                                }});
    AdsManager::I().Init();
}

// The local games service, its board in the profile's folder and its screen the game's
// "Leaderboard" pop-up.
void BuildLeaderboard(Scene& scene, StateManager& screens, const PlaySceneDef& def) {
    Ref<StateLeaderboard> board(dynamic_cast<StateLeaderboard*>(screens.FindPopupByName("Leaderboard")));
    LeaderboardServiceMgrDef mgr;
    mgr.service = std::make_shared<LocalLeaderboardService>(LocalLeaderboardServiceDef{
        .log = &scene.GetLog(),
        .file = DataFile(def.dataDir, LocalLeaderboardService::kFileName),
        .playerName = def.playerName,
        .leaderboardId = mgr.leaderboardId,
        .showBoard = [board](const LeaderboardBoard& b) { return board && board->Show(b); }});
    GameObject& go = scene.CreateObject("LeaderboardServiceMgr");
    scene.RegisterSingleton(typeid(LeaderboardServiceMgr), &go.AddComponent<LeaderboardServiceMgr>(std::move(mgr)));
}

// The offline banners: a slim strip along the bottom edge of the game screen, below the
// booster buttons, and letting touches through to them; the connectivity guard shows one in turn when a level starts offline (and the remote
// setting allows it). Each tells the player that the game goes on without the network.
void BuildOfflineBanners(Scene& scene, StateGame& game) {
    using P = UiPalette;
    GameObject& background = UiFactory::Picture(game.gameObject(), "BannerBackground",
                                                UiRect{.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0},
                                                       .position = {0, 0}, .size = {0, 58}},
                                                {.color = P::Night().WithAlpha(0.5f)})
                                 .gameObject();
    GameObject& parent = UiFactory::Node(game.gameObject(), "NoInternetBanner",
                                         UiRect{.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0},
                                                .position = {0, 0}, .size = {0, 58}});
    const char* lines[] = {
        "No network: play on, your progress is kept here",
        "Offline: videos come back with the network",
        "Offline: every star you earn still counts",
    };
    std::vector<Ref<GameObject>> banners;
    for (size_t i = 0; i < std::size(lines); ++i) {
        Image& strip = UiFactory::Picture(parent, "Banner" + std::to_string(i), UiRect::Fill(),
                                          {.color = P::Night().WithAlpha(0.82f)});
        UiFactory::Label(strip.gameObject(), "Text", UiRect::Fill(),
                         {.text = lines[i], .fontSize = 34, .color = P::Ice(), .outline = false});
        banners.emplace_back(strip.gameObject());
    }
    NoInternetController::I().SetLayout(
        NoInternetBannerLayout{.BannerParent = parent, .Banners = std::move(banners), .BannerBackground = background});
    (void)scene;
}

}  // namespace

std::vector<const Prefab*> PlaySceneBuilder::OrderButterflies(const std::vector<const Prefab*>& objects,
                                                              const std::vector<const Prefab*>& flying) {
    std::vector<const Prefab*> ordered;
    for (char digit : {'1', '2', '3'}) {
        const Prefab* pick = nullptr;
        for (const Prefab* o : objects) {
            const std::string& name = o->Name();
            const size_t at = name.find("butterfly_");
            if (name.empty() || name[0] != digit || at == std::string::npos) continue;
            const std::string colour = name.substr(at + 10);
            for (const Prefab* f : flying) {
                if (f->Name().find(colour) != std::string::npos) {
                    pick = f;
                    break;
                }
            }
            if (pick) break;
        }
        const size_t i = size_t(digit - '1');
        if (!pick && i < flying.size()) pick = flying[i];
        if (pick) ordered.push_back(pick);
    }
    return ordered;
}

void PlaySceneBuilder::Build(Scene& scene, const PlaySceneDef& def) {
    // A narrow screen makes a smaller ball; its objects shrink with it, so that a level's
    // pile fills the glass alike on every phone.
    TemplateBuilders::Register(scene.GetResources(), TemplateBuildersDef{.sizeFactor = [] {
                                   if (!GameManager::Exists() || GameManager::I().Radius() <= 0) return 1.0f;
                                   return std::min(1.0f, GameManager::I().Radius() / kLargestRadius);
                               }});
    AppEnvironment::I().Configure(def.environment);
    AudioSystem::I().Init();
    BuildAds(scene, def);
    // The one fetch of the run starts before anything waits for it.
    RemoteConfigMgr::I().StartFetch(std::make_unique<HttpRemoteConfigService>(HttpRemoteConfigServiceDef{
        .url = def.remoteConfigUrl,
        .http = def.http,
        .mainThread = scene.MainThread(),
        .cacheFile = DataFile(def.dataDir, HttpRemoteConfigService::kCacheFileName),
        .log = &scene.GetLog()}));
    // Before the screens: home's first entry can then already see the account.
    scene.CreateObject("AnonymousAuth").AddComponent<AnonymousAuth>(AnonymousAuthDef{.signIn = def.signIn});
    // After the account, whose identifier is the analytics user id; before anything tracks.
    // The platform services' readiness check, which the general analytics start and push
    // messaging wait for; crash reporting runs its own.
    ServicesBootstrap::I().Configure(std::make_shared<LocalPlatformServices>(def.dataDir, scene.MainThread()));
    TrackingManagerDef analytics = def.analytics;
    analytics.http = def.http;
    analytics.dataDir = def.dataDir;
    if (!analytics.platform) {
        analytics.platform =
            std::make_shared<LocalAnalyticsPlatform>(LocalAnalyticsPlatformDef{.http = def.http, .waitForServices = true});
    }
    scene.CreateObject("TrackingManager").AddComponent<TrackingManager>(std::move(analytics));
    // Connectivity: the system's interfaces, unless a cut is simulated.
    scene.CreateObject("NoInternetController")
        .AddComponent<NoInternetController>(NoInternetControllerDef{.cut = def.offline, .onCut = def.setNetworkCut});
    GameObject& services = scene.CreateObject("PlatformServices");
    services.AddComponent<CrashReportInit>(
        CrashReportInitDef{.dataDir = def.dataDir, .appVersion = def.environment.appVersion});
    services.AddComponent<PushMessaging>();

    GameManager& gm = GameManager::I();
    Camera& camera = BuildCamera(scene, def);
    gm.CameraMain = camera;
    BuildBall(scene, gm);
    GameObject& tray = BuildTray(scene, gm, camera, def);
    BuildEffects(scene, gm, camera);
    BuildMagnet(scene, gm, camera, def);
    BuildMarkers(scene, gm, camera, def);
    BuildTutorial(scene, gm, camera, def);
    gm.ButterflysAnimations =
        OrderButterflies(scene.GetResources().LoadAll("Butterflies"), scene.GetResources().LoadAll("PackButterflies"));
    BuildFlightPaths(scene, def);
    ButterflyManager::I();

    GameObject& clockObject = scene.CreateObject("ClockController");
    ClockController& clock = clockObject.AddComponent<ClockController>();
    gm.ClockController = &clock;

    // The screens, then the lines between them and the level.
    StateManager& screens = ScreensBuilder::Build(scene, ScreensDef{.camera = &camera});
    WireGameScreen(scene, gm, clock, *screens.StateGame);
    BuildOfflineBanners(scene, *screens.StateGame);
    // Home hides the tray and the game screen brings it back. Home was entered while the
    // screens were built, before it knew the tray: hide it as that entry would have.
    screens.StateHome->BlockHolder = tray;
    if (screens.CurrentStateName() == "Home") tray.SetActive(false);
    BuildLeaderboard(scene, screens, def);

    gm.SetupScene();
    // Only now: the level aligns the booster buttons and the combo bar to world markers
    // when it knows the canvas rectangle, and the screens already anchor those to the
    // screen's edges. The rectangle is still what places the tutorial's hand.
    StateGame& game = *screens.StateGame;
    RectTransform* canvasRect = game.gameObject().GetComponent<RectTransform>();
    if (!canvasRect) {
        canvasRect = &game.gameObject().AddComponent<RectTransform>();
        canvasRect->Stretch();
    }
    gm.StateGameRectTransform = canvasRect;

    // The tray and the booster buttons fitted to the screen's shape, now and on resizes.
    GameScreenFit& fit = scene.CreateObject("GameScreenFit").AddComponent<GameScreenFit>(GameScreenFitDef{
        .camera = camera,
        .tray = tray,
        .hint = gm.Hint,
        .freeze = gm.Freeze,
        .canvas = game.gameObject().GetComponent<Canvas>(),
        .playRotation = EulerDegrees(def.cameraPitch, 0, 0),
        .trayScreenY = def.trayScreenY,
        .trayDepth = def.trayDepth});
    fit.Fit();

    // Last, so that they sit above everything built before them.
    StartupScreens::Build(scene, StartupScreensDef{.loadingScene = def.loadingScene, .dataDir = def.dataDir});
    if (def.fps) {
        // On a canvas of its own above everything, and never in the way of a finger.
        GameObject& root = UiFactory::ScreenRoot(scene, "FPS", StartupScreens::SortingOrder() + 10);
        GameObject& readout = UiFactory::Stretch(root, "FPSDisplay");
        readout.AddComponent<FPSDisplay>();
    }
    SaveProblemNotice::Create(scene);
}

void PlaySceneBuilder::StartLevel(Scene& scene, int level) {
    GameManager& gm = GameManager::I();
    GameData::ForceUpdateLevel(level);
    StateManager& screens = StateManager::I();
    screens.ExitPopUpAll();
    if (Camera* camera = gm.CameraMain.Get()) {
        scene.Tweens().Kill(camera->gameObject().Id());
        scene.Tweens().RotateLocalEuler(TweenDef{.duration = 0.3f}, camera->transform(), Vec3{55, 0, 0});
    }
    if (StateHome* home = screens.StateHome.Get()) home->BackgroundOnPlay();
    if (ClockController* clock = gm.ClockController.Get()) clock->_Reset();
    gm.StartNewLevel();
    screens.LoadState("Game");
    if (StateGame* game = screens.StateGame.Get()) {
        if (level > 0) game->ShowTimeProgress();
        game->UpdateLevelText();
    }
}

}  // namespace pl
