/*
 * Builds a complete level scene without a device and offers steps to play it. The constructor
 * writes the assets, or takes the real ones, then creates the scene on them and wires the objects
 * into the GameManager, ending with SetupScene. After that StartLevel runs the spawn, and the
 * helpers put objects into the tray or feed pointer input while Frames moves time on. Object lists
 * are read anew from the GameManager at each call, because merging changes them. Where a test asks
 * for something the level can't give, several helpers abort rather than let it go on with a wrong
 * setup.
 */
#include "gameplay/LevelFixture.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "gameplay/BallPhysics.h"
#include "gameplay/Butterfly.h"
#include "gameplay/ClockController.h"
#include "gameplay/ComboBar.h"
#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/ObjectHolder.h"
#include "gameplay/TemplateBuilders.h"
#include "gameplay/PathManager.h"
#include "platform/BezierPath.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/ConvexHullPoints.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Json.h"
#include "platform/Mesh.h"
#include "platform/MeshCollider.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Prefab.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Rigidbody.h"
#include "platform/SphereContainer.h"
#include "platform/UiText.h"
#include "platform/bullet/BulletPhysicsWorld.h"
#include "presentation/GPoolManager.h"
#include "presentation/VibrateManager.h"
#include "services/AnalyticsEventLog.h"
#include "services/NoInternetController.h"
#include "services/SettableNetworkReachability.h"

namespace fs = std::filesystem;

namespace pl::test {

namespace {

// Every sound the level code plays, as silent clips a tenth of a second long.
const char* const kSounds[] = {"Clock",   "ClockEnd",       "Magic Swish",       "Button2",
                               "Appear_01", "activate_bonus", "areablaster_bonus"};

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A 16-bit mono WAV at 44100 Hz, two bytes per frame. 4410 frames give 8820 data bytes and a tenth
// of a second.
std::string SilentWav(uint32_t frames) {
    std::string b;
    // WAV numbers are little-endian, so the low byte goes first whatever the byte order of the
    // machine; put32 builds on this with the low half first.
    auto put16 = [&b](uint32_t v) {
        b.push_back(char(v & 0xFF));
        b.push_back(char((v >> 8) & 0xFF));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    const uint32_t data = frames * 2;
    b += "RIFF";
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36, then the samples.
    put32(36 + data);
    b += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(44100);
    put32(44100 * 2);
    put16(2);
    put16(16);
    b += "data";
    put32(data);
    b.append(data, '\0');
    return b;
}

MeshVertex Vertex(const Vec3& p, const Vec3& n) {
    // The braces zero whatever is not set below; the color is raised to full so that the mesh does
    // not darken or tint what it is drawn with.
    MeshVertex v{};
    v.position = p;
    v.normal = n;
    for (uint8_t& c : v.color) c = 255;
    return v;
}

// A unit cube (edge 0.8) and a sphere of diameter 1 with 180 triangles, about the size of
// the game's object meshes.
std::shared_ptr<const Mesh> MakeCube() {
    auto m = std::make_shared<Mesh>();
    const Vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // `u` must not be parallel to `n`, or the cross product would be zero and the face would
        // collapse to a line. The faces along y therefore take the x axis.
        const Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        const Vec3 v = glm::cross(n, u);
        const uint32_t base = uint32_t(m->vertices.size());
        // The corners go round the face: (-,-), (+,-), (+,+), (-,+). Since u x v equals n, that is
        // counter-clockwise seen from outside, and both triangles below keep that winding.
        for (int k = 0; k < 4; ++k) {
            const float a = (k == 1 || k == 2) ? 1.0f : -1.0f;
            const float b = (k >= 2) ? 1.0f : -1.0f;
            // Each face has four corners of its own, 24 in all, because a corner shared between
            // faces could carry only one normal.
            m->vertices.push_back(Vertex(0.4f * (n + a * u + b * v), n));
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m->indices.push_back(base + i);
    }
    return m;
}

std::shared_ptr<const Mesh> MakeSphere() {
    auto m = std::make_shared<Mesh>();
    constexpr int kRings = 10, kSegments = 10;
    // Both loops include their end value. The last column repeats the first at the seam, so the
    // grid has 11 x 11 vertices and the quads below need no wrap-around.
    for (int r = 0; r <= kRings; ++r) {
        const float theta = 3.14159265f * float(r) / kRings;
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = 2 * 3.14159265f * float(s) / kSegments;
            const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            m->vertices.push_back(Vertex(0.5f * n, n));
        }
    }
    for (int r = 0; r < kRings; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            // A row is kSegments + 1 = 11 vertices long and `b` lies one ring below `a`: r = 1, s
            // = 2 gives a = 13 and b = 24. Of the 200 triangles written, the 20 that touch a pole
            // with two corners have practically no area, which leaves 180.
            const uint32_t a = uint32_t(r * (kSegments + 1) + s), b = a + kSegments + 1;
            for (uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) m->indices.push_back(i);
        }
    }
    return m;
}

GameObject& Child(GameObject& parent, const std::string& name) {
    return parent.GetScene().CreateObject(name, &parent.transform());
}

RectTransform& UiChild(GameObject& parent, const std::string& name, Vec2 size = {100, 100}) {
    auto& rt = Child(parent, name).AddComponent<RectTransform>();
    rt.sizeDelta = size;
    return rt;
}

}  // namespace

