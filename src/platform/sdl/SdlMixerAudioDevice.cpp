#include "platform/sdl/SdlMixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/Assert.h"
#include "platform/Log.h"
#include "platform/WavFile.h"

namespace pl {

namespace {

// An ALSA card shows up as a PCM device node. Without one ALSA can only fail, and it
// says so on stderr whatever SDL asks of it.
bool HasAlsaCard() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
        if (entry.path().filename().string().rfind("pcmC", 0) == 0) return true;
    }
    return false;
}

}  // namespace

SdlMixerAudioDevice::SdlMixerAudioDevice(Log& log, SdlMixerAudioDeviceDef def) : log_(log), def_(std::move(def)) {
    PL_ASSERT(Mix_QuerySpec(nullptr, nullptr, nullptr) == 0 &&
              "SDL_mixer is already open: keep a single SdlMixerAudioDevice and share it.");
    PL_ASSERT(def_.channels > 0 && def_.frequency > 0 && def_.chunkSize > 0 &&
              "SdlMixerAudioDeviceDef needs positive channels, frequency and chunkSize.");
    if (def_.openInBackground) {
        opener_ = std::thread([this] {
            OpenOutput();
            // SDL keeps its error text per thread; a thread it did not make must hand that
            // back itself, or every start of the game leaks it.
            SDL_TLSCleanup();
            openerDone_ = true;
        });
    } else {
        OpenOutput();
        openerDone_ = true;
        Adopt();
    }
}

void SdlMixerAudioDevice::OpenOutput() {
    std::string firstError;
    const auto note = [&](LogLevel level, std::string text) { opening_.messages.emplace_back(level, std::move(text)); };
    if (!def_.driver.empty()) {
        Open(def_.driver);
        firstError = SDL_GetError();
    } else {
        std::vector<std::string> drivers{""};
        const char* chosen = SDL_getenv("SDL_AUDIODRIVER");
        if ((!chosen || !*chosen) && !HasAlsaCard()) drivers = {"pipewire", "pulseaudio"};
        for (const std::string& d : drivers) {
            if (Open(d)) break;
            if (firstError.empty()) firstError = SDL_GetError();
        }
        if (!opening_.open && Open("dummy")) {
            note(LogLevel::Info, "audio: no sound card (" + firstError + "); mixing into the dummy driver");
        }
    }
    if (!opening_.open) {
        note(LogLevel::Warning, "audio: no sound output (" + firstError + "); the game runs silent");
        return;
    }
    opening_.channels = Mix_AllocateChannels(def_.channels);
    Mix_QuerySpec(nullptr, nullptr, &opening_.outputChannels);
    note(LogLevel::Info, "audio: " + opening_.driverName + ", " + std::to_string(opening_.channels) + " channels, " +
                             (opening_.outputChannels == 1 ? "mono" : std::to_string(opening_.outputChannels) + "-channel") +
                             " mix");
}

void SdlMixerAudioDevice::Settle(bool wait) {
    if (!opener_.joinable()) return;
    if (!wait && !openerDone_) return;
    opener_.join();
    Adopt();
}

