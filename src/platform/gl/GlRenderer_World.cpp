// GlRenderer: the 3D passes. Opaque objects are grouped by mesh, their pictures taken from
// one array texture, and every group goes out in one indirect multi-draw from the shared
// mesh buffer, or one instanced call per group where the context lacks it (llvmpipe and
// phones alike pay per draw and per vertex, not per pixel); outlines reuse the groups;
// glass comes last.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/gl/GlRenderer.h"

namespace pl {

namespace {

GlInstance MakeInstance(const MeshRenderer& r) {
    GlInstance inst;
    const Mat4& model = r.transform().LocalToWorld();
    std::memcpy(inst.model, &model[0][0], sizeof(inst.model));
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    std::memcpy(inst.normal, &normal[0][0], sizeof(inst.normal));
    const Color t = r.tint;
    inst.tint[0] = t.r;
    inst.tint[1] = t.g;
    inst.tint[2] = t.b;
    inst.tint[3] = t.a;
    const Color o = r.outlineColor;
    inst.outline[0] = o.r;
    inst.outline[1] = o.g;
    inst.outline[2] = o.b;
    inst.outline[3] = r.outlineWidth;
    return inst;
}

void SetVec3(GlProgram& p, const char* name, const Vec3& v) {
    const int loc = p.Uniform(name);
    if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
}

void SetColor(GlProgram& p, const char* name, const Color& c) { SetVec3(p, name, Vec3{c.r, c.g, c.b}); }

// The six planes of a view's clip volume, pointing inwards, each scaled to a unit normal.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        const auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        const glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) planes[i] = raw[i] / glm::length(glm::vec3(raw[i]));
    }
    bool Sees(const Vec3& centre, float radius) const {
        for (const glm::vec4& p : planes) {
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        }
        return true;
    }
};

}  // namespace