LevelFixture::LevelFixture(LevelFixtureDef d) : def(std::move(d)) {
    // Comes first: it sets assetRoot, which the scene takes over below, and BuildScene already
    // loads templates from there.
    WriteAssets();
    reachability = std::make_shared<SettableNetworkReachability>();

    PhysicsWorldDef world{.log = &log};
    world.allowSleep = def.allowSleep;
    // Only half of switching gravity off; the pull toward the ball's center is set to zero in
    // BuildScene.
    if (!def.gravity) world.gravity = Vec3{0};
    SceneDef sd;
    sd.log = &log;
    sd.audio = &audio;
    // SetLevel makes the same choice of store; the two must agree or a level would be set in a
    // store that the scene doesn't read.
    sd.store = def.profile ? def.profile : &store;
    sd.haptics = &haptics;
    sd.physics = std::make_unique<BulletPhysicsWorld>(world);
    sd.assetRoot = assetRoot;
    sd.seed = def.seed;
    sd.screenSize = def.screenSize;
    // The scene works on the fixture's own log, audio, haptics and store through pointers, so
    // these members must outlive it.
    scene = std::make_unique<Scene>(std::move(sd));
    BuildScene();
}

LevelFixture::~LevelFixture() {
    // The scene goes before its asset folder does, and while the log and devices it points to
    // still exist.
    scene.reset();
    // False with real content, whose folder belongs to the project and must survive the test.
    if (ownsRoot_) {
        // With an error code, remove_all reports a failed cleanup here instead of throwing a
        // filesystem error out of the destructor.
        std::error_code ec;
        fs::remove_all(assetRoot, ec);
    }
}

