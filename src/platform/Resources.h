#pragma once
// The scene's templates and meshes, read from the asset root (docs/assets.md).
//
//   resources.RegisterBuilder("object", BuildCollectable);   // the game, at start-up
//   for (const Prefab* p : resources.LoadAll("Pack00")) prefabs.push_back(p);
//
// Folders are read once and cached; their templates come in index.json order. Data is
// never trusted: a missing folder yields nothing, a damaged index falls back to the
// folder's template files in name order, and a template that cannot be read is left out;
// each with a line in the scene's log. Prefab and mesh pointers stay valid as long as the
// scene.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Mesh.h"
#include "platform/Prefab.h"

namespace pl {

class Scene;

class Resources {
public:
    Resources(Scene& scene, std::string root);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    const std::string& Root() const { return root_; }

    // The builder for data templates of that "kind"; a later call replaces it.
    void RegisterBuilder(std::string kind, PrefabBuilder builder);
    const PrefabBuilder* FindBuilder(std::string_view kind) const;

    // Keeps a prefab made by code for the life of the scene; def.build is required.
    const Prefab& AddPrefab(PrefabDef def);

    // Every template of <root>/templates/<folder>/, in index.json order; read once.
    const std::vector<const Prefab*>& LoadAll(std::string_view folder);
    // The template of that name in the folder (loading the folder), or null.
    const Prefab* Find(std::string_view folder, std::string_view name);

    // A mesh file by its path under the root ("meshes/Pack01/apple.mesh"), read once.
    // Null when missing or damaged (logged once; later calls answer null quietly).
    const Mesh* GetMesh(std::string_view path);

private:
    std::vector<std::string> ReadIndex(const std::string& folder, const std::string& dir);
    const Prefab* ReadTemplate(const std::string& folder, const std::string& dir, const std::string& entry);

    Scene& scene_;
    std::string root_;
    std::map<std::string, PrefabBuilder, std::less<>> builders_;
    std::vector<std::unique_ptr<Prefab>> prefabs_;
    std::map<std::string, std::vector<const Prefab*>, std::less<>> folders_;
    std::map<std::string, std::unique_ptr<Mesh>, std::less<>> meshes_;
};

}  // namespace pl
