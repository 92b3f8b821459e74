/*
 * Registers one function per template kind, and each fills an already created object from its
 * prefab's JSON. Small readers turn a field into a usable value or a default, so the builders
 * themselves carry on past bad data. Collectables also draw on the settings given at registration
 * and on a cache of collider points, which their builder shares across instances. Butterflies grow
 * child objects for their parts and link the flap to the flight component; wings and paths need
 * one component each.
 */
#include "gameplay/TemplateBuilders.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/Butterfly.h"
#include "gameplay/WingFlap.h"
#include "platform/BezierPath.h"
#include "platform/ConvexHullPoints.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/MeshCollider.h"
#include "platform/MeshRenderer.h"
#include "platform/Resources.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"

namespace pl {

namespace {

// The reduced collider points of each template, worked out on the first instance: a level
// builds up to 144 objects from a few dozen templates, and each reduction walks every
// point. Keyed by the prefab's address, its identity for the life of the scene.
struct HullCache {
    // A std::map never moves its entries, so the reference HullOf returns stays good while later
    // templates are added.
    std::map<const Prefab*, std::vector<Vec3>> points;
};

std::string Where(const Prefab& prefab) { return "template '" + prefab.Folder() + "/" + prefab.Name() + "'"; }

// A missing field falls back silently, a bad one with a warning. Writing the test as !(v > 0) also
// catches NaN, which fails every comparison; infinity needs the second check.
float PositiveOr(const Json& data, const char* key, float fallback, const Prefab& prefab, Log& log) {
    const auto v = JsonGet<float>(data, key);
    if (!v) return fallback;
    if (!(*v > 0) || !std::isfinite(*v)) {
        log.Warning(Where(prefab) + ": \"" + key + "\" must be a positive number; using " + std::to_string(fallback));
        return fallback;
    }
    return *v;
}

// All or nothing: one bad component rejects the whole vector. The finite check comes after the
// conversion, since a number too large for a float can turn infinite there.
std::optional<Vec3> ReadVec3(const Json& v) {
    if (!v.is_array() || v.size() != 3) return std::nullopt;
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
        if (!v[size_t(i)].is_number()) return std::nullopt;
        out[i] = v[size_t(i)].get<float>();
        if (!std::isfinite(out[i])) return std::nullopt;
    }
    return out;
}

// Channels are clamped, not rejected: [2, 0.5, -1] gives 1, 0.5, 0 with alpha 1. The size check up
// front is what makes reading the fourth channel valid.
Color ReadColor(const Json& data, const Prefab& prefab, Log& log) {
    const auto it = data.find("color");
    if (it == data.end()) return Color::White();
    const Json& c = *it;
    if (!c.is_array() || (c.size() != 3 && c.size() != 4) ||
        !std::all_of(c.begin(), c.end(), [](const Json& x) { return x.is_number(); })) {
        log.Warning(Where(prefab) + ": \"color\" must be [r, g, b] or [r, g, b, a]; drawn untinted");
        return Color::White();
    }
    auto channel = [&](size_t i) { return std::clamp(c[i].get<float>(), 0.0f, 1.0f); };
    return Color{channel(0), channel(1), channel(2), c.size() == 4 ? channel(3) : 1.0f};
}

// `part` is either the template's root or one entry of its "parts", as both use the same field
// names. The renderer is added even when the mesh is missing.
MeshRenderer& AddLook(GameObject& object, const Json& part, const Prefab& prefab, Log& log) {
    auto& look = object.AddComponent<MeshRenderer>();
    look.meshPath = JsonGetOr<std::string>(part, "mesh", "");
    look.texturePath = JsonGetOr<std::string>(part, "texture", "");
    look.tint = ReadColor(part, prefab, log);
    if (look.meshPath.empty()) log.Warning(Where(prefab) + ": no \"mesh\"; nothing is drawn");
    return look;
}

// The result is stored even when it is empty, so a template with a damaged hull is reduced, and
// warned about, once per cache instead of once per instance.
const std::vector<Vec3>& HullOf(const Prefab& prefab, Resources& resources, HullCache& cache, Log& log) {
    if (auto it = cache.points.find(&prefab); it != cache.points.end()) return it->second;
    std::vector<Vec3> raw;
    const Json& data = prefab.Data();
    if (const auto it = data.find("hull"); it != data.end()) {
        bool damaged = !it->is_array();
        if (!damaged) {
            for (const Json& p : *it) {
                if (auto v = ReadVec3(p)) {
                    raw.push_back(*v);
                } else {
                    // Only the bad point is dropped; the good ones around it still count toward
                    // the hull.
                    damaged = true;
                }
            }
        }
        if (damaged) log.Warning(Where(prefab) + ": \"hull\" holds points that are not [x, y, z]; they are skipped");
    }
    // Fewer than four points cannot enclose a volume. Skipped points count against this: five
    // entries with two unreadable leave three, so the mesh is used instead.
    if (raw.size() < 4) {
        // No usable hull in the data: the mesh's own vertices make one.
        raw.clear();
        if (const Mesh* mesh = resources.GetMesh(JsonGetOr<std::string>(data, "mesh", ""))) {
            for (const MeshVertex& v : mesh->vertices) raw.push_back(v.position);
        }
    }
    return cache.points.emplace(&prefab, ConvexHullPoints::Reduce(raw)).first->second;
}

void BuildObject(GameObject& object, const Prefab& prefab, const TemplateBuildersDef& def, HullCache& cache) {
    Scene& scene = object.GetScene();
    Log& log = scene.GetLog();
    const Json& data = prefab.Data();
    AddLook(object, data, prefab, log);
    // Drag may be 0, so it is floored there instead of going through PositiveOr, which would
    // replace 0 with the default.
    object.AddComponent<Rigidbody>(RigidbodyDef{.mass = PositiveOr(data, "mass", TemplateBuilders::kDefaultMass, prefab, log),
                                                .drag = std::max(0.0f, JsonGetOr(data, "drag", TemplateBuilders::kDefaultDrag)),
                                                .angularDrag = def.angularDrag});
    auto& collider = object.AddComponent<MeshCollider>(
        MeshColliderDef{.convex = true, .friction = def.friction, .restitution = def.restitution});
    // Empty points leave the collider to its own fallback (a sphere), which it logs.
    const std::vector<Vec3>& hull = HullOf(prefab, scene.GetResources(), cache, log);
    if (!hull.empty()) collider.SetHullPoints(hull);
    // Asked on every build, not at registration, so the factor may be settled after Register. A
    // template scale of 1.2 with a factor of 0.5 gives 0.6; a factor that is not positive and
    // finite counts as 1.
    const float factor = def.sizeFactor ? def.sizeFactor() : 1.0f;
    object.transform().SetLocalScale(PositiveOr(data, "scale", TemplateBuilders::kDefaultScale, prefab, log) *
                                     (factor > 0 && std::isfinite(factor) ? factor : 1.0f));
}

// No body or collider is added, and the size factor for collectables does not apply.
void BuildWing(GameObject& object, const Prefab& prefab) {
    Log& log = object.GetScene().GetLog();
    AddLook(object, prefab.Data(), prefab, log);
    object.transform().SetLocalScale(PositiveOr(prefab.Data(), "scale", TemplateBuilders::kDefaultScale, prefab, log));
}

// Body and wings as children, so that the flap turns a wing about its own hinge: the wing's
// pivot sits at the hinge and its mesh, modelled in the butterfly's space, hangs below the
// pivot shifted back by the hinge.
void BuildButterfly(GameObject& object, const Prefab& prefab) {
    Scene& scene = object.GetScene();
    Log& log = scene.GetLog();
    const Json& data = prefab.Data();
    // Added before the parts are read because each wing is handed to it below. Without wings it
    // has nothing to turn.
    auto& flap = object.AddComponent<WingFlap>(
        WingFlapDef{.seconds = PositiveOr(data, "flapSeconds", TemplateBuilders::kDefaultFlapSeconds, prefab, log)});
    const auto parts = data.find("parts");
    if (parts == data.end() || !parts->is_array() || parts->empty()) {
        // An older template: the whole butterfly in one mesh, drawn still.
        log.Warning(Where(prefab) + ": no \"parts\"; the butterfly is drawn without flapping");
        AddLook(object, data, prefab, log);
    } else {
        for (const Json& part : *parts) {
            const std::string role = JsonGetOr<std::string>(part, "role", "");
            // Checked before any object is created, so a skipped part leaves no empty child
            // behind.
            if (JsonGetOr<std::string>(part, "mesh", "").empty()) {
                log.Warning(Where(prefab) + ": part '" + role + "' has no \"mesh\"; left out");
                continue;
            }
            // Every other role, an empty or unknown one included, becomes a still part fixed to
            // the root.
            const bool wing = role == "wingLeft" || role == "wingRight";
            if (!wing) {
                GameObject& body = scene.CreateObject(role.empty() ? "body" : role, &object.transform());
                AddLook(body, part, prefab, log);
                continue;
            }
            // A missing hinge arrives as a JSON null, which ReadVec3 refuses, so absent and
            // malformed values both end at the default.
            const Vec3 hinge = ReadVec3(part.value("hinge", Json())).value_or(Vec3{0, 0, 0});
            // The default axes point opposite ways, so equal flap angles turn the two wings as
            // mirror images.
            const Vec3 axis = ReadVec3(part.value("axis", Json())).value_or(Vec3{0, 0, role == "wingLeft" ? -1.0f : 1.0f});
            GameObject& pivot = scene.CreateObject(role, &object.transform());
            pivot.transform().SetLocalPosition(hinge);
            GameObject& mesh = scene.CreateObject(role + "Mesh", &pivot.transform());
            // With the hinge at x = 0.1, a vertex modelled at 0.5 lies 0.4 from the pivot and
            // lands back at 0.5 when the wing is flat.
            mesh.transform().SetLocalPosition(-hinge);
            AddLook(mesh, part, prefab, log);
            flap.AddWing(pivot, axis, JsonGetOr(part, "flapDegrees", TemplateBuilders::kDefaultFlapDegrees));
        }
    }
    // Set on the root, so hinges and meshes scale together and the wings stay attached.
    object.transform().SetLocalScale(PositiveOr(data, "scale", TemplateBuilders::kDefaultScale, prefab, log));

    auto& fly = object.AddComponent<Butterfly>();
    fly.AnimWings = flap;
    const auto points = JsonGet<int>(data, "pointCount");
    // A path needs at least a start and an end point. A count of 1 keeps the component's default
    // and warns; a missing field keeps it silently.
    if (points && *points >= 2) {
        fly.pointCount = *points;
    } else if (data.contains("pointCount")) {
        log.Warning(Where(prefab) + ": \"pointCount\" must be a whole number of 2 or more; using " +
                    std::to_string(Butterfly::kDefaultPointCount));
    }
}

// A curve for things to fly along; an entry that cannot be read leaves the curve empty, and
// whoever uses it skips it.
void BuildPath(GameObject& object, const Prefab& prefab) {
    std::vector<BezierAnchor> anchors;
    std::string why;
    const auto it = prefab.Data().find("anchors");
    if (it == prefab.Data().end()) {
        why = "no \"anchors\"";
    } else {
        // `why` doubles as the failure flag: text in it means the anchors were not usable.
        BezierPath::ReadAnchors(*it, anchors, why);
    }
    if (!why.empty()) object.GetScene().GetLog().Warning(Where(prefab) + ": " + why + "; the path is empty");
    // The component is added on failure too, so the object still carries a BezierPath to find.
    object.AddComponent<BezierPath>(std::move(anchors));
}

}  // namespace

void TemplateBuilders::Register(Resources& resources, TemplateBuildersDef def) {
    // The builder is copyable and holds the cache by shared pointer, so its copies use the same
    // points and the cache lives as long as they do. Registering again starts an empty one.
    auto cache = std::make_shared<HullCache>();
    resources.RegisterBuilder("object", [def, cache](GameObject& object, const Prefab& prefab) {
        BuildObject(object, prefab, def, *cache);
    });
    resources.RegisterBuilder("butterfly", [](GameObject& object, const Prefab& prefab) { BuildButterfly(object, prefab); });
    resources.RegisterBuilder("wing", [](GameObject& object, const Prefab& prefab) { BuildWing(object, prefab); });
    resources.RegisterBuilder("path", [](GameObject& object, const Prefab& prefab) { BuildPath(object, prefab); });
}

}  // namespace pl
