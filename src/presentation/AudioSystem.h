#pragma once
// Sound effects by name. Init loads every clip of the asset folder "sounds/" once; each
// playEffect then lives in its own short scene object under the "sfx" holder, whose
// sfxCtrl plays the clip and removes the object after twice the clip's length of game
// time. The player's "sound" setting gates new effects only: switching it off lets the
// ones already playing finish.
//
//   AudioSystem::I().playEffect("Appear_01", 0.45f);
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/Ref.h"
#include "platform/Singleton.h"

namespace pl {

class AudioSystem : public SingletonMono<AudioSystem> {
public:
    // Loads the clips through the scene's audio device and creates the holder. Called once
    // when the level controller is created; a play before that runs it first, so a screen
    // that speaks early is not lost. Running it again reloads the clips.
    void Init();

    // Plays the named sound once. Nothing happens when "sound" is off; an unknown name is
    // logged (once per name) and ignored.
    void playEffect(const std::string& sound, float volume = 1.0f);

    // Drops an effect object from the playing list; called by the effect as it ends.
    void RemoveEffect(GameObject& go);

    const std::map<std::string, AudioClip>& allMusic() const { return allMusic_; }
    GameObject* sfxGo() const { return sfxGo_.Get(); }
    // Effect objects still alive, oldest first.
    const std::vector<Ref<GameObject>>& sfxs() const { return sfxs_; }
    bool IsInitialised() const { return initialised_; }

private:
    bool IsSoundOn() const;
    GameObject& Holder();

    std::map<std::string, AudioClip> allMusic_;
    Ref<GameObject> sfxGo_;
    std::vector<Ref<GameObject>> sfxs_;
    std::set<std::string> reportedUnknown_;
    bool initialised_ = false;
};

}  // namespace pl
