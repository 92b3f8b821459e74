#pragma once
// An audio device that remembers the names of the sounds it was asked to play and hands
// everything on to the device it wraps. The app wraps whichever device it picked, so the
// driver can tell which sounds a script's frames played, with speakers or without.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/AudioDevice.h"

namespace pl {

class RecordingAudioDevice final : public AudioDevice {
public:
    explicit RecordingAudioDevice(std::unique_ptr<AudioDevice> inner);

    bool LoadClip(const std::string& name, const std::string& path) override { return inner_->LoadClip(name, path); }
    bool HasClip(const std::string& name) const override { return inner_->HasClip(name); }
    float ClipLength(const std::string& name) const override { return inner_->ClipLength(name); }
    std::vector<std::string> ClipNames() const override { return inner_->ClipNames(); }
    // Recorded only when the wrapped device accepted it (a known clip).
    bool Play(const std::string& name, float volume = 1.0f, const PlayStamp& stamp = {}) override;
    void PauseAll() override { inner_->PauseAll(); }
    void ResumeAll() override { inner_->ResumeAll(); }
    bool IsPaused() const override { return inner_->IsPaused(); }

    // The sounds played since the last call (or since construction), in order, the newest
    // kMaxRecorded at most; they are forgotten, so a long run does not pile them up.
    std::vector<std::string> TakeNew() { return std::exchange(played_, {}); }
    size_t Pending() const { return played_.size(); }
    AudioDevice& Inner() { return *inner_; }

private:
    std::unique_ptr<AudioDevice> inner_;
    std::vector<std::string> played_;
};

}  // namespace pl
