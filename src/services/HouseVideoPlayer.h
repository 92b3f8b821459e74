#pragma once
// What the player sees of a house video: a full-screen clip above every screen and
// pop-up, drawn from the network's playback state each frame. The clip is the game's own
// objects: three kinds of the first pack drop into a ring, circle, and merge three by
// three as in play, while a count-down tells how long until the reward. A close button
// is there all along; closing before the end skips the video and earns nothing. After the
// end the count-down reads "REWARD EARNED" until the viewer (or the end card's timer)
// closes it. The "PLAY NOW" strip is the clip's link: pressing it reports a click.
//
// Everything runs on real time (the network's elapsed seconds): the game's time is
// stopped while a video plays.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "services/HouseVideoNetwork.h"

namespace pl {

class Button;
class Camera;
class GameObject;
class Image;
class Scene;
class UiText;

class HouseVideoPlayer : public Component {
public:
    // Above the input shield (1000), below the system alert (3000).
    static constexpr int kSortingOrder = 2000;
    static constexpr int kKinds = 3;

    static HouseVideoPlayer& Build(Scene& scene, std::shared_ptr<HouseVideoNetwork> network);

    bool Showing() const;
    Button* CloseButton() const { return close_.Get(); }
    Button* PlayNowButton() const { return playNow_.Get(); }
    const UiText* CountDown() const { return countDown_.Get(); }
    // "REWARD IN 12" while it plays, "REWARD EARNED" on the end card.
    static std::string CountDownText(const HouseVideoNetwork::Playback& playback);

protected:
    void Update() override;

private:
    void BuildClip();
    void Animate(const HouseVideoNetwork::Playback& playback);

    std::shared_ptr<HouseVideoNetwork> network_;
    Ref<GameObject> content_;
    Ref<GameObject> camera_;
    Ref<GameObject> stage_;
    Ref<UiText> countDown_, caption_;
    Ref<Image> progress_, rays_;
    Ref<GameObject> earned_;
    Ref<Button> close_, playNow_;
    std::vector<Ref<GameObject>> pieces_;
    bool clipBuilt_ = false;
};

}  // namespace pl