void LevelFixture::WriteAssets() {
    // Returns before ownsRoot_ is set, so the destructor leaves this folder alone.
    if (def.realContent) {
        assetRoot = PL_ASSET_DIR;
        return;
    }
    // mkdtemp replaces the six X in place and creates the folder, so `pattern` holds the real name
    // afterwards. Each fixture gets a folder of its own, and several can live side by side.
    std::string pattern = (fs::temp_directory_path() / "pl-level-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    assetRoot = pattern;
    ownsRoot_ = true;
    const fs::path root(assetRoot);

    for (const char* name : kSounds) WriteFile(root / "sounds" / (std::string(name) + ".wav"), SilentWav(4410));
    // The shapes as mesh files, so the templates are built by the game's own builder.
    fs::create_directories(root / "meshes");
    if (!MakeCube()->Save((root / "meshes" / "cube.mesh").string()) ||
        !MakeSphere()->Save((root / "meshes" / "sphere.mesh").string())) {
        std::abort();
    }

    // Writes one file per template and an index that lists the names in order. That order counts:
    // Place() relies on position i of Pack00 being template i.
    auto folder = [&](const std::string& name, int count, const std::string& prefix) {
        Json index = {{"folder", name}, {"templates", Json::array()}};
        for (int i = 0; i < count; ++i) {
            std::string templ = prefix + std::to_string(i);
            // The leading digit runs 1, 2, 3, 1 and so on: "1_wing0", "2_wing1", "3_wing2",
            // "1_wing3".
            if (name == "Butterflies") templ = std::to_string(i % 3 + 1) + "_" + templ;
            index["templates"].push_back(templ);
            const Json t = {{"name", templ},
                            {"kind", "object"},
                            {"mesh", i % 2 == 0 ? "meshes/cube.mesh" : "meshes/sphere.mesh"},
                            {"scale", def.objectScale},
                            {"mass", 1.0},
                            {"drag", 1.0}};
            WriteFile(root / "templates" / name / (templ + ".json"), t.dump(2));
        }
        WriteFile(root / "templates" / name / "index.json", index.dump(2));
    };
    folder("Pack00", def.pack00, "toy");
    folder("Pack", def.text, "letter");
    folder("Butterflies", def.butterflies, "wing");
    folder("Eggs", def.eggs, "egg");
    // The folder's name goes into the template names, as in "Pack01_obj0", so that packs don't
    // share names.
    for (const auto& [name, count] : def.packs) folder(name, count, name + "_obj");
}

void LevelFixture::BuildScene() {
    Scene& s = *scene;
    Resources& resources = s.GetResources();
    // Has to precede the LoadAll near the end of this method, which needs the builders to turn
    // template files into prefabs.
    TemplateBuilders::Register(resources);

    // Services the level reaches, set up the way the app sets them up.
    s.CreateObject("NoInternetController")
        .AddComponent<NoInternetController>(NoInternetControllerDef{.reachability = reachability});

    // Camera and ball.
    GameObject& cam = s.CreateObject("Main Camera");
    cam.transform().SetPosition({0, 0, -def.cameraDistance});
    camera = &cam.AddComponent<Camera>();
    ball = &s.CreateObject("GameParent");
    SphereContainerDef container = BallPhysics::Container(4);
    // Without this, objects placed by hand would still drift to the center although the world has
    // no gravity.
    if (!def.gravity) container.pull = 0;
    ball->AddComponent<SphereContainer>(container);
    sphere = &Child(*ball, "SphereParent");
    spawn = &Child(*ball, "SpawnPos");
    spawn->transform().SetLocalPosition({0, 0.5f, 0});

    // The tray sits across the lower quarter of the screen, under the ball.
    const float trayY = -0.72f * def.cameraDistance * std::tan(glm::radians(30.0f));
    GameObject& tray = s.CreateObject("Tray");
    for (int i = 0; i < GameManager::kTraySlots; ++i) {
        GameObject& slot = Child(tray, std::string("Holder").append(std::to_string(i)));
        // Slot 0 is at x = -2.4 and slot 6 at 2.4, so the seven are centered. With the camera at
        // distance 10, y is about -4.16; it grows with the distance, so the row keeps its place on
        // the screen.
        slot.transform().SetPosition({-2.4f + 0.8f * float(i), trayY, -2});
        holders.push_back(&slot.AddComponent<ObjectHolder>());
    }
    burst = &s.CreateObject("MatchBurst").AddComponent<ParticleSystem>(ParticleSystemDef{.playOnAwake = false});
    // They don't play on awake, so a burst that plays in a test was started by the level code.
    for (int i = 0; i < 4; ++i) {
        winPs[i] = &s.CreateObject("winPs" + std::to_string(i + 1))
                        .AddComponent<ParticleSystem>(ParticleSystemDef{.playOnAwake = false});
    }
    GameObject& magnet = s.CreateObject("Magnet");
    magnet.transform().SetPosition({0, 4.5f, -1});
    GameObject& left = Child(magnet, "LeftMagnet");
    left.transform().SetLocalPosition({-1, 0, 0});
    GameObject& right = Child(magnet, "RightMagnet");
    right.transform().SetLocalPosition({1, 0, 0});

    // The game screen: canvas, screen rect, clock, booster buttons and combo bar.
    GameObject& canvas = s.CreateObject("GameCanvas");
    canvas.AddComponent<Canvas>();
    RectTransform& screenRect = UiChild(canvas, "Game");
    // Fills the canvas, whatever screen size the fixture was given.
    screenRect.Stretch();
    screens = &screenRect.gameObject().AddComponent<FakeLevelScreens>();
    RectTransform& hintRect = UiChild(screenRect.gameObject(), "ButtonHint");
    hintRect.gameObject().AddComponent<Image>();
    hintButton = &hintRect.gameObject().AddComponent<Button>();
    // The fake screens and the GameManager get the same button: the screens through this pointer,
    // the GameManager through its rect in `Hint` below.
    screens->hintButton = hintButton;
    RectTransform& freezeRect = UiChild(screenRect.gameObject(), "ButtonFreeze");
    freezeRect.gameObject().AddComponent<Image>();
    freezeButton = &freezeRect.gameObject().AddComponent<Button>();

    hand = &UiChild(screenRect.gameObject(), "Hand", {120, 120});
    handImage = &hand->gameObject().AddComponent<Image>();

    RectTransform& clockRect = UiChild(screenRect.gameObject(), "Clock", {300, 100});
    clock = &clockRect.gameObject().AddComponent<ClockController>();
    clockLabel = &UiChild(clockRect.gameObject(), "TimeText").gameObject().AddComponent<UiText>();
    freezeImage = &UiChild(clockRect.gameObject(), "FreezeImage").gameObject().AddComponent<Image>();
    // The overlay starts out invisible.
    freezeImage->SetAlpha(0);
    clock->TimeText = clockLabel;
    clock->FreezeImage = freezeImage;
    clock->Freeze = freezeButton;

    RectTransform& comboRect = UiChild(screenRect.gameObject(), "Combo", {400, 60});
    combo = &comboRect.gameObject().AddComponent<ComboBar>();
    comboFill = &UiChild(comboRect.gameObject(), "ComboBackground").gameObject().AddComponent<Image>();
    // fillAmount has an effect only on an image of the Filled type; zero is an empty bar.
    comboFill->type = Image::Type::Filled;
    comboFill->fillAmount = 0;
    comboLabel = &UiChild(comboRect.gameObject(), "ComboText").gameObject().AddComponent<UiText>();
    combo->ComboBackground = comboFill;
    combo->ComboText = comboLabel;

    for (int i = 0; i < 3; ++i) {
        // Prefabs built in code, so the flights need no files. The fixture keeps their addresses
        // and hands the same list to the GameManager.
        flights.push_back(&resources.AddPrefab({.name = "Flight" + std::to_string(i),
                                                .build = [](GameObject& o, const Prefab&) { o.AddComponent<Butterfly>(); }}));
    }
    // One way out for them: straight up.
    GameObject& flightPath = s.CreateObject("FlightPath");
    PathManager::In(s).pathTopsLeft = {
        &flightPath.AddComponent<BezierPath>(std::vector<BezierAnchor>{{.position = {0, 0, 0}}, {.position = {0, 10, 0}}})};
    PathManager::In(s).HideList(PathManager::In(s).pathTopsLeft);

    // The controller last: its creation step loads the sounds and starts the services.
    GameObject& gmObject = s.CreateObject("GameManager");
    // Adding the component comes first and SetupScene last; the references in between must be
    // complete by then.
    gm = &gmObject.AddComponent<GameManager>();
    gm->SetScreens(*screens);
    gm->winPs1 = winPs[0];
    gm->winPs2 = winPs[1];
    gm->winPs3 = winPs[2];
    gm->winPs4 = winPs[3];
    gm->SpawnPos = spawn;
    gm->GameParent = ball;
    gm->SphereParent = sphere;
    gm->Magnet = &magnet;
    gm->LeftMagnet = &left;
    gm->RightMagnet = &right;
    gm->ButterflysAnimations = flights;
    // Slot order is the order of this list, so it has to follow the left-to-right order in which
    // the holders were made.
    for (ObjectHolder* h : holders) gm->ObjectHolders.emplace_back(h);
    gm->HandTransform = hand;
    gm->HandImage = handImage;
    gm->Hint = &hintRect;
    gm->Freeze = &freezeRect;
    gm->Combo = &comboRect;
    GameObject& hintWorld = s.CreateObject("HintWorld");
    hintWorld.transform().SetPosition({-2, -3, -2});
    GameObject& freezeWorld = s.CreateObject("FreezeWorld");
    freezeWorld.transform().SetPosition({2, -3, -2});
    GameObject& comboWorld = s.CreateObject("ComboWorld");
    comboWorld.transform().SetPosition({0, 4, 0});
    gm->HintWorld = &hintWorld;
    gm->FreezeWorld = &freezeWorld;
    gm->ComboWorld = &comboWorld;
    gm->StateGameRectTransform = &screenRect;
    gm->CameraMain = camera;
    gm->ParticleSystem = burst;
    gm->ClockController = clock;

    const auto& pack00 = resources.LoadAll("Pack00");
    // Takes the first three Pack00 templates, or fewer if the fixture was asked for a smaller
    // folder.
    for (size_t i = 0; i < 3 && i < pack00.size(); ++i) gm->TutorialObjects.push_back(pack00[i]);
    // Nine places for three triples in a 3 x 3 grid around the center, filled row by row from the
    // bottom left: i = 5 has column 2 and row 1 and lands at (1.2, 0).
    for (int i = 0; i < 9; ++i) {
        gm->definedPos.push_back(Vec3{-1.2f + 1.2f * float(i % 3), -1.2f + 1.2f * float(i / 3), 0});
        gm->definedRot.push_back(Vec3{0, 0, 0});
    }

    gm->SetupScene();
}

void LevelFixture::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) scene->Tick(dt);
}

