#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "platform/gl/GlMeshCache.h"
#include "render/RenderTestFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

// A strip of `quads` quads whose vertices are told apart by their x (from `x0`).
std::shared_ptr<Mesh> Strip(int quads, float x0) {
    auto mesh = std::make_shared<Mesh>();
    for (int q = 0; q < quads; ++q) {
        const uint32_t first = uint32_t(mesh->vertices.size());
        for (int corner = 0; corner < 4; ++corner) {
            MeshVertex v;
            v.position = {x0 + float(q) + (corner & 1 ? 0.5f : 0.0f), corner & 2 ? 1.0f : 0.0f, 0};
            v.normal = {0, 0, 1};
            mesh->vertices.push_back(v);
        }
        for (const uint32_t i : {0u, 1u, 2u, 2u, 1u, 3u}) mesh->indices.push_back(first + i);
    }
    return mesh;
}

template <typename T>
std::vector<T> ReadBack(unsigned buffer, size_t first, size_t count) {
    std::vector<T> out(count);
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    glGetBufferSubData(GL_COPY_READ_BUFFER, GLintptr(first * sizeof(T)), GLsizeiptr(count * sizeof(T)), out.data());
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return out;
}

// Every index of `gm` points, in the shared buffers, at the vertex of `source` it named.
void ExpectHeld(const GlMeshCache& cache, const GlMesh& gm, const Mesh& source, const char* what) {
    ASSERT_EQ(size_t(gm.indexCount), source.indices.size()) << what;
    const std::vector<uint32_t> indices = ReadBack<uint32_t>(cache.IndexBuffer(), gm.firstIndex, source.indices.size());
    const std::vector<MeshVertex> vertices = ReadBack<MeshVertex>(cache.VertexBuffer(), 0, cache.VertexCount());
    const std::vector<Vec3> smooth = ReadBack<Vec3>(cache.SmoothBuffer(), 0, cache.VertexCount());
    for (size_t k = 0; k < source.indices.size(); ++k) {
        ASSERT_LT(indices[k], vertices.size()) << what << " index " << k;
        const Vec3 want = source.vertices[source.indices[k]].position;
        ASSERT_EQ(vertices[indices[k]].position, want) << what << " index " << k;
        ASSERT_EQ(smooth[indices[k]], (Vec3{0, 0, 1})) << what << " index " << k;
    }
}

}  // namespace

using GlMeshCache_ = RenderFixture;

TEST_F(GlMeshCache_, MeshesStayWholeWhileTheBuffersGrowAndWhenTheyArePacked) {
    // The buffers are the only copy: meshes added one by one past the first room must be
    // carried over when they double, and packing after a mesh dies must move the others'
    // vertices and rebase their indices.
    GlMeshCache cache;
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (int i = 0; i < 6; ++i) meshes.push_back(Strip(1500 + 100 * i, float(i) * 10000));
    std::vector<GlMesh*> held;
    for (const auto& m : meshes) held.push_back(&cache.Get(m));
    ASSERT_GT(cache.VertexCapacity(), size_t(16384)) << "the meshes should have made the buffers grow";
    for (size_t i = 0; i < meshes.size(); ++i) ExpectHeld(cache, *held[i], *meshes[i], "before packing");
    EXPECT_EQ(&cache.Get(meshes[2]), held[2]) << "a mesh is uploaded once";

    size_t liveVertices = 0;
    for (size_t i = 0; i < meshes.size(); ++i) {
        if (i % 2 == 0) liveVertices += meshes[i]->vertices.size();
    }
    meshes[1].reset();
    meshes[3].reset();
    meshes[5].reset();
    cache.Collect();
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(cache.VertexCount(), liveVertices);
    for (size_t i = 0; i < meshes.size(); i += 2) ExpectHeld(cache, cache.Get(meshes[i]), *meshes[i], "after packing");

    // A mesh added after packing goes after the others.
    auto late = Strip(20, -5000);
    const GlMesh& lateHeld = cache.Get(late);
    EXPECT_EQ(lateHeld.firstVertex, liveVertices);
    ExpectHeld(cache, lateHeld, *late, "added after packing");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
