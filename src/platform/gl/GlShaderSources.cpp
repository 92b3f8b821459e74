#include "platform/gl/GlShaderSources.h"

namespace pl {

// Attribute slots shared with GlMeshCache: 0 position, 1 normal, 2 uv, 3 colour,
// 4 smoothed normal; per instance 5-8 model matrix, 9-11 normal matrix, 12 tint,
// 13 outline colour and width, 14 picture layer (-1: none).
const char* const GlShaderSources::kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
layout(location = 9) in vec3 iNormal0;
layout(location = 10) in vec3 iNormal1;
layout(location = 11) in vec3 iNormal2;
layout(location = 12) in vec4 iTint;
layout(location = 14) in float iLayer;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
flat out float vLayer;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vUv = aUv;
    vColor = aColor * iTint;
    vLayer = iLayer;
    gl_Position = uViewProj * world;
}
)";

// Soft, toy-like light: diffuse wrapped far round the dark side, a sky/ground ambient,
// a broad gentle highlight and a faint sky-coloured rim.
const char* const GlShaderSources::kOpaqueFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
flat in float vLayer;
uniform sampler2DArray uTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCamPos;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCamPos - vWorld);
    // No picture is a clear one: the vertex colour shows everywhere.
    vec4 tex = vLayer >= 0.0 ? texture(uTex, vec3(vUv, vLayer)) : vec4(0.0);
    vec3 albedo = vColor.rgb * (tex.rgb + vec3(1.0 - tex.a));
    float wrapped = clamp((dot(n, uLightDir) + 0.45) / 1.45, 0.0, 1.0);
    wrapped = wrapped * wrapped * (3.0 - 2.0 * wrapped);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(uLightDir + v);
    float shine = pow(max(dot(n, h), 0.0), 48.0) * 0.32;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    vec3 color = albedo * (ambient * 0.48 + uLightColor * wrapped * 0.62) + uLightColor * shine + uSky * rim * 0.2;
    fragColor = vec4(color, 1.0);
}
)";

// The shell of the ball: nearly clear in the middle, brighter towards the rim, a sharp
// highlight from the key light and a faint band reflecting the sky above. Output is
// premultiplied; back faces (the inside, seen through the front) are dimmer.
const char* const GlShaderSources::kGlassFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform vec3 uLightDir;
uniform vec3 uSky;
uniform vec3 uCamPos;
uniform float uFaceSign;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal) * uFaceSign;
    vec3 v = normalize(uCamPos - vWorld);
    float ndv = clamp(dot(n, v), 0.0, 1.0);
    float fresnel = pow(1.0 - ndv, 2.6);
    vec3 h = normalize(uLightDir + v);
    float nh = max(dot(n, h), 0.0);
    vec3 r = reflect(-v, n);
    // A soft window-like glint where the key light is mirrored, a hot spot in its middle.
    float glint = smoothstep(0.93, 0.99, dot(r, uLightDir));
    float shine = glint * 0.45 + smoothstep(0.9992, 0.9998, nh) * 0.5 + pow(nh, 90.0) * 0.12;
    float band = smoothstep(0.35, 0.6, r.y) * (1.0 - smoothstep(0.75, 0.95, r.y));
    float front = uFaceSign > 0.0 ? 1.0 : 0.45;
    vec3 rimColor = mix(uSky, vec3(1.0), 0.55);
    float edge = pow(1.0 - ndv, 8.0);
    float alpha = (vColor.a + fresnel * 0.6 + edge * 0.5 + band * 0.08) * front;
    vec3 color = mix(vColor.rgb, rimColor, clamp(fresnel * 1.2, 0.0, 1.0));
    alpha = clamp(alpha, 0.0, 1.0);
    vec3 premul = color * alpha + vec3(shine * front);
    fragColor = vec4(min(premul, vec3(1.0)), clamp(alpha + shine * front, 0.0, 1.0));
}
)";

// The hull is pushed out along the smoothed normal by a fixed number of pixels in clip
// space, so the band is as wide on screen near and far; drawing only its back faces
// leaves just the rim around the object.
const char* const GlShaderSources::kOutlineVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec3 aSmooth;
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
layout(location = 9) in vec3 iNormal0;
layout(location = 10) in vec3 iNormal1;
layout(location = 11) in vec3 iNormal2;
layout(location = 13) in vec4 iOutline;
uniform mat4 uViewProj;
uniform vec2 uViewport;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 clip = uViewProj * (model * vec4(aPos, 1.0));
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aSmooth);
    // The push direction is taken in pixels, where x and y have the same unit; in clip
    // space a portrait screen would stretch it.
    vec2 dir = (uViewProj * vec4(n, 0.0)).xy * uViewport;
    float len = length(dir);
    dir = len > 1e-6 ? dir / len : vec2(0.0);
    clip.xy += dir * (iOutline.a * 2.0 / uViewport) * clip.w;
    vColor = vec4(iOutline.rgb, 1.0);
    gl_Position = clip;
}
)";

const char* const GlShaderSources::kOutlineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// 2D quads, text and billboards. Textures hold premultiplied colour; an additive vertex
// writes zero alpha so the one blend function (one, one minus source alpha) adds it.
const char* const GlShaderSources::kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aAdditive;
layout(location = 4) in float aPage;
uniform mat4 uMatrix;
uniform vec2 uPictureTexel;
uniform vec2 uLetterTexel;
out vec2 vUv;
out vec4 vColor;
out float vAdditive;
flat out float vPage;
void main() {
    // uv comes in texels of its atlas: a page >= 0 is a layer of the pictures, below 0
    // of the letters.
    vUv = aUv * (aPage >= 0.0 ? uPictureTexel : uLetterTexel);
    vColor = aColor;
    vAdditive = aAdditive;
    vPage = aPage;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

const char* const GlShaderSources::kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vAdditive;
flat in float vPage;
uniform sampler2DArray uPictures;
uniform sampler2DArray uLetters;
layout(location = 0) out vec4 fragColor;
void main() {
    // The gradients are taken before the branch, where every pixel of a quad still runs.
    vec2 dx = dFdx(vUv), dy = dFdy(vUv);
    vec4 t;
    if (vPage >= 0.0) {
        t = textureGrad(uPictures, vec3(vUv, vPage), dx, dy);
    } else {
        // Letters are white: the atlas keeps their alpha only, premultiplied it is all four.
        t = vec4(textureLod(uLetters, vec3(vUv, -1.0 - vPage), 0.0).r);
    }
    vec4 c = t * vec4(vColor.rgb * vColor.a, vColor.a);
    c.a *= 1.0 - vAdditive;
    fragColor = c;
}
)";

}  // namespace pl
