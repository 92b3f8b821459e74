/*
 * Computes a mesh's bounds and stores the mesh in a binary file: the tag "PLM1", the vertex count,
 * the index count, then both arrays. Save writes them as they lie in memory, so Load relies on the
 * same MeshVertex layout and byte order. Load reads into local vectors and checks them before
 * touching the mesh.
 */
#include "platform/Mesh.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace pl {

Vec3 Mesh::BoundsMin() const {
    // Starts at the largest float so the first vertex replaces it in each component; an empty mesh
    // returns zero instead of this start value.
    Vec3 m{std::numeric_limits<float>::max()};
    for (const auto& v : vertices) m = glm::min(m, v.position);
    return vertices.empty() ? Vec3{0} : m;
}

Vec3 Mesh::BoundsMax() const {
    // lowest() rather than min(), which for floats is the smallest positive normal value and would
    // win over negative coordinates.
    Vec3 m{std::numeric_limits<float>::lowest()};
    for (const auto& v : vertices) m = glm::max(m, v.position);
    return vertices.empty() ? Vec3{0} : m;
}

namespace {
// unique_ptr skips its deleter when null, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
}  // namespace

bool Mesh::Save(const std::string& path, std::string* error) const {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        SetError(error, "cannot write " + path);
        return false;
    }
    const uint32_t vc = uint32_t(vertices.size()), ic = uint32_t(indices.size());
    bool ok = std::fwrite("PLM1", 1, 4, f.get()) == 4 && std::fwrite(&vc, 4, 1, f.get()) == 1 &&
              std::fwrite(&ic, 4, 1, f.get()) == 1;
    if (ok && vc) ok = std::fwrite(vertices.data(), sizeof(MeshVertex), vc, f.get()) == vc;
    if (ok && ic) ok = std::fwrite(indices.data(), 4, ic, f.get()) == ic;
    if (!ok) SetError(error, "short write to " + path);
    return ok;
}

bool Mesh::Load(const std::string& path, std::string* error) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        SetError(error, "cannot open " + path);
        return false;
    }
    char magic[4];
    uint32_t vc = 0, ic = 0;
    if (std::fread(magic, 1, 4, f.get()) != 4 || std::memcmp(magic, "PLM1", 4) != 0 ||
        std::fread(&vc, 4, 1, f.get()) != 1 || std::fread(&ic, 4, 1, f.get()) != 1) {
        SetError(error, path + " is not a mesh file");
        return false;
    }
    // Guard against absurd sizes from a damaged header before allocating.
    if (vc > (1u << 22) || ic > (1u << 24) || ic % 3 != 0) {
        // The limits are 4,194,304 vertices and 16,777,216 indices. Indices come in threes, so a
        // count of 7 is refused.
        SetError(error, path + " has an implausible size");
        return false;
    }
    std::vector<MeshVertex> v(vc);
    std::vector<uint32_t> i(ic);
    if ((vc && std::fread(v.data(), sizeof(MeshVertex), vc, f.get()) != vc) ||
        (ic && std::fread(i.data(), 4, ic, f.get()) != ic)) {
        SetError(error, path + " is truncated");
        return false;
    }
    for (uint32_t idx : i) {
        // With 3 vertices only 0 to 2 pass; with none, any index fails the load.
        if (idx >= vc) {
            SetError(error, path + " has an index out of range");
            return false;
        }
    }
    // Replaced only after every check, so a failed load leaves the previous mesh intact.
    vertices = std::move(v);
    indices = std::move(i);
    return true;
}

}  // namespace pl
