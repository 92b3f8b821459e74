/*
 * Shows the house video by polling: Build lays out the screen, camera and stage once, hidden, and
 * Update then reads the network's playback state and makes the view match it. The buttons only
 * pass presses to the network, so a close shows up here when a later Update sees that nothing is
 * playing. The pieces are made on the first playing frame and kept for later videos. Animate works
 * out positions, sizes and texts from the playback state alone, so there is no animation state to
 * reset between videos.
 */
#include "services/HouseVideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Prefab.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "presentation/UiFactory.h"

namespace pl {

namespace {

// A corner of the world of the clip's own, far from the ball.
const Vec3 kStageOrigin{0, -4000, 0};
// Build sets the camera this far behind kStageOrigin on z and the stage this far in front of the
// camera, so the two offsets cancel out.
constexpr float kStageDistance = 12;
constexpr float kRing = 1.75f;
constexpr float kPieceSize = 0.5f;
// The clip's acts, in seconds of a 15 s video (scaled to other lengths).
constexpr float kDropEnd = 3.5f / 15, kCircleEnd = 8.0f / 15, kMergeGap = 2.0f / 15;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Eases from 0 to 1 with an overshoot: t = 0 gives 1 - 2.70158 + 1.70158 = 0, t = 0.6 gives about
// 1.10, and t = 1 gives 1. Callers must cope with results above 1.
float OutBack(float t) {
    const float c = 1.70158f, u = t - 1;
    return 1 + (c + 1) * u * u * u + c * u * u;
}

}  // namespace

// The component goes on the root, while Update switches `content` and the camera object. Inside
// `content` it would be hidden along with the very thing it has to show again.
HouseVideoPlayer& HouseVideoPlayer::Build(Scene& scene, std::shared_ptr<HouseVideoNetwork> network) {
    using P = UiFactory::Palette;
    GameObject& root = UiFactory::ScreenRoot(scene, "HouseVideo", kSortingOrder);
    GameObject& content = UiFactory::Stretch(root, "Content");
    // The backdrop swallows every touch that misses the two buttons.
    UiFactory::Picture(content, "Backdrop", UiRect::Fill(), {.color = Color{0.10f, 0.09f, 0.26f, 1}, .touches = true});
    Image& rays = UiFactory::Picture(content, "Rays", UiRect::Centre({0, 40}, {1500, 1500}),
                                     {.sprite = "rays", .color = P::Gold().WithAlpha(0.22f)});
    UiFactory::Label(content, "Title", UiRect::At({0.5f, 1}, {0, -330}, {1000, 150}),
                     {.text = "PEBBLE LOFT", .fontSize = 120, .color = P::Gold(), .shadow = true});

    Image& bar = UiFactory::Picture(content, "TopBar", UiRect::At({0.5f, 1}, {0, -110}, {1020, 140}),
                                    {.sprite = "panel_dark", .color = Color{1, 1, 1, 0.85f}, .sliced = true});
    UiFactory::Picture(bar.gameObject(), "Video", UiRect::At({0, 0.5f}, {30, 0}, {90, 90}, {0, 0.5f}),
                       {.sprite = "icon_video"});
    UiText& countDown =
        UiFactory::Label(bar.gameObject(), "CountDown", UiRect::At({0, 0.5f}, {140, 0}, {640, 110}, {0, 0.5f}),
                         {.text = "", .fontSize = 58, .alignment = UiText::Alignment::MiddleLeft});
    Button& close = UiFactory::MakeButton(bar.gameObject(), "ButtonClose",
                                          UiRect::At({1, 0.5f}, {-20, 0}, {116, 116}, {1, 0.5f}),
                                          {.sprite = "button_round", .face = ButtonFace::Picture, .icon = "icon_close"});
    Image& back = UiFactory::Picture(content, "Progress", UiRect::At({0.5f, 1}, {0, -205}, {1020, 18}),
                                     {.color = Color{1, 1, 1, 0.2f}});
    Image& fill = UiFactory::Picture(back.gameObject(), "Fill", UiRect::Fill(), {.color = P::Gold()});
    // A filled image draws only the share given by fillAmount, so Animate moves the bar by writing
    // one number from 0 to 1.
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillAmount = 0;

    UiText& caption = UiFactory::Label(content, "Caption", UiRect::At({0.5f, 0}, {0, 445}, {1000, 110}),
                                       {.text = "", .fontSize = 66});
    GameObject& earned = UiFactory::Node(content, "Earned", UiRect::Centre({0, 40}, {600, 600}));
    UiFactory::Picture(earned, "Star", UiRect::Centre({0, 60}, {380, 380}), {.sprite = "icon_star"});
    UiFactory::Label(earned, "Text", UiRect::Centre({0, -220}, {900, 120}),
                     {.text = "REWARD EARNED!", .fontSize = 80, .color = P::Gold()});
    Button& playNow = UiFactory::MakeButton(content, "ButtonPlayNow", UiRect::At({0.5f, 0}, {0, 260}, {640, 190}),
                                            {.sprite = "button_green",
                                             .face = ButtonFace::Raised,
                                             .icon = "icon_play",
                                             .caption = "PLAY NOW"});

    GameObject& cameraObject = scene.CreateObject("HouseVideoCamera", &root.transform());
    cameraObject.transform().SetPosition(kStageOrigin + Vec3{0, 0, -kStageDistance});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 34;
    // The Backdrop is opaque, so the pieces can be seen only if this camera draws on top of the
    // UI.
    camera.overUi = true;
    GameObject& stage = scene.CreateObject("Stage", &cameraObject.transform());
    stage.transform().SetLocalPosition({0, 0.15f, kStageDistance});

    HouseVideoPlayer& player = root.AddComponent<HouseVideoPlayer>();
    player.network_ = std::move(network);
    player.content_ = content;
    player.camera_ = cameraObject;
    player.stage_ = stage;
    player.countDown_ = countDown;
    player.caption_ = caption;
    player.progress_ = fill;
    player.rays_ = rays;
    player.earned_ = earned;
    player.close_ = close;
    player.playNow_ = playNow;
    close.onClick.Subscribe(player, [&player] {
        if (player.network_) player.network_->Close();
    });
    playNow.onClick.Subscribe(player, [&player] {
        if (player.network_) player.network_->Click();
    });
    if (CanvasGroup* group = root.GetComponent<CanvasGroup>()) group->alpha = 1;
    content.SetActive(false);
    cameraObject.SetActive(false);
    return player;
}

// Reports what the last Update left on screen, not the network's state, so it can lag behind a
// start or a close until the next Update. It is also false once the content object is gone.
bool HouseVideoPlayer::Showing() const {
    const GameObject* content = content_.Get();
    return content && content->ActiveSelf();
}

std::string HouseVideoPlayer::CountDownText(const HouseVideoNetwork::Playback& playback) {
    if (playback.ended) return "REWARD EARNED";
    // Rounding up keeps the final second at 1: with length 15 and elapsed 3.2, the remaining 11.8
    // reads 12. Time past the length is held at 0, and only `ended` switches to the earned text.
    const int left = int(std::ceil(std::max(0.0, playback.length - playback.elapsed)));
    return "REWARD IN " + std::to_string(left);
}

void HouseVideoPlayer::BuildClip() {
    // Set before the early returns, so a missing stage or an empty pack is not tried again, and
    // the warning not logged again, on each frame.
    clipBuilt_ = true;
    GameObject* stage = stage_.Get();
    if (!stage) return;
    const std::vector<const Prefab*>& kinds = scene().GetResources().LoadAll("Pack00");
    if (kinds.empty()) {
        scene().GetLog().Warning("House video: no \"Pack00\" templates; the clip shows no objects");
        return;
    }
    for (int k = 0; k < kKinds; ++k) {
        // Steps of three spread the picks over the pack and the remainder keeps the index in
        // range: nine templates give 0, 3 and 6, five give 0, 3 and 1.
        const Prefab* prefab = kinds[size_t(k * 3) % kinds.size()];
        // Only the look is borrowed: a plain object with the template's mesh, no body.
        GameObject& sample = prefab->Instantiate(scene());
        const MeshRenderer* look = sample.GetComponentInChildren<MeshRenderer>(true);
        for (int copy = 0; copy < 3; ++copy) {
            GameObject& piece = scene().CreateObject("Piece" + std::to_string(k * 3 + copy), &stage->transform());
            // A template without a renderer still yields its three pieces, because Animate derives
            // kind and copy from the index (i / 3 and i % 3) and a gap would shift the later ones.
            if (look) {
                MeshRenderer& r = piece.AddComponent<MeshRenderer>();
                r.meshPath = look->meshPath;
                r.mesh = look->mesh;
                r.texturePath = look->texturePath;
                r.tint = look->tint;
                r.material = look->material;
            }
            pieces_.push_back(piece);
        }
        // `look` points into the sample, so the sample may go only after its three copies are
        // made.
        scene().Destroy(sample);
    }
}

void HouseVideoPlayer::Animate(const HouseVideoNetwork::Playback& playback) {
    // The floor of 0.1 s keeps the division below valid when the network reports a length of 0.
    const float length = float(std::max(playback.length, 0.1));
    const float t = float(playback.elapsed) / length;  // 0..1 over the clip
    const float seconds = float(playback.elapsed);
    if (Image* fill = progress_.Get()) fill->fillAmount = Clamp01(t);
    if (UiText* c = countDown_.Get()) c->text = CountDownText(playback);
    if (Image* rays = rays_.Get()) rays->transform().SetLocalEulerAngles({0, 0, seconds * 12});
    if (GameObject* e = earned_.Get()) e->SetActive(playback.ended);
    if (UiText* caption = caption_.Get()) {
        caption->text = playback.ended ? "Thanks for watching!"
                        : t < kDropEnd ? "Turn the ball..."
                        : t < kCircleEnd ? "...tap three of a kind..."
                                         : "...and clear the ball!";
    }
    const int count = int(pieces_.size());
    for (int i = 0; i < count; ++i) {
        GameObject* piece = pieces_[size_t(i)].Get();
        if (!piece) continue;
        const int kind = i / 3;
        // Copies of one kind sit a third of the ring apart, so each triple must come together.
        const int slot = (i % 3) * kKinds + kind;
        // The slots share one full turn evenly: with nine pieces, kind 1 holds slots 1, 4 and 7,
        // at 40, 160 and 280 degrees before the spin is added. An empty `pieces_` skips the loop,
        // so `count` is not 0 here.
        const float angle = float(slot) / float(count) * 6.2831853f + seconds * (t < kDropEnd ? 0.2f : 0.9f);
        Vec3 at{std::cos(angle) * kRing, std::sin(angle) * kRing, 0};
        float scale = kPieceSize;
        // Act one: every piece drops in from above, one after another.
        const float drop = Clamp01((t - 0.03f * float(slot)) / (kDropEnd * 0.6f));
        // Starts 6 units above the ring place; the overshoot of OutBack then carries the piece
        // about 0.6 below it before it settles.
        at.y += (1 - OutBack(drop)) * 6;
        // Act three: a kind at a time, its three pieces fly to the middle and vanish.
        const float mergeStart = kCircleEnd + kMergeGap * float(kind);
        const float merge = Clamp01((t - mergeStart) / (kMergeGap * 0.8f));
        if (merge > 0) {
            at = at * (1 - merge);
            // The piece swells to about 1.21 times its size, then from merge 0.7 shrinks from 1.2
            // times to nothing at 1. The two branches nearly meet at 0.7, which hides the switch.
            scale *= merge < 0.7f ? 1 + 0.3f * merge : (1 - merge) / 0.3f * 1.2f;
        }
        piece->SetActive(!playback.ended && scale > 0.01f);
        piece->transform().SetLocalPosition(at);
        piece->transform().SetLocalScale(std::max(scale, 0.0f));
        piece->transform().SetLocalEulerAngles({seconds * 40 + float(i) * 30, seconds * 70 + float(i) * 50, 0});
    }
}

void HouseVideoPlayer::Update() {
    if (!network_) return;
    // One snapshot serves the whole frame, so visibility, count-down, bar and pieces agree with
    // each other.
    const HouseVideoNetwork::Playback playback = network_->GetPlayback();
    GameObject* content = content_.Get();
    GameObject* camera = camera_.Get();
    if (content && content->ActiveSelf() != playback.playing) content->SetActive(playback.playing);
    if (camera && camera->ActiveSelf() != playback.playing) camera->SetActive(playback.playing);
    // The end card is drawn by Animate too, so it shows only while the network reports `playing`
    // together with `ended`.
    if (!playback.playing) return;
    if (!clipBuilt_) BuildClip();
    Animate(playback);
}

}  // namespace pl
