#pragma once
// Tells the player, once per run, that progress is not being saved: a banner across the
// top of the screen reading "progress cannot be saved: " and the preference store's reason
// (the disk is full, the file is read-only, ...). It appears in the first frame after the
// store reports a failure, stays kShowSeconds of real time (a paused game clock must not
// keep it up) and fades out. It neither takes touches nor blocks the screens under it.
// Once it has told, it no longer asks the store: a failing disk fails every write, and one
// notice is the message, not one per write.
//
//   SaveProblemNotice::Create(scene);   // from the play scene's start-up
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace pl {

class CanvasGroup;
class Image;
class Scene;
class UiText;

class SaveProblemNotice : public Component {
public:
    static constexpr const char* kPrefix = "progress cannot be saved: ";
    static constexpr float kShowSeconds = 5.0f;
    static constexpr float kFadeSeconds = 0.5f;
    // Above every screen and pop-up, and above the input shield, which is off and on around
    // every transition and must not hide the notice.
    static constexpr int kSortingOrder = 2000;

    // The notice's canvas "SaveNotice" with its banner, hidden.
    static SaveProblemNotice& Create(Scene& scene);

    bool Told() const { return told_; }
    bool Showing() const;
    // The full text shown, empty until told.
    const std::string& Text() const { return text_; }

protected:
    void Update() override;

private:
    Ref<CanvasGroup> group_;
    Ref<UiText> label_;
    Ref<Image> banner_;
    bool told_ = false;
    float shownFor_ = 0;
    std::string text_;
};

}  // namespace pl
