#pragma once
// Placeholder: template folders are being written.
#include <string>
namespace pl {
class Scene;
class Resources {
public:
    Resources(Scene& scene, std::string root) : scene_(scene), root_(std::move(root)) {}
    const std::string& Root() const { return root_; }

private:
    Scene& scene_;
    std::string root_;
};
}  // namespace pl
