#pragma once
// One playing sound effect: plays its clip when it starts and destroys its object after
// twice the clip's length of game time. The margin covers output latency and a slightly
// longer decode on the device; counting game time means a paused game (time scale 0) keeps
// the object while the sound itself plays on, unless the whole output is paused too.
#include <optional>

#include "platform/AudioDevice.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace pl {

class AudioSystem;

class sfxCtrl : public Component {
public:
    // `owner` is told when the effect ends; none for an effect made outside AudioSystem.
    sfxCtrl(std::optional<AudioClip> clip, float volume, Ref<AudioSystem> owner = nullptr)
        : sfx(std::move(clip)), volume(volume), owner_(owner) {}

    std::optional<AudioClip> sfx;
    float volume = 1;
    float totalTime = 0;
    // Summed in double: a float sum of 1/60 s steps drifts enough to end a frame off.
    double curTime = 0;

protected:
    void Start() override;
    void Update() override;

private:
    void Finish();

    Ref<AudioSystem> owner_;
};

}  // namespace pl