void LevelFixture::SetLevel(int level) {
    PreferenceStore& profile = def.profile ? *def.profile : store;
    profile.SetInt("level", level);
}

void LevelFixture::StartLevel(int level) {
    // The level must be in the profile before StartNewLevel, which isn't told the number itself.
    SetLevel(level);
    gm->StartNewLevel();
    // Waits at most 3000 frames, 50 s of play. Tests can then count on a full ball without
    // stepping through the spawn themselves.
    FramesUntil([this] { return !gm->IsSpawning(); }, 3000);
}

std::vector<int> LevelFixture::TrayKinds() const {
    std::vector<int> kinds;
    for (const Ref<DragableObject>& r : gm->HoldObjects()) kinds.push_back(r->Index());
    return kinds;
}

std::vector<DragableObject*> LevelFixture::OfKind(int kind) const {
    std::vector<DragableObject*> out;
    for (const Ref<DragableObject>& r : gm->DragableObjects()) {
        // A reference in the list may be empty, so it is checked before its kind is read.
        if (DragableObject* o = r.Get(); o && o->Index() == kind) out.push_back(o);
    }
    return out;
}

std::vector<DragableObject*> LevelFixture::OnBall(int kind) const {
    std::vector<DragableObject*> out;
    for (DragableObject* o : OfKind(kind)) {
        if (!gm->InTray(*o)) out.push_back(o);
    }
    return out;
}

