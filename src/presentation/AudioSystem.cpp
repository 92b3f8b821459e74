/*
 * Turns sound names into short-lived scene objects that each play one clip. Init fills a
 * name-to-clip map from the .wav files the device accepts; playEffect looks names up there and
 * attaches an sfxCtrl to a new object under the holder.
 */
#include "presentation/AudioSystem.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Resources.h"
#include "presentation/sfxCtrl.h"

namespace pl {

namespace fs = std::filesystem;

void AudioSystem::Init() {
    // Set before the early returns, so a missing device or folder is not tried again on every
    // play; names are then simply unknown.
    initialised_ = true;
    allMusic_.clear();
    reportedUnknown_.clear();
    Holder();

    Log& log = scene().GetLog();
    AudioDevice* device = scene().Audio();
    if (!device) {
        log.Warning("AudioSystem: the scene has no audio device; effects are skipped");
        return;
    }
    const fs::path folder = fs::path(scene().GetResources().Root()) / "sounds";
    std::error_code ec;
    std::vector<fs::path> files;
    // The error_code forms report trouble without throwing. A failure while stepping through the
    // folder loads nothing, even if some files were already found.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".wav") files.push_back(it->path());
    }
    if (ec || files.empty()) {
        log.Warning("AudioSystem: no sounds in " + folder.string());
        return;
    }
    // Directory order differs between file systems; sorted loading keeps logs comparable.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        // "Appear_01.wav" is stored as "Appear_01". A clip the device refuses stays out of the map
        // and is treated as unknown.
        if (device->LoadClip(name, file.string())) allMusic_[name] = AudioClip{name, device->ClipLength(name)};
    }
    log.Debug("AudioSystem: " + std::to_string(allMusic_.size()) + " sounds loaded");
}

void AudioSystem::playEffect(const std::string& sound, float volume) {
    // Tested before Init, so a play with sound off loads nothing.
    if (!IsSoundOn()) return;
    if (!initialised_) Init();
    auto it = allMusic_.find(sound);
    if (it == allMusic_.end()) {
        if (reportedUnknown_.insert(sound).second) scene().GetLog().Warning("AudioSystem: no sound named '" + sound + "'");
        return;
    }
    // Drops effects that died without calling RemoveEffect, so the list does not grow with dead
    // entries.
    std::erase_if(sfxs_, [](const Ref<GameObject>& r) { return !r; });
    GameObject& go = scene().CreateObject(sound, &Holder().transform());
    go.transform().SetPosition({0, 0, 0});
    go.AddComponent<sfxCtrl>(it->second, volume, Ref<AudioSystem>(this));
    sfxs_.push_back(go);
}

void AudioSystem::RemoveEffect(GameObject& go) {
    const ObjectId id = go.Id();
    // Effects killed from outside (their holder destroyed with a scene clean-up) never call
    // in, so dead entries go too.
    std::erase_if(sfxs_, [id](const Ref<GameObject>& r) { return r.Id() == id || !r; });
}

bool AudioSystem::IsSoundOn() const {
    const PreferenceStore* store = scene().Store();
    // With no store or no saved value, sound is on; a saved value other than 1 is off.
    return !store || store->GetInt("sound", 1) == 1;
}

GameObject& AudioSystem::Holder() {
    // A holder destroyed since the last play is replaced by a new one.
    if (GameObject* holder = sfxGo_.Get()) return *holder;
    GameObject& holder = scene().CreateObject("sfx");
    holder.transform().SetPosition({0, 0, 0});
    sfxGo_ = holder;
    return holder;
}

}  // namespace pl
