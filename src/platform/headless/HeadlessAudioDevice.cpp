/*
 * Stores the length of each loaded clip by name and logs plays without making a sound. Play
 * accepts only names that LoadClip has put in clips_, so loading comes first. Pausing does not
 * stop Play; it only marks the record.
 */
#include "platform/headless/HeadlessAudioDevice.h"

#include <algorithm>

#include "platform/KeepLatest.h"
#include "platform/Log.h"
#include "platform/WavFile.h"

namespace pl {

bool HeadlessAudioDevice::LoadClip(const std::string& name, const std::string& path) {
    WavFile wav;
    std::string error;
    if (!WavFile::Load(path, wav, error, /*headerOnly=*/true)) {
        log_.Warning("audio: cannot load clip '" + name + "': " + error);
        // A failed reload also drops the clip held under that name, so Play then refuses it.
        clips_.erase(name);
        return false;
    }
    clips_[name] = float(wav.Seconds());
    return true;
}

float HeadlessAudioDevice::ClipLength(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? 0.0f : it->second;
}

std::vector<std::string> HeadlessAudioDevice::ClipNames() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, length] : clips_) names.push_back(name);
    return names;
}

bool HeadlessAudioDevice::Play(const std::string& name, float volume, const PlayStamp& stamp) {
    if (!HasClip(name)) {
        log_.Warning("audio: no clip named '" + name + "'");
        return false;
    }
    played_.push_back(PlayedSound{name, std::clamp(volume, 0.0f, 1.0f), stamp.frame, stamp.time, paused_});
    // Only the list is trimmed; playCount_ goes on counting.
    KeepLatest(played_, kMaxRecorded);
    ++playCount_;
    return true;
}

}  // namespace pl
