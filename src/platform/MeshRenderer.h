#pragma once
// Draws a mesh at its object's transform. The renderer collects every active, enabled
// and visible MeshRenderer of the scene each frame; objects of one mesh and texture are
// drawn together, so many objects of a few kinds stay cheap.
//
// Texture coordinates follow GL: uv (0, 0) is the bottom-left corner of the picture as
// it is seen in its PNG file. The texture is laid over the mesh like a decal (its alpha
// shows the vertex colour beneath), then the result is multiplied by `tint`.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/MathTypes.h"
#include "platform/Mesh.h"

namespace pl {

enum class MeshMaterial {
    Opaque,  // lit, toy-like
    Glass,   // transparent shell with a rim light and a highlight; drawn after the opaque
};

class MeshRenderer : public Component {
public:
    // ".mesh" file, relative to the asset root (or absolute); loaded once and shared.
    std::string meshPath;
    // A mesh built in code; takes precedence over meshPath. Shared so that the renderer
    // notices when the last owner lets it go.
    std::shared_ptr<const Mesh> mesh;
    // Optional PNG, relative to the asset root (or absolute).
    std::string texturePath;
    // Glass uses the alpha as its base opacity (the rim is always more opaque).
    Color tint = Color::White();
    MeshMaterial material = MeshMaterial::Opaque;
    bool visible = true;

    // The highlight of a picked object: a band of `outlineWidth` pixels around its
    // silhouette, the same on screen at any distance.
    bool outlineEnabled = false;
    float outlineWidth = 0;
    Color outlineColor{1.0f, 0.97f, 0.72f, 1};

    bool ShouldDraw() const { return visible && IsActiveAndEnabled() && (mesh || !meshPath.empty()); }
};

}  // namespace pl
