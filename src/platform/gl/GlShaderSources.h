#pragma once
// The renderer's shaders. Kept to what GLSL 3.30 core and GLSL ES 3.00 both accept:
// explicit float literals, `in`/`out`, texture(), one declared fragment output, no
// #version line (GlProgram puts the right one in front).
namespace pl {

struct GlShaderSources {
    static const char* const kMeshVertex;
    static const char* const kOpaqueFragment;
    static const char* const kGlassFragment;
    static const char* const kOutlineVertex;
    static const char* const kOutlineFragment;
    static const char* const kSpriteVertex;
    static const char* const kSpriteFragment;
};

}  // namespace pl
