#pragma once
// The butterflies' flight paths: authored curves, each on a scene object of its own that is
// kept switched off except while a flight samples it. They are handed out in turn, one per
// flight, so butterflies released close together take different ways out.
//
//   PathManager& paths = PathManager::I();
//   paths.pathTopsLeft.push_back(curve);   // the play scene, at set-up
//   paths.HideList(paths.pathTopsLeft);
//   BezierPath* next = paths.GetPath(from);
#include <vector>

#include "platform/MathTypes.h"
#include "platform/Ref.h"
#include "platform/Singleton.h"

namespace pl {

class BezierPath;

class PathManager : public SingletonMono<PathManager> {
public:
    std::vector<Ref<BezierPath>> pathTopsLeft;
    // Paths handed out since the scene began.
    int count = 0;

    // The next path (switched on), or null when there is none. Where the flight starts
    // makes no difference to the choice.
    BezierPath* GetPath(const Vec3& position);
    // Advances the count and returns the entry it then points at: the first flight of a
    // scene takes the second path, and the order wraps round. Null for an empty list or a
    // path whose object is gone (logged).
    BezierPath* GetRandomPath(const std::vector<Ref<BezierPath>>& paths);
    // Switches every path's object off.
    void HideList(const std::vector<Ref<BezierPath>>& paths);
};

}  // namespace pl
