// The game screen's stars: the counter, the flights from a match and from the clock along
// a quadratic curve into the counter, and the Extra Time booster's flight into the clock.
//
// Star flights are placed in canvas units. Their bends, (-400, -500) below the bend point
// for match stars and (0, -200) below the start for clock stars, are canvas units of the
// 1080x1920 reference like everything else on the screen.
#include <algorithm>

#include "gameplay/ClockController.h"
#include "gameplay/GameManager.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "platform/UiTweens.h"
#include "presentation/AudioSystem.h"
#include "presentation/GPoolManager.h"
#include "presentation/LightEffectNoLoop.h"
#include "screens/StateGame.h"

namespace pl {

namespace {

constexpr Vec2 kMatchBend{-400, -500};
constexpr Vec2 kClockBend{0, -200};
constexpr float kMatchFlightSeconds = 1.0f;
constexpr float kClockFlightSeconds = 0.5f;
constexpr float kStarStartScale = 2.0f;
constexpr Vec2 kPreboosterStart{0, -714};
constexpr float kExtraTimeSeconds = 60;

Vec2 Bezier(Vec2 p0, Vec2 p1, Vec2 p2, float t) {
    const float u = 1 - t;
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

Vec3 Flat(Vec2 p) {
    return {p.x, p.y, 0};
}

}  // namespace

int StateGame::StarsForCombo(int comboIndex) {
    return std::max(comboIndex, 2) - 1;
}

void StateGame::UpdateStarQuanlityText() {
    if (UiText* label = StarQuanlity.Get()) label->text = std::to_string(StarCount);
}

void StateGame::OnMatch(const Vec3& worldPos) {
    const int k = level.ComboIndex();
    const int stars = StarsForCombo(k);
    TweenService& tweens = scene().Tweens();
    for (int i = 0; i < stars; ++i) {
        tweens.DelayedCall(
            DelayedCallDef{.seconds = float(i) * 0.5f / float(k), .realTime = true, .target = gameObject().Id()},
            [this, worldPos] { StarFlight(StarSource::Match, worldPos); });
    }
}

void StateGame::AddStarOnClear() {
    StarFlight(StarSource::Clock, Vec3{0, 0, 0});
}

Vec2 StateGame::WorldToCanvas(const Vec3& worldPos) const {
    const Camera* camera = CameraMain.Get();
    if (!camera) camera = GameManager::I().CameraMain.Get();
    const Canvas* canvas = gameObject().GetComponent<Canvas>();
    if (!camera || !canvas) return RectStart ? RectStart->Position() : Vec2{0, 0};
    const Vec3 screen = camera->WorldToScreenPoint(worldPos);
    return canvas->ScreenToCanvas({screen.x, screen.y});
}

void StateGame::StarFlight(StarSource source, Vec3 worldPos) {
    if (!RectTo || !(source == StarSource::Match ? RectStart : RectStart01)) return;
    GameObject* star = GPoolManager::I().Spawn(Star);
    if (!star) return;
    RectTransform* rect = star->GetComponent<RectTransform>();
    if (!rect) {
        scene().GetLog().Error("StateGame: the star template has no RectTransform");
        GPoolManager::I().Despawn(star);
        return;
    }
    TweenService& tweens = scene().Tweens();
    star->SetActive(true);
    tweens.Kill(star->Id());
    star->transform().SetParent(&transform(), false);
    // Beneath the HUD: a stream of stars from the clock would otherwise hide its digits
    // while they count down, and the counter's number as the stars arrive. The stars come
    // out from under the clock and go in under the counter.
    star->transform().SetAsFirstSibling();
    star->transform().SetLocalScale(kStarStartScale);

    Vec2 p0, p1;
    float seconds;
    if (source == StarSource::Match) {
        p0 = WorldToCanvas(worldPos);
        p1 = RectStart->Position() + kMatchBend;
        seconds = kMatchFlightSeconds;
    } else {
        AudioSystem::I().playEffect("Counter_one_shot", 1);
        p0 = RectStart01->Position();
        p1 = p0 + kClockBend;
        seconds = kClockFlightSeconds;
    }
    rect->SetPosition(p0);
    tweens.Scale(TweenDef{.duration = seconds}, star->transform(), 1.0f);

    // The curve's end is read every frame: the counter may move (a slide, a punch) meanwhile.
    Ref<RectTransform> to = RectTo;
    Ref<GameObject> starRef(star);
    tweens.To(
        TweenDef{.duration = seconds,
                 .ease = Ease::Linear,
                 .realTime = true,
                 .target = star->Id(),
                 .onComplete =
                     [this, starRef] {
                         if (GameObject* s = starRef.Get()) LandStar(*s);
                     }},
        [] { return 0.0f; },
        [rect, to, p0, p1](const float& t) {
            if (const RectTransform* end = to.Get()) rect->SetPosition(Bezier(p0, p1, end->Position(), t));
        },
        1.0f);
}

void StateGame::LandStar(GameObject& star) {
    // Returned to the pool behind the flight's back (the level was left): no star lands.
    if (!star.ActiveSelf() || star.transform().Parent() != &transform()) return;
    TweenService& tweens = scene().Tweens();
    if (RectTransform* to = RectTo.Get()) {
        // A punch still running from the previous star ends first, so punches never stack.
        tweens.Complete(to->gameObject().Id());
        tweens.PunchScale(TweenDef{.duration = 0.1f}, to->transform(),
                          PunchDef{.punch = {0, 0.1f, 0}, .vibrato = 10, .elasticity = 1});
    }
    ++StarCount;
    UpdateStarQuanlityText();
    tweens.Kill(star.Id());
    GPoolManager::I().Despawn(&star);
}

void StateGame::OnUsePreboosterTime() {
    RectTransform* image = PreboosterTimeImage.Get();
    const RectTransform* middle = MagicPos.Get();
    const RectTransform* clock = Clock.Get();
    if (!image || !middle || !clock) return;
    TweenService& tweens = scene().Tweens();
    image->gameObject().SetActive(true);
    tweens.Kill(image->gameObject().Id());
    image->anchoredPosition = kPreboosterStart;
    image->transform().SetLocalScale(0.0f);

    const Vec2 start = image->Position();
    PathDef path{.points = {Flat(start), Flat(middle->Position()), Flat(clock->Position())},
                 .type = PathType::CatmullRom,
                 .resolution = 10};
    Ref<RectTransform> imageRef(image);
    Sequence seq = tweens.CreateSequence(SequenceDef{
        .target = image->gameObject().Id(), .onComplete = [this, imageRef] {
            for (const Ref<LightEffectNoLoop>& light : LightEffectNoLoops) {
                if (LightEffectNoLoop* l = light.Get()) l->DoAnim();
            }
            AudioSystem::I().playEffect("blaster", 1);
            if (ClockController* c = GameManager::I().ClockController.Get()) c->AddTime(kExtraTimeSeconds);
            if (RectTransform* clockRect = Clock.Get()) {
                scene().Tweens().PunchScale(TweenDef{.duration = 0.3f}, clockRect->transform(),
                                            PunchDef{.punch = {0.2f, 0.2f, 0.2f}, .vibrato = 10, .elasticity = 1});
            }
            if (RectTransform* i = imageRef.Get()) i->gameObject().SetActive(false);
        }});
    seq.Append(tweens.Scale(TweenDef{.duration = 0.3f, .ease = Ease::OutBack}, image->transform(), 5.0f));
    seq.Append(tweens.Scale(TweenDef{.duration = 0.5f, .ease = Ease::InSine}, image->transform(), 1.0f));
    seq.Join(UiTweens::PositionPath(tweens, TweenDef{.duration = 0.5f, .ease = Ease::InSine}, *image, path));
}

}  // namespace pl
