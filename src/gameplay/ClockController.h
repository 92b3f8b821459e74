#pragma once
// The level clock: the time left, its label, Freeze, added time, the hand-over at zero and
// the conversion of the time left into stars. It has no per-frame hook of its own: the
// level controller ticks it.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/TweenId.h"

namespace pl {

class UiText;
class Image;
class Button;

class ClockController : public Component {
public:
    Ref<UiText> TimeText;
    Ref<Image> FreezeImage;
    Ref<Button> Freeze;

    bool IsFreeze() const { return isFreeze; }
    bool IsTimeUp() const { return isTimeUp; }
    float RemainTime() const { return remainTime; }
    void SetRemainTime(float t) { remainTime = t; }
    float MAXTime() const { return maxTime; }
    // Ticked seconds of the running Freeze.
    float FreezeTimeCounter() const { return freezeTimeCounter; }
    // Held by PrepareAddTime until AddTime's rise is over.
    bool IsAddingTime() const { return isAddingTime; }

    void Init(float current, float max);
    void _Update(float deltaTime);
    void _Reset();
    void PrepareAddTime();
    void AddTime(float amount);
    void StartFreeze();
    void EndFreeze();
    void OnTimeUp();
    void OnClear();

    // "mm:ss" of a time in seconds, taken to the nearest millisecond; the sign is not shown.
    static std::string FormatTime(float seconds);
    // The label text as last written.
    const std::string& Label() const { return label_; }

private:
    void WriteLabel(float seconds);
    // The seconds FormatTime shows for `seconds`.
    static long long WholeSeconds(float seconds);
    Routine ClearRoutine();

    // Named as the rest of the game and the saved level know them.
    float remainTime = 0;
    float maxTime = 0;
    bool isTimeUp = false;
    bool isFreeze = false;
    float freezeTimeCounter = 0;
    bool isAddingTime = false;
    std::string label_;
    long long labelSeconds_ = -1;  // WholeSeconds of the label written last
};

}  // namespace pl
