#pragma once
// The combo meter of the game screen: matches made in quick succession raise the
// multiplier ("X2", "X3", ...), each raise fills the bar and lets it drain a little faster,
// and when it runs empty the multiplier falls back to X1. The multiplier sets how many
// stars a match earns.
//
// Every running tween of the bar carries the id "ComboBar" and the delayed resume carries
// "ComboBarDelay", so whatever interrupts play (pause, a booster shop, time-up, a full
// tray, a rewarded video) can pause and resume the bar as a group through the static
// operations below. They act on the current scene's tweens; in a level without a bar
// there is nothing carrying those ids and they do nothing.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace pl {

class Image;
class UiText;

class ComboBar : public Component {
public:
    static constexpr const char* ComboBarTweenID = "ComboBar";
    static constexpr const char* ComboBarDelayTweenID = "ComboBarDelay";

    Ref<Image> ComboBackground;  // filled image: the time left in the combo
    Ref<UiText> ComboText;       // "X" followed by the multiplier

    int ComboIndex() const { return comboIndex; }

    // Seconds the bar takes to drain at this multiplier (the value just reached).
    static float DrainTime(int comboIndex);

    void ResetCombo();
    void IncreaseCombo();
    void OnLevelComplete();

    static void PauseComboBar();
    static void ResumeCombo();
    static void ResumeComboBarWithDelay();

private:
    void ShowIndex(int index);

    int comboIndex = 1;
};

}  // namespace pl