void GlRenderer::DrawWorld(Scene& scene, const Camera& camera, bool billboards) {
    const Mat4 viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    const Vec3 camPos = camera.transform().Position();
    const Vec3 lightDir = glm::normalize(def_.lightDirection);
    // Each view draws what lies in front of it and nothing else: a pop-up's preview far
    // from the ball costs the main view nothing, and the preview skips the ball.
    const Frustum frustum(viewProj);
    const Vec3 forward = camera.transform().Forward();

    struct Item {
        float depth = 0;  // along the view
        GlInstance instance;
    };
    struct Group {
        GlMesh* mesh = nullptr;
        std::vector<Item> items;
        size_t first = 0;
    };
    struct Glass {
        GlMesh* mesh = nullptr;
        GlInstance instance;
        float distance = 0;
        size_t first = 0;
    };
    // The picture is per instance (a layer of the mesh texture array), so one group per mesh.
    std::map<const Mesh*, Group> opaque;
    std::map<const Mesh*, Group> outlined;
    std::vector<Glass> glass;
    // The scene keeps this list as renderers come and go, so no frame walks every component.
    for (MeshRenderer* r : scene.ComponentsOf<MeshRenderer>()) {
        if (!r->ShouldDraw()) continue;
        std::shared_ptr<const Mesh> mesh = r->mesh ? r->mesh : meshes_.Get(r->meshPath);
        if (!mesh || mesh->indices.empty()) continue;
        GlMesh& gm = gpuMeshes_.Get(mesh);
        const Mat4& model = r->transform().LocalToWorld();
        const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        if (!frustum.Sees(Vec3(model * glm::vec4(gm.boundsCentre, 1)), gm.boundsRadius * scale)) continue;
        GlInstance inst = MakeInstance(*r);
        ++stats_.meshInstances;
        if (r->material == MeshMaterial::Glass) {
            glass.push_back({&gm, inst, glm::length(r->transform().Position() - camPos), 0});
            continue;
        }
        if (!r->texturePath.empty()) inst.layer = float(meshTextures_.Layer(r->texturePath, frames_));
        Group& g = opaque[mesh.get()];
        g.mesh = &gm;
        g.items.push_back({glm::dot(Vec3(model[3]) - camPos, forward), inst});
        if (r->outlineEnabled && r->outlineWidth > 0) {
            Group& o = outlined[mesh.get()];
            o.mesh = &gm;
            o.items.push_back({0, inst});
        }
    }
    std::sort(glass.begin(), glass.end(), [](const Glass& a, const Glass& b) { return a.distance > b.distance; });

    // Near to far: the objects of a group, and the groups by their nearest object (ties in
    // the order of the map's keys). A software renderer tests depth before it shades, so what
    // the front of the pile hides then costs it little.
    const auto nearer = [](const Item& a, const Item& b) { return a.depth < b.depth; };
    std::vector<Group*> byDepth;
    for (auto& [key, g] : opaque) {
        std::sort(g.items.begin(), g.items.end(), nearer);
        byDepth.push_back(&g);
    }
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [](const Group* a, const Group* b) { return a->items.front().depth < b->items.front().depth; });
    std::vector<Group*> outlines;
    for (auto& [key, g] : outlined) outlines.push_back(&g);

    // One upload for every instance of the frame; each draw starts at its group's offset.
    instances_.clear();
    for (std::vector<Group*>* pass : {&byDepth, &outlines}) {
        for (Group* g : *pass) {
            g->first = instances_.size();
            for (const Item& item : g->items) instances_.push_back(item.instance);
        }
    }
    for (Glass& g : glass) {
        g.first = instances_.size();
        instances_.push_back(g.instance);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(GlInstance)), instances_.data(),
                 GL_STREAM_DRAW);

    // Mirrored view (Camera::ViewMatrix): the mesh's outside faces arrive clockwise.
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    const auto draw = [&](const GlMesh& m, size_t first, size_t count, int& counter) {
        gpuMeshes_.Bind(instanceBuffer_, first);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(m.firstIndex * sizeof(uint32_t)), GLsizei(count));
        ++counter;
        stats_.triangles += int64_t(m.indexCount / 3) * int64_t(count);
    };
    // Every group of a pass in one call where the context can (GL 4.3: the instance
    // offsets travel as base instances); else one instanced call per mesh, as on ES 3.0.
    const auto drawGroups = [&](const std::vector<Group*>& groups, int& counter) {
        if (!multiDraw_) {
            for (const Group* g : groups) draw(*g->mesh, g->first, g->items.size(), counter);
            return;
        }
        indirect_.clear();
        for (const Group* pg : groups) {
            const Group& g = *pg;
            indirect_.push_back({GLuint(g.mesh->indexCount), GLuint(g.items.size()), GLuint(g.mesh->firstIndex), 0,
                                 GLuint(g.first)});
            stats_.triangles += int64_t(g.mesh->indexCount / 3) * int64_t(g.items.size());
        }
        gpuMeshes_.Bind(instanceBuffer_, 0);
        glBindBuffer(GL_DRAW_INDIRECT_BUFFER, indirectBuffer_);
        glBufferData(GL_DRAW_INDIRECT_BUFFER, GLsizeiptr(indirect_.size() * sizeof(DrawCommand)), indirect_.data(),
                     GL_STREAM_DRAW);
        glMultiDrawElementsIndirect(GL_TRIANGLES, GL_UNSIGNED_INT, nullptr, GLsizei(indirect_.size()), 0);
        glBindBuffer(GL_DRAW_INDIRECT_BUFFER, 0);
        ++counter;
    };

    if (!opaque.empty()) {
        opaque_.Use();
        glUniformMatrix4fv(opaque_.Uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
        SetVec3(opaque_, "uLightDir", lightDir);
        SetColor(opaque_, "uLightColor", def_.lightColor);
        SetColor(opaque_, "uSky", def_.skyColor);
        SetColor(opaque_, "uGround", def_.groundColor);
        SetVec3(opaque_, "uCamPos", camPos);
        glUniform1i(opaque_.Uniform("uTex"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D_ARRAY, meshTextures_.Id());
        drawGroups(byDepth, stats_.opaqueDrawCalls);
    }

    if (!outlined.empty()) {
        outline_.Use();
        glUniformMatrix4fv(outline_.Uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
        const Vec2 viewport = camera.PixelSize();
        glUniform2f(outline_.Uniform("uViewport"), viewport.x, viewport.y);
        glCullFace(GL_FRONT);
        drawGroups(outlines, stats_.outlineDrawCalls);
        glCullFace(GL_BACK);
    }

    // A software renderer bins a frame's triangles and starts shading them only at a flush:
    // flushed here, the opaque pass is shaded while the glass is binned.
    if (software_) glFlush();
    if (!glass.empty()) {
        glass_.Use();
        glUniformMatrix4fv(glass_.Uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
        SetVec3(glass_, "uLightDir", lightDir);
        SetColor(glass_, "uSky", def_.skyColor);
        SetVec3(glass_, "uCamPos", camPos);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        const int faceSign = glass_.Uniform("uFaceSign");
        for (const Glass& g : glass) {
            // The far inside of the shell first, then its near side over it.
            glCullFace(GL_FRONT);
            glUniform1f(faceSign, -1.0f);
            draw(*g.mesh, g.first, 1, stats_.glassDrawCalls);
            glCullFace(GL_BACK);
            glUniform1f(faceSign, 1.0f);
            draw(*g.mesh, g.first, 1, stats_.glassDrawCalls);
        }
    }

    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (billboards) DrawBillboardBatches(camera, viewProj);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlRenderer::DrawBillboardBatches(const Camera& camera, const Mat4& viewProj) {
    if (billboards_.empty()) return;
    world_ = {};
    const Vec3 right = camera.transform().Right(), up = camera.transform().Up();
    const Vec3 forward = camera.transform().Forward(), camPos = camera.transform().Position();
    for (BillboardBatch& batch : billboards_) {
        // Their size on screen is not known here: a named sprite is stored whole.
        GlAtlas::Region picture = sprites_.Dot();
        if (!batch.def.sprite.empty()) {
            const GlSpriteAtlas::Picture* s = FindSprite(batch.def.sprite, 0.0f);
            picture = s ? s->region : sprites_.White();
        }
        // Alpha-blended particles must be drawn far to near; additive ones do not mind.
        if (batch.def.blend == BlendMode::Alpha) {
            std::sort(batch.items.begin(), batch.items.end(), [&](const Billboard& a, const Billboard& b) {
                return glm::dot(a.position - camPos, forward) > glm::dot(b.position - camPos, forward);
            });
        }
        const size_t first = world_.vertices.size();
        const float additive = batch.def.blend == BlendMode::Additive ? 1.0f : 0.0f;
        for (const Billboard& b : batch.items) {
            const float a = b.rotation * kDegToRad, ca = std::cos(a), sa = std::sin(a);
            const Vec3 r = (right * ca + up * sa) * (b.size.x * 0.5f);
            const Vec3 u = (up * ca - right * sa) * (b.size.y * 0.5f);
            const Vertex2D v00{b.position - r - u, {0, 0}, b.color, additive};
            const Vertex2D v10{b.position + r - u, {1, 0}, b.color, additive};
            const Vertex2D v11{b.position + r + u, {1, 1}, b.color, additive};
            const Vertex2D v01{b.position - r + u, {0, 1}, b.color, additive};
            world_.vertices.insert(world_.vertices.end(), {v00, v10, v11, v00, v11, v01});
        }
        MapToRegion(world_.vertices, first, picture);
    }
    DrawBatch(world_, viewProj, stats_.billboardDrawCalls);
}

}  // namespace pl