DragableObject& LevelFixture::Place(int kind, const Vec3& world, int templ) {
    // The spawner's own step: a plain kind i takes template (start index + i) of the regular
    // list, which begins with Pack00 in folder order, so this start index picks `templ` (while
    // no pack of eight is being introduced: that level takes its first kinds from the pack).
    const auto& pack00 = scene->GetResources().LoadAll("Pack00");
    // Aborts unless the regular list really has the wanted template at position `templ`. A
    // negative `templ` turns into a huge size_t and fails the range check too.
    const auto& regular = gm->Prefabs();
    if (gm->TempPrefabs().size() == 8 || size_t(templ) >= regular.size() || regular[size_t(templ)] != pack00.at(size_t(templ))) {
        std::abort();
    }
    const size_t before = gm->DragableObjects().size();
    // The spawner adds the kind back to the start index: for kind 5 and template 2 it gets -3, and
    // -3 + 5 = 2.
    gm->Spawn(kind, templ - kind, 0, false, false);
    // Makes sure that exactly one object was added, since the next line takes the last in the list
    // for the new one.
    if (gm->DragableObjects().size() != before + 1) std::abort();
    DragableObject* obj = gm->DragableObjects().back().Get();
    obj->InitStep2(world, Vec3{0});
    // The count of pairs has to be brought up to date by hand, as this object came in outside a
    // normal spawn.
    gm->UpdatePairCount();
    return *obj;
}

void LevelFixture::AddToTray(std::initializer_list<int> kinds) {
    for (int kind : kinds) {
        // Asked anew for each object: the one just added counts as in the tray and must not be
        // picked twice.
        std::vector<DragableObject*> free = OnBall(kind);
        if (free.empty()) std::abort();  // the test asked for more of a kind than the level has
        gm->AddObjectToHolder(*free.front(), false, true);
    }
}

std::vector<int> LevelFixture::KindsOnBall() const {
    std::vector<int> kinds;
    for (const Ref<DragableObject>& r : gm->DragableObjects()) {
        const DragableObject* o = r.Get();
        // A kind is noted at its first object only, which gives list order without duplicates.
        if (o && !gm->InTray(*o) && std::find(kinds.begin(), kinds.end(), o->Index()) == kinds.end()) {
            kinds.push_back(o->Index());
        }
    }
    return kinds;
}

