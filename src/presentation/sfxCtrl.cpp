#include "presentation/sfxCtrl.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "presentation/AudioSystem.h"

namespace pl {

void sfxCtrl::Start() {
    if (!sfx) {
        Finish();
        return;
    }
    totalTime = 2 * sfx->length;
    if (AudioDevice* device = scene().Audio()) {
        // Stamped with real time: the sound runs on real time even while the game clock stops.
        const EngineClock& clock = scene().Time();
        device->Play(sfx->name, volume, PlayStamp{clock.frameCount(), clock.UnscaledTimeExact()});
    }
}

void sfxCtrl::Update() {
    curTime += scene().Time().deltaTime();
    if (curTime >= totalTime) Finish();
}

void sfxCtrl::Finish() {
    if (AudioSystem* owner = owner_.Get()) owner->RemoveEffect(gameObject());
    scene().Destroy(gameObject());
}

}  // namespace pl
