#include "app/RecordingAudioDevice.h"

#include "platform/Assert.h"
#include "platform/KeepLatest.h"

namespace pl {

RecordingAudioDevice::RecordingAudioDevice(std::unique_ptr<AudioDevice> inner) : inner_(std::move(inner)) {
    PL_ASSERT(inner_ && "RecordingAudioDevice wraps a device: pass the one the app picked.");
}

bool RecordingAudioDevice::Play(const std::string& name, float volume, const PlayStamp& stamp) {
    if (!inner_->Play(name, volume, stamp)) return false;
    played_.push_back(name);
    // A window played by hand has no driver to take them.
    KeepLatest(played_, kMaxRecorded);
    return true;
}

}  // namespace pl