std::vector<int> LevelFixture::MatchAllBut(size_t keep) {
    std::vector<int> kinds = KindsOnBall();
    // Also keeps end() - keep below from reaching before the start of the list.
    if (kinds.size() < keep) std::abort();  // the test asked to keep more kinds than the level has
    const std::vector<int> kept(kinds.end() - std::ptrdiff_t(keep), kinds.end());
    // With kinds 4, 7, 9 and keep = 1, the triples of 4 and 7 are merged and {9} is returned. The
    // kinds were copied beforehand, so objects leaving the level don't disturb the loop.
    for (auto k = kinds.begin(); k != kinds.end() - std::ptrdiff_t(keep); ++k) {
        // at(0) throws if a kind has fewer than three objects on the ball, so an incomplete triple
        // doesn't go unnoticed.
        for (int i = 0; i < 3; ++i) gm->AddObjectToHolder(*OnBall(*k).at(0), false, true);
        // Gives the merge time to finish, so the next triple finds its slots free.
        Seconds(0.3f);
    }
    return kept;
}

bool LevelFixture::LoseToAFullTray() {
    const std::vector<int> kinds = KindsOnBall();
    // One object each of as many kinds as there are slots: no three are alike, nothing merges, and
    // the tray stays full. With fewer kinds this can't be set up.
    if (kinds.size() < size_t(GameManager::kTraySlots)) return false;
    for (size_t i = 0; i < size_t(GameManager::kTraySlots); ++i) gm->AddObjectToHolder(*OnBall(kinds[i]).front(), false, true);
    return FramesUntil([this] { return gm->IsOutOfBox(); }, 60);
}

bool LevelFixture::WinLevel(bool waitForTheLastMerge) {
    // A reference to the live list, not a copy. Merging shortens it, so firstOnBall searches from
    // the start after each triple instead of keeping an iterator.
    const auto& all = gm->DragableObjects();
    auto firstOnBall = [&] {
        return std::find_if(all.begin(), all.end(), [this](const Ref<DragableObject>& r) { return r && !gm->InTray(*r); });
    };
    for (auto free = firstOnBall(); free != all.end(); free = firstOnBall()) {
        const int kind = (*free)->Index();
        for (int i = 0; i < 3; ++i) {
            std::vector<DragableObject*> left = OnBall(kind);
            // A kind whose count is no multiple of three can't be cleared, and the win would never
            // come.
            if (left.empty()) return false;
            gm->AddObjectToHolder(*left.front(), false, true);
        }
        // Objects are off the list once their merge has begun, so after the last triple it is
        // empty and no time passes here. That is what lets the caller act between the last merge
        // and the win.
        if (!all.empty()) Seconds(0.3f);
    }
    // Without the wait, success means that the ball is empty but the win hasn't happened;
    // PlayToTheWin sets its clock in that gap.
    if (!waitForTheLastMerge) return all.empty() && !gm->IsComplete();
    return FramesUntil([this] { return gm->IsComplete(); }, 60);
}

Vec2 LevelFixture::ScreenOf(const Vec3& world) const {
    const Vec3 p = camera->WorldToScreenPoint(world);
    // The depth in z is dropped; pointer input needs only the pixel position.
    return {p.x, p.y};
}

void LevelFixture::Press(Vec2 screen) {
    // The input learns the new position before the handler is called, so the handler doesn't see
    // the previous one.
    scene->GetInput().FeedPointer(PointerPhase::Down, screen);
    gm->OnPointerDownTouchImage();
}

void LevelFixture::MoveTo(Vec2 screen) {
    scene->GetInput().FeedPointer(PointerPhase::Move, screen);
    // One frame, so that per-frame code sees the pointer at its new place before anything else
    // happens.
    Frames(1);
}

void LevelFixture::Release() {
    // Lifts the pointer where it last was, so a release never counts as a further move.
    scene->GetInput().FeedPointer(PointerPhase::Up, scene->GetInput().PointerPosition());
    gm->OnPointerUpTouchImage();
}

void LevelFixture::Tap(const DragableObject& obj) {
    // Taken once, before the frame runs: the object may move on in that frame, while the finger
    // stays where it went down.
    const Vec2 at = ScreenOf(obj.transform().Position());
    Press(at);
    MoveTo(at);
    Release();
}

std::vector<std::string> LevelFixture::Sounds() const {
    std::vector<std::string> out;
    for (const PlayedSound& p : audio.Played()) out.push_back(p.name);
    return out;
}

int LevelFixture::SoundCount(const std::string& name) const {
    int n = 0;
    // Counts sounds that were started since the fixture was made, whether or not they have ended.
    for (const PlayedSound& p : audio.Played()) n += p.name == name ? 1 : 0;
    return n;
}

// The log belongs to this fixture's scene, so what it holds goes away with the fixture.
AnalyticsEventLog& LevelFixture::Events() const { return scene->PlainSingleton<AnalyticsEventLog>(); }

}  // namespace pl::test