void SdlMixerAudioDevice::Adopt() {
    for (auto& [level, text] : opening_.messages) log_.Write(level, text);
    opening_.messages.clear();
    open_ = opening_.open;
    driverName_ = opening_.driverName;
    channels_ = opening_.channels;
    outputChannels_ = opening_.outputChannels;
    if (!open_) return;
    if (paused_) Mix_Pause(-1);
    // Clips loaded while the driver was still opening get their mixer chunks now.
    for (auto& [name, clip] : clips_) {
        if (clip.chunk) continue;
        auto path = paths_.find(name);
        if (path != paths_.end()) LoadChunk(name, path->second, clip);
    }
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    Settle(true);
    if (open_) Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips_) FreeClip(clip);
    if (open_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlMixerAudioDevice::Open(const std::string& driver) {
    // The hint picks the driver at SDL_InitSubSystem; overriding beats an SDL_AUDIODRIVER
    // environment variable, which is what a fallback needs. It is reset afterwards so a
    // later device starts from the platform's choice again.
    if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // 16-bit samples and the def's channels whatever the driver would rather have: SDL
    // converts while mixing, and every loaded clip is kept in this format, at half the
    // memory of 32-bit float (and of stereo, for mono clips mixed in mono).
    if (ok && Mix_OpenAudioDevice(def_.frequency, MIX_DEFAULT_FORMAT, std::clamp(def_.outputChannels, 1, 2),
                                  def_.chunkSize, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ok = false;
    }
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (ok) {
        opening_.open = true;
        const char* name = SDL_GetCurrentAudioDriver();
        opening_.driverName = name ? name : "?";
    }
    return ok;
}

void SdlMixerAudioDevice::FreeClip(Clip& clip) {
    if (clip.chunk) Mix_FreeChunk(clip.chunk);
    clip.chunk = nullptr;
}

bool SdlMixerAudioDevice::LoadClip(const std::string& name, const std::string& path) {
    Settle();
    if (auto it = clips_.find(name); it != clips_.end()) {
        FreeClip(it->second);
        clips_.erase(it);
    }
    // The header is read either way: it validates the file the same way on every machine,
    // and it is the only source of the length while the device is closed.
    WavFile wav;
    std::string error;
    if (!WavFile::Load(path, wav, error, /*headerOnly=*/true)) {
        log_.Warning("audio: cannot load clip '" + name + "': " + error);
        return false;
    }
    Clip clip;
    clip.length = float(wav.Seconds());
    if (open_ && !LoadChunk(name, path, clip)) return false;
    clips_[name] = clip;
    paths_[name] = path;
    return true;
}

bool SdlMixerAudioDevice::LoadChunk(const std::string& name, const std::string& path, Clip& clip) {
    clip.chunk = Mix_LoadWAV(path.c_str());
    if (!clip.chunk) {
        log_.Warning("audio: cannot load clip '" + name + "': " + SDL_GetError());
        return false;
    }
    // The converted samples sit in the buffer the conversion worked in, several times their
    // size; nothing plays the chunk yet, so it can be cut to what it holds.
    if (clip.chunk->allocated && clip.chunk->alen > 0) {
        if (auto* tight = static_cast<Uint8*>(SDL_realloc(clip.chunk->abuf, clip.chunk->alen))) clip.chunk->abuf = tight;
    }
    // The chunk is converted to the output format; its length there is what plays.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    if (bytesPerSecond > 0) clip.length = float(clip.chunk->alen / bytesPerSecond);
    return true;
}

float SdlMixerAudioDevice::ClipLength(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? 0.0f : it->second.length;
}

std::vector<std::string> SdlMixerAudioDevice::ClipNames() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

bool SdlMixerAudioDevice::Play(const std::string& name, float volume, const PlayStamp&) {
    Settle();
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        log_.Warning("audio: no clip named '" + name + "'");
        return false;
    }
    if (!open_) return true;
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        channel = Mix_GroupOldest(-1);
        if (channel < 0) return true;
        Mix_HaltChannel(channel);
    }
    const int mixVolume = int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (paused_) {
        // SDL_mixer starts a channel unpaused even while every other one is paused. Pause
        // it straight away and keep it silent for the moment in between.
        Mix_Volume(channel, 0);
        if (Mix_PlayChannel(channel, it->second.chunk, 0) < 0) return true;
        Mix_Pause(channel);
        Mix_Volume(channel, mixVolume);
        return true;
    }
    Mix_Volume(channel, mixVolume);
    if (Mix_PlayChannel(channel, it->second.chunk, 0) < 0) {
        log_.Debug(std::string("audio: cannot play '") + name + "': " + SDL_GetError());
    }
    return true;
}

void SdlMixerAudioDevice::PauseAll() {
    Settle();
    paused_ = true;
    if (open_) Mix_Pause(-1);
}

void SdlMixerAudioDevice::ResumeAll() {
    Settle();
    paused_ = false;
    if (open_) Mix_Resume(-1);
}

}  // namespace pl
