#pragma once
// Placeholder: the tween service is being written. Scene calls Update once a frame.
namespace pl {
class Scene;
class TweenService {
public:
    explicit TweenService(Scene& scene) : scene_(scene) {}
    void Update() {}

private:
    Scene& scene_;
};
}  // namespace pl
