#pragma once
// Creation parameters of tweens, sequences, paths, punches and delayed calls. Every field
// has a default, so a call names only what differs:
//   tweens.Scale(TweenDef{.duration = 0.3f, .ease = Ease::OutBack}, transform, Vec3{1, 1, 1});
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AnimationCurve.h"
#include "platform/Easing.h"
#include "platform/MathTypes.h"
#include "platform/ObjectId.h"

namespace pl {

// How a property is read and written. The service calls them only while the tween's target
// (if it has one) is alive, so a setter may capture a raw pointer into that target.
template <class T>
using Getter = std::function<T()>;
template <class T>
using Setter = std::function<void(const T&)>;
using TweenCallback = std::function<void()>;

enum class LoopType {
    Restart,  // every loop plays from the start value to the end value
    Yoyo,     // odd loops play back from the end value to the start value
};

enum class RotateMode {
    Shortest,  // slerp to the end rotation the short way round
    Euler,     // interpolate the Euler angles themselves: (0, 360, 0) turns a full circle
};

enum class PathType { Linear, CatmullRom };

struct TweenDef {
    // Seconds of one loop. Zero is allowed: the tween jumps to its end at its first advance.
    float duration = 1.0f;
    // Seconds before the tween starts playing; its from-value is read when the delay is over.
    float delay = 0;
    Ease ease = kDefaultEase;
    // Replaces `ease` when set: progress 0..1 is fed to the curve as its time.
    std::shared_ptr<const AnimationCurve> curve;
    // Real time goes on while the game's time scale is 0 (pause screens, rewarded videos).
    bool realTime = false;
    // Number of plays (0 counts as 1); -1 loops until killed or completed.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    // The end value is an offset added to the value the tween starts from.
    bool relative = false;
    // The scene object whose state the tween writes. Optional for value tweens, set
    // automatically by the transform tweens. When it dies the tween is dropped silently
    // (no callbacks) before it would touch it, and Kill/Complete/Pause(target) find it.
    ObjectId target;
    // Optional group name: Kill, Complete, Pause and Play by id act on every tween carrying it.
    std::string id;
    // After every write of the property, while playing (not during the delay).
    TweenCallback onUpdate;
    // Once, after the final write; never for a tween that is killed.
    TweenCallback onComplete;
};

struct SequenceDef {
    float delay = 0;
    // Shapes the sequence's own timeline; its tweens keep their own eases as well.
    Ease ease = Ease::Linear;
    bool realTime = false;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    ObjectId target;
    std::string id;
    TweenCallback onUpdate;
    TweenCallback onComplete;
};

struct PathDef {
    // The path passes through these points in order. It starts from the value the tween
    // reads when it starts playing; a first point equal to that value is not repeated.
    // With TweenDef::relative the points are offsets from that start value.
    std::vector<Vec3> points;
    PathType type = PathType::CatmullRom;
    // Samples per segment of the arc-length table that gives the path its constant speed;
    // more samples make the speed more even on strongly bent segments.
    int resolution = 10;
    // Turn the target to look along the path (+Z forward, world up).
    bool orientToPath = false;
    // How far ahead, as a fraction of the whole path, the target looks.
    float lookAhead = 0.01f;
};

struct PunchDef {
    // The peak offset: the value swings toward start + punch and back, dying out, and ends
    // exactly on the start value.
    Vec3 punch{0, 0, 0};
    // Full swings over the duration.
    int vibrato = 10;
    // 1 swings back past the start as far as forward; 0 never goes past the start.
    float elasticity = 1;
};

struct DelayedCallDef {
    float seconds = 0;
    bool realTime = false;
    ObjectId target;
    std::string id;
};

}  // namespace pl
