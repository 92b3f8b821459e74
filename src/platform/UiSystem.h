#pragma once
// Placeholder: the UI model and pointer routing are being written. Scene calls
// RoutePointer once a frame, before the component updates.
namespace pl {
class Scene;
class UiSystem {
public:
    explicit UiSystem(Scene& scene) : scene_(scene) {}
    void RoutePointer() {}

private:
    Scene& scene_;
};
}  // namespace pl
