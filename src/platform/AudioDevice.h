#pragma once
// Sound output: clips are loaded once under a name and then played by that name, fire and
// forget, as many at once as the game asks for. There are no sources to keep or stop; the
// only control over playing sounds is the global pause used around full-screen videos.
//
// Backends: sdl/SdlMixerAudioDevice (speakers, or silent with real timings when the
// machine has no sound) and headless/HeadlessAudioDevice (records every play for tests).
#include <cstdint>
#include <string>
#include <vector>

namespace pl {

// A loaded clip as game code sees it: the name it is played by and its length.
struct AudioClip {
    std::string name;
    float length = 0;  // seconds
};

// Who asked for a sound, for recorders and logs; -1 when the caller does not say.
struct PlayStamp {
    int64_t frame = -1;
    double time = -1;  // seconds on the caller's clock
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Loads (or replaces) the clip `name` from a WAV file. A missing or malformed file is
    // logged and returns false; the clip is then unknown.
    virtual bool LoadClip(const std::string& name, const std::string& path) = 0;
    virtual bool HasClip(const std::string& name) const = 0;
    // Seconds; 0 for an unknown clip.
    virtual float ClipLength(const std::string& name) const = 0;
    // Every loaded clip, sorted by name.
    virtual std::vector<std::string> ClipNames() const = 0;

    // Starts one playback of the clip at `volume` (clamped to 0..1). A sound started while
    // the output is paused waits, paused, for ResumeAll. False for an unknown clip.
    virtual bool Play(const std::string& name, float volume = 1.0f, const PlayStamp& stamp = {}) = 0;

    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;
    virtual bool IsPaused() const = 0;
};

}  // namespace pl
