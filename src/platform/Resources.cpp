/*
 * Turns template folders and mesh files under the asset root into objects that are cached and
 * owned here. LoadAll takes names from ReadIndex, passes each to ReadTemplate and keeps the
 * resulting list per folder; Find searches that list. Failures are cached like successes, so a
 * folder or mesh that could not be read is not tried again. Builders sit in a separate table by
 * kind, and loading a template only requires that it names a kind, not that a builder for it is
 * registered.
 */
#include "platform/Resources.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/Assert.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace pl {

namespace fs = std::filesystem;

namespace {

// Folder and template names come from data and become path parts: one plain component,
// nothing that climbs out of the asset root.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Compares whole path components, so "meshes/a..b.mesh" passes while "meshes/../b.mesh" does not.
// Unlike IsPlainName it allows subfolders, which mesh paths use.
bool IsInsideRoot(std::string_view relative) {
    const fs::path p(relative);
    // Joining an absolute path to root_ would discard root_ altogether.
    if (p.is_absolute()) return false;
    return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

constexpr const char* kIndexFile = "index.json";

}  // namespace

Resources::Resources(Scene& scene, std::string root) : scene_(scene), root_(std::move(root)) {}

Resources::~Resources() = default;

void Resources::RegisterBuilder(std::string kind, PrefabBuilder builder) {
    PL_ASSERT(builder && "RegisterBuilder needs a builder function");
    builders_.insert_or_assign(std::move(kind), std::move(builder));
}

// The pointer leads into the map's own node, so it stays valid while other kinds are registered,
// and after a replacement it leads to the new builder.
const PrefabBuilder* Resources::FindBuilder(std::string_view kind) const {
    auto it = builders_.find(kind);
    return it == builders_.end() ? nullptr : &it->second;
}

const Prefab& Resources::AddPrefab(PrefabDef def) {
    // Each prefab has its own allocation, so references handed out earlier survive growth of the
    // vector. The prefab is not entered in folders_, so LoadAll and Find do not return it.
    prefabs_.push_back(std::make_unique<Prefab>(std::move(def)));
    return *prefabs_.back();
}

const std::vector<const Prefab*>& Resources::LoadAll(std::string_view folderName) {
    if (auto it = folders_.find(folderName); it != folders_.end()) return it->second;
    // The entry is made before any check, so every early return below leaves an empty list cached
    // and the message is logged once. Map nodes do not move, which keeps the returned reference
    // valid as more folders load.
    std::vector<const Prefab*>& list = folders_[std::string(folderName)];
    const std::string folder(folderName);
    Log& log = scene_.GetLog();
    if (!IsPlainName(folder)) {
        log.Error("Resources: '" + folder + "' is not a template folder name");
        return list;
    }
    const std::string dir = (fs::path(root_) / "templates" / folder).string();
    std::error_code ec;
    // The error_code overload does not throw; a folder that cannot be examined counts as not
    // found.
    if (!fs::is_directory(dir, ec)) {
        log.Warning("Resources: template folder '" + folder + "' not found (" + dir + ")");
        return list;
    }
    std::set<std::string, std::less<>> seen;
    for (const std::string& entry : ReadIndex(folder, dir)) {
        if (!IsPlainName(entry)) {
            log.Error("Resources: " + folder + "/" + kIndexFile + " lists '" + entry +
                      "', which is not a template name; skipped");
            continue;
        }
        // Names are marked before they are read, so a repeat is skipped even when the first
        // attempt failed: a, b, a tries a and b once each.
        if (!seen.insert(entry).second) {
            log.Warning("Resources: " + folder + "/" + kIndexFile + " lists '" + entry + "' twice; loaded once");
            continue;
        }
        if (const Prefab* p = ReadTemplate(folder, dir, entry)) list.push_back(p);
    }
    return list;
}

std::vector<std::string> Resources::ReadIndex(const std::string& folder, const std::string& dir) {
    Log& log = scene_.GetLog();
    const std::string indexPath = (fs::path(dir) / kIndexFile).string();
    std::string problem;
    std::vector<std::string> names;
    if (JsonResult index = ReadJsonFile(indexPath, {.comments = true}); !index) {
        problem = index.error;
    } else if (!index.value.is_object() || !index.value.contains("templates") || !index.value["templates"].is_array()) {
        problem = indexPath + " has no \"templates\" list";
    } else {
        for (const Json& name : index.value["templates"]) {
            if (name.is_string()) {
                names.push_back(name.get<std::string>());
            } else {
                log.Error("Resources: " + indexPath + " lists " + name.dump() + ", not a template name; skipped");
            }
        }
        if (auto named = JsonGet<std::string>(index.value, "folder"); named && *named != folder)
            log.Warning("Resources: " + indexPath + " says it is folder '" + *named + "'");
        // An empty list is still a usable index: the folder then yields no templates and the
        // fallback below is not taken.
        return names;
    }
    // Without a usable index the templates are still there; name order keeps the result
    // the same from run to run, though not the order the folder's author chose.
    std::error_code ec;
    // If the folder cannot be opened, ec takes the error and the loop runs zero times.
    for (const auto& file : fs::directory_iterator(dir, ec)) {
        const fs::path& p = file.path();
        // The stem drops only the last extension, which ReadTemplate puts back: "apple.v2.json"
        // becomes "apple.v2".
        if (p.extension() == ".json" && p.filename() != kIndexFile) names.push_back(p.stem().string());
    }
    std::sort(names.begin(), names.end());
    log.Error("Resources: " + problem + "; loading the " + std::to_string(names.size()) + " template files of '" +
              folder + "' in name order");
    return names;
}

// Returns null after logging the reason, and adds to prefabs_ only once every check has passed, so
// a rejected file leaves nothing behind.
const Prefab* Resources::ReadTemplate(const std::string& folder, const std::string& dir, const std::string& entry) {
    Log& log = scene_.GetLog();
    const std::string path = (fs::path(dir) / (entry + ".json")).string();
    JsonResult file = ReadJsonFile(path, {.comments = true});
    if (!file) {
        log.Error("Resources: template skipped: " + file.error);
        return nullptr;
    }
    if (!file.value.is_object()) {
        log.Error("Resources: template skipped: " + path + " is not a JSON object");
        return nullptr;
    }
    const std::string kind = JsonGetOr<std::string>(file.value, "kind", "");
    if (kind.empty()) {
        log.Error("Resources: template skipped: " + path + " has no \"kind\"");
        return nullptr;
    }
    std::string name = entry;
    // Presence is tested apart from the value: an absent name falls back to the entry, while an
    // empty or non-text one rejects the template.
    if (file.value.contains("name")) {
        auto named = JsonGet<std::string>(file.value, "name");
        if (!named || named->empty()) {
            log.Error("Resources: template skipped: " + path + " has a \"name\" that is not a name");
            return nullptr;
        }
        // The file's own name is the one instances carry; the index only finds the file.
        if (*named != entry) log.Warning("Resources: " + path + " is named '" + *named + "'");
        name = *named;
    }
    // Moves the JSON into shared read-only storage, so file.value must not be read after this
    // point.
    prefabs_.push_back(std::make_unique<Prefab>(
        PrefabDef{.name = std::move(name), .folder = folder, .data = std::make_shared<const Json>(std::move(file.value))}, *this));
    return prefabs_.back().get();
}

// Matches the final name, so a template whose "name" differs from its file name is found only
// under the former. With equal names the first in list order wins.
const Prefab* Resources::Find(std::string_view folder, std::string_view name) {
    for (const Prefab* p : LoadAll(folder)) {
        if (p->Name() == name) return p;
    }
    return nullptr;
}

const Mesh* Resources::GetMesh(std::string_view path) {
    if (auto it = meshes_.find(path); it != meshes_.end()) return it->second.get();
    // The null slot is stored before loading, so a failed path is answered from the cache next
    // time.
    std::unique_ptr<Mesh>& slot = meshes_[std::string(path)];
    // The empty path needs its own test: it has no components for IsInsideRoot to refuse and would
    // resolve to the root folder.
    if (!IsInsideRoot(path) || path.empty()) {
        scene_.GetLog().Error("Resources: mesh path '" + std::string(path) + "' is not a path under the asset root");
        return nullptr;
    }
    auto mesh = std::make_unique<Mesh>();
    std::string error;
    if (!mesh->Load((fs::path(root_) / path).string(), &error)) {
        scene_.GetLog().Error("Resources: mesh not loaded: " + error);
        return nullptr;
    }
    // The slot is filled only after a complete load, so a partly read mesh is never handed out.
    slot = std::move(mesh);
    return slot.get();
}

}  // namespace pl
