/*
 * Deals out flight curves in rotation from a list that the caller owns, using a single counter for
 * any list passed in, and switches the curves' objects on and off.
 */
#include "gameplay/PathManager.h"

#include <limits>
#include <string>

#include "platform/BezierPath.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace pl {

BezierPath* PathManager::GetPath(const Vec3&) { return GetRandomPath(pathTopsLeft); }

BezierPath* PathManager::GetRandomPath(const std::vector<Ref<BezierPath>>& paths) {
    if (paths.empty()) return nullptr;
    // Kept in range, so that a very long session never overflows it.
    count = count < 0 || count == std::numeric_limits<int>::max() ? 0 : count + 1;
    // With three paths the count runs 1, 2, 3 and picks entries 1, 2, 0; a path that is gone still
    // uses up its turn.
    const size_t at = size_t(count) % paths.size();
    BezierPath* path = paths[at].Get();
    if (!path) {
        scene().GetLog().Warning("PathManager: flight path " + std::to_string(at) + " is gone");
        return nullptr;
    }
    path->gameObject().SetActive(true);
    return path;
}

void PathManager::HideList(const std::vector<Ref<BezierPath>>& paths) {
    for (const Ref<BezierPath>& p : paths) {
        if (BezierPath* path = p.Get()) path->gameObject().SetActive(false);
    }
}

}  // namespace pl
