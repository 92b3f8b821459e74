#pragma once
// Speaker output through SDL_mixer. Each Play takes a free mixing channel; when all are
// busy the oldest sound is cut, since a new effect matters more than the tail of an old one.
//
// Opening: the platform's default driver first, then SDL's "dummy" driver (no sound card,
// as on build machines: the mixer still runs and clips keep their real lengths). If even
// that fails the device stays closed and silent: clips are measured from their WAV headers
// so game timings do not change, and the failure is logged once.
//
// SDL_mixer has one mixer per process: only one of these may be open at a time.
#include <map>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"

struct Mix_Chunk;

namespace pl {

class Log;

struct SdlMixerAudioDeviceDef {
    int channels = 32;
    int frequency = 44100;
    // Frames per mixing buffer: 1024 is about 23 ms of latency at 44.1 kHz.
    int chunkSize = 1024;
    // Empty: the default driver with the "dummy" fallback; a name forces that driver only.
    std::string driver;
};

class SdlMixerAudioDevice final : public AudioDevice {
public:
    explicit SdlMixerAudioDevice(Log& log, SdlMixerAudioDeviceDef def = {});
    ~SdlMixerAudioDevice() override;
    SdlMixerAudioDevice(const SdlMixerAudioDevice&) = delete;
    SdlMixerAudioDevice& operator=(const SdlMixerAudioDevice&) = delete;

    bool LoadClip(const std::string& name, const std::string& path) override;
    bool HasClip(const std::string& name) const override { return clips_.count(name) != 0; }
    float ClipLength(const std::string& name) const override;
    std::vector<std::string> ClipNames() const override;
    bool Play(const std::string& name, float volume = 1.0f, const PlayStamp& stamp = {}) override;
    void PauseAll() override;
    void ResumeAll() override;
    bool IsPaused() const override { return paused_; }

    // The mixer is running (on a sound card or the dummy driver).
    bool IsOpen() const { return open_; }
    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy" ...); empty when closed.
    const std::string& DriverName() const { return driverName_; }
    int Channels() const { return channels_; }

private:
    struct Clip {
        Mix_Chunk* chunk = nullptr;  // null while the device is closed
        float length = 0;
    };

    bool Open(const std::string& driver);
    void FreeClip(Clip& clip);

    Log& log_;
    SdlMixerAudioDeviceDef def_;
    std::map<std::string, Clip> clips_;
    bool open_ = false;
    bool paused_ = false;
    int channels_ = 0;
    std::string driverName_;
};

}  // namespace pl
