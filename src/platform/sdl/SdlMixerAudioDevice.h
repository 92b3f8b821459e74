#pragma once
// Speaker output through SDL_mixer. Each Play takes a free mixing channel; when all are
// busy the oldest sound is cut, since a new effect matters more than the tail of an old one.
//
// Opening: the platform's default driver first, then SDL's "dummy" driver (no sound card,
// as on build machines: the mixer still runs and clips keep their real lengths). If even
// that fails the device stays closed and silent: clips are measured from their WAV headers
// so game timings do not change, and the failure is logged once.
//
// Where the machine has no ALSA sound card and SDL_AUDIODRIVER names nothing, ALSA is not
// asked at all (it prints its failure to stderr): only the sound servers, then "dummy".
//
// With `openInBackground` the driver is opened on a thread of its own, so a slow sound
// server never holds up the first frame. Until it is open the device behaves as a closed
// one (plays nothing, clip lengths from the headers); every load, play and pause checks
// whether the opening has finished and takes the mixer over from there.
//
// SDL_mixer has one mixer per process: only one of these may be open at a time.
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/AudioDevice.h"

struct Mix_Chunk;

namespace pl {

class Log;
enum class LogLevel;

struct SdlMixerAudioDeviceDef {
    int channels = 32;
    int frequency = 44100;
    // Frames per mixing buffer: 1024 is about 23 ms of latency at 44.1 kHz.
    int chunkSize = 1024;
    // Channels mixed (1 or 2; SDL spreads a mono mix over the speakers). Clips are kept in
    // the mix's format, so mono sounds mixed in stereo take twice their memory.
    int outputChannels = 2;
    // Empty: the default driver with the "dummy" fallback; a name forces that driver only.
    std::string driver;
    bool openInBackground = false;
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
    // A background opening counts from the first call after it has finished.
    bool IsOpen() const { return open_; }
    // Waits for a background opening to finish and takes it over (tests; the destructor).
    void WaitUntilSettled() { Settle(true); }
    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy" ...); empty when closed.
    const std::string& DriverName() const { return driverName_; }
    int Channels() const { return channels_; }
    // Channels of the mix (and of every loaded clip): 1 mono, 2 stereo; 0 when closed.
    int OutputChannels() const { return outputChannels_; }

private:
    struct Clip {
        Mix_Chunk* chunk = nullptr;  // null while the device is closed
        float length = 0;
    };

    // The opening sequence; safe on the opener thread (it touches no shared state but the
    // mixer and `opening_`, which nothing reads before it is done).
    void OpenOutput();
    bool Open(const std::string& driver);
    // Takes over a finished background opening; `wait` joins the thread first.
    void Settle(bool wait = false);
    void Adopt();
    bool LoadChunk(const std::string& name, const std::string& path, Clip& clip);
    void FreeClip(Clip& clip);

    struct Opening {
        bool open = false;
        std::string driverName;
        int channels = 0;
        int outputChannels = 0;
        std::vector<std::pair<LogLevel, std::string>> messages;
    };

    Log& log_;
    SdlMixerAudioDeviceDef def_;
    std::map<std::string, Clip> clips_;
    // Clip paths, to turn them into mixer chunks once a background opening finishes.
    std::map<std::string, std::string> paths_;
    std::thread opener_;
    std::atomic<bool> openerDone_{false};
    Opening opening_;
    bool open_ = false;
    bool paused_ = false;
    int channels_ = 0;
    int outputChannels_ = 0;
    std::string driverName_;
};

}  // namespace pl
