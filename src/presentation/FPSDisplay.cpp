/*
 * Makes a stretched text child on waking, then rewrites its text and font size every frame from a
 * smoothed frame time.
 */
#include "presentation/FPSDisplay.h"

#include <cmath>

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiText.h"

namespace pl {

std::string FPSDisplay::Format(float dt) {
    // A zero or negative time reads as 0 fps instead of being divided by; 0.0167 s gives 59.88,
    // rounded to 60.
    const long fps = dt > 0 ? std::lround(1.0 / double(dt)) : 0;
    return "\n\n\n(" + std::to_string(fps) + " fps)";
}

void FPSDisplay::Awake() {
    GameObject& go = scene().CreateObject("FPSText", &transform());
    RectTransform& rect = go.AddComponent<RectTransform>();
    rect.Stretch();
    UiText& text = go.AddComponent<UiText>();
    text.color = Color::White();
    text.alignment = UiText::Alignment::UpperLeft;
    label_ = text;
}

void FPSDisplay::Update() {
    deltaTime += (scene().Time().unscaledDeltaTime() - deltaTime) * 0.1f;
    UiText* text = label_.Get();
    if (!text) return;
    text->text = Format(deltaTime);
    // Integer division, as the readout has always sized itself: 1920 px gives 48 px.
    const int pixels = (2 * int(scene().ScreenSize().y)) / 80;
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->RootCanvas().ScaleFactor() : 1.0f;
    // Dividing by the root canvas scale cancels the scaling applied on screen: 48 px under a scale
    // of 2 is stored as 24.
    text->fontSize = float(pixels) / scale;
}

}  // namespace pl
