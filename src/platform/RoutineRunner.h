#pragma once
// Runs the step routines of one scene. Each frame, after the component updates, every
// routine whose wait is over runs its next step. A routine started during this phase
// waits for the next frame's phase before its second step.
#include <vector>

#include "platform/ObjectId.h"
#include "platform/Routine.h"

namespace pl {

class Scene;
class GameObject;

class RoutineRunner {
public:
    explicit RoutineRunner(Scene& scene) : scene_(scene) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the first step at once. Returns none if the owner is inactive (logged) or the
    // routine finished within its first step.
    RoutineId Start(GameObject& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const GameObject& owner);
    bool IsRunning(RoutineId id) const;
    int Count() const;

    void Update();

    // Used by the awaitables.
    Scene& GetScene() { return scene_; }

private:
    struct Entry {
        RoutineId id;
        ObjectId owner;
        Routine::Handle handle;
        bool stopped = false;
    };

    bool Due(const Entry& e) const;
    void Resume(size_t index);
    void Sweep();

    Scene& scene_;
    std::vector<Entry> entries_;
    uint32_t nextId_ = 1;
    int running_ = 0;  // nesting depth of Resume; entries are only erased when 0
};

}  // namespace pl
