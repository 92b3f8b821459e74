#pragma once
// Audio device without output: clips are measured from their WAV headers, so effect
// lifetimes match the real device, and every play is recorded for tests and the driver.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"

namespace pl {

class Log;

struct PlayedSound {
    std::string name;
    float volume = 1;  // after clamping, as the real device would use it
    int64_t frame = -1;
    double time = -1;
    // Started while the output was paused: the real device holds it until ResumeAll.
    bool paused = false;
};

class HeadlessAudioDevice final : public AudioDevice {
public:
    explicit HeadlessAudioDevice(Log& log) : log_(log) {}

    bool LoadClip(const std::string& name, const std::string& path) override;
    bool HasClip(const std::string& name) const override { return clips_.count(name) != 0; }
    float ClipLength(const std::string& name) const override;
    std::vector<std::string> ClipNames() const override;
    bool Play(const std::string& name, float volume = 1.0f, const PlayStamp& stamp = {}) override;
    void PauseAll() override { paused_ = true; }
    void ResumeAll() override { paused_ = false; }
    bool IsPaused() const override { return paused_; }

    // Every successful Play since construction or the last ClearPlayed, in call order; the
    // newest kMaxRecorded at most (KeepLatest).
    const std::vector<PlayedSound>& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    // Every successful Play since construction, those no longer kept too.
    size_t PlayCount() const { return playCount_; }

private:
    Log& log_;
    std::map<std::string, float> clips_;
    std::vector<PlayedSound> played_;
    size_t playCount_ = 0;
    bool paused_ = false;
};

}  // namespace pl
