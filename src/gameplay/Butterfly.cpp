#include "gameplay/Butterfly.h"

#include <algorithm>
#include <cstdio>

#include "gameplay/PathManager.h"
#include "gameplay/WingFlap.h"
#include "platform/BezierPath.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "presentation/GPoolManager.h"

namespace pl {

void Butterfly::InitAnim() {
    if (WingFlap* wings = AnimWings.Get()) wings->Restart();
}

void Butterfly::FlyAway() {
    TweenService& tweens = scene().Tweens();
    // One flight at a time: a second call starts over from here.
    tweens.Kill(gameObject().Id());
    flying_ = true;

    transform().SetLocalRotation(EulerDegrees(180, 0, 0));
    InitAnim();

    startPos = transform().Position();
    char where[96];
    std::snprintf(where, sizeof where, "Butterfly: flies away from (%.2f, %.2f, %.2f)", startPos.x, startPos.y,
                  startPos.z);
    scene().GetLog().Debug(where);

    const int n = std::max(pointCount, 2);
    if (path.empty()) path.resize(size_t(n));
    BezierPath* curve = PathManager::In(scene()).GetPath(startPos);
    if (!curve) {
        // Nowhere to fly: rather than sit on the tray, it goes straight back.
        scene().GetLog().Warning("Butterfly: no flight path in the scene; returned at once");
        BackToPool();
        return;
    }
    // The curves are drawn from their own origin: moved here, they start at the butterfly.
    curve->transform().SetPosition(startPos);
    for (size_t i = 0; i < path.size(); ++i) path[i] = curve->GetPointAt(float(i) / float(path.size()));

    Ref<Butterfly> self(*this);
    tweens.MovePath(TweenDef{.duration = kFlightSeconds,
                             .onComplete =
                                 [self] {
                                     Butterfly* b = self.Get();
                                     if (!b) return;
                                     b->scene().Tweens().DelayedCall(
                                         DelayedCallDef{.seconds = kRestSeconds,
                                                        .realTime = true,
                                                        .target = b->gameObject().Id()},
                                         [self] {
                                             if (Butterfly* rested = self.Get()) rested->BackToPool();
                                         });
                                 }},
                    transform(),
                    PathDef{.points = path,
                            .type = PathType::CatmullRom,
                            .resolution = int(path.size()),
                            .orientToPath = true,
                            .lookAhead = kLookAhead});
    // The points are taken: the curve itself is not needed until the next flight.
    curve->gameObject().SetActive(false);
}

void Butterfly::BackToPool() {
    flying_ = false;
    GPoolManager::In(scene()).Despawn(&gameObject());
}

void Butterfly::OnDisable() {
    // Taken back (or switched off) before its flight ended: nothing of it may run on into
    // the instance's next flight.
    flying_ = false;
    scene().Tweens().Kill(gameObject().Id());
}

}  // namespace pl
