/*
 * Turns the JSON of a collectable template into components on a new scene object. Register hands
 * Resources a builder callback, which then does the work for each object built from such a
 * template. The callback reads the fields through small helpers that replace bad values instead of
 * failing, so a faulty template still yields an object. Collider points come from HullOf on a
 * template's first build and from a shared cache after that.
 */
#include "gameplay/CollectableBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "platform/ConvexHullPoints.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/MeshCollider.h"
#include "platform/MeshRenderer.h"
#include "platform/Prefab.h"
#include "platform/Resources.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"

namespace pl {

namespace {

// `out` may be partly overwritten when this returns false, so use it only after true. The finite
// check also rejects numbers too large for a float.
bool ReadVec3(const Json& v, Vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        if (!v[i].is_number()) return false;
        out[int(i)] = v[i].get<float>();
        if (!std::isfinite(out[int(i)])) return false;
    }
    return true;
}

// All or nothing: one bad entry among the four gives the default Color, not a half-read tint.
Color ReadColor(const Json& data) {
    Color c;
    const auto it = data.find("color");
    if (it == data.end() || !it->is_array() || it->size() != 4) return c;
    float v[4];
    for (size_t i = 0; i < 4; ++i) {
        if (!(*it)[i].is_number()) return c;
        v[i] = (*it)[i].get<float>();
    }
    return {v[0], v[1], v[2], v[3]};
}

// A missing key yields the fallback silently, since the fallback itself passes the test; a "mass"
// of 0 is logged and becomes 1.
float PositiveOr(const Json& data, const char* key, float fallback, const Prefab& prefab, Log& log) {
    const float v = JsonGetOr<float>(data, key, fallback);
    if (std::isfinite(v) && v > 0) return v;
    log.Warning("CollectableBuilder: template '" + prefab.Folder() + "/" + prefab.Name() + "' has a bad \"" + key +
                "\"; using " + std::to_string(fallback));
    return fallback;
}

}  // namespace

std::vector<Vec3> CollectableBuilder::HullOf(const Prefab& prefab, Resources& resources) {
    const Json& data = prefab.Data();
    std::vector<Vec3> points;
    if (auto it = data.find("hull"); it != data.end() && it->is_array()) {
        for (const Json& p : *it) {
            Vec3 v;
            // A malformed point is skipped alone; the rest still count if they span a volume.
            if (ReadVec3(p, v)) points.push_back(v);
        }
    }
    if (ConvexHullPoints::SpansVolume(points)) return ConvexHullPoints::Reduce(points);
    if (const Mesh* mesh = resources.GetMesh(JsonGetOr<std::string>(data, "mesh", ""))) {
        return ConvexHullPoints::FromMesh(*mesh);
    }
    return {};
}

void CollectableBuilder::Register(Resources& resources) {
    // Reduced once per template: a level puts up to 144 instances of a few dozen templates
    // into the ball.
    auto hulls = std::make_shared<std::map<const Prefab*, std::vector<Vec3>>>();
    // The callback keeps this raw pointer, so the Resources must outlive it.
    Resources* res = &resources;
    resources.RegisterBuilder(kKind, [hulls, res](GameObject& go, const Prefab& prefab) {
        Log& log = go.GetScene().GetLog();
        const Json& data = prefab.Data();

        auto& renderer = go.AddComponent<MeshRenderer>();
        renderer.meshPath = JsonGetOr<std::string>(data, "mesh", "");
        renderer.texturePath = JsonGetOr<std::string>(data, "texture", "");
        renderer.tint = ReadColor(data);

        go.AddComponent<Rigidbody>(RigidbodyDef{.mass = PositiveOr(data, "mass", 1, prefab, log),
                                                .drag = std::max(0.0f, JsonGetOr<float>(data, "drag", 1)),
                                                .angularDrag = kAngularDrag});
        // Keyed by the template's address; an empty result is cached too, so HullOf is not
        // retried.
        auto found = hulls->find(&prefab);
        if (found == hulls->end()) found = hulls->emplace(&prefab, HullOf(prefab, *res)).first;
        auto& collider = go.AddComponent<MeshCollider>();
        if (!found->second.empty()) {
            collider.SetHullPoints(found->second);
        } else {
            log.Warning("CollectableBuilder: template '" + prefab.Folder() + "/" + prefab.Name() +
                        "' has no usable hull or mesh; it collides as a sphere");
        }
        // DragableObject::OnFirstSpawn reads this scale and keeps 1.1 times it: 2 here becomes an
        // originScale of 2.2.
        go.transform().SetLocalScale(PositiveOr(data, "scale", 1, prefab, log));
    });
}

}  // namespace pl
