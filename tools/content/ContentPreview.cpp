// pl-content-preview: draws every generated template into a thumbnail so that the
// content can be looked at without the game.
//   pl-content-preview ASSET_DIR OUT_DIR [--back]
// Writes OUT_DIR/<folder>/<nn>_<name>.png (a three-quarter view, or the back with --back)
// and OUT_DIR/<folder>.png, all of a folder's thumbnails in rows of eight.
// Faces are culled by their winding, so a mesh wound the wrong way shows holes.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "platform/Mesh.h"
#include "content/Image.h"

namespace fs = std::filesystem;
using namespace pl;
using namespace pl::content;

namespace {

// Binary mode matters: a text stream may translate newline bytes on some platforms and corrupt the
// PNG.
void WritePng(const fs::path& path, const Image& image) {
    const auto png = image.EncodePng();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

// Thumbnails fill the sheet in list order, so number 10 lands in column 2 of row 1, both counted
// from zero. A cell is 164 pixels and Render returns 160, so the offset of 2 leaves an even margin
// round each picture.
Image Sheet(const std::vector<Image>& thumbs) {
    const int columns = 8, cell = 164;
    // Rounds up: 9 thumbnails give (9 + 7) / 8 = 2 rows. An empty list gives 0, which the sheet's
    // height raises to one blank row.
    const int rows = (int(thumbs.size()) + columns - 1) / columns;
    Image sheet(columns * cell, std::max(rows, 1) * cell, Vec4{0.27f, 0.27f, 0.33f, 1});
    for (size_t i = 0; i < thumbs.size(); ++i)
        sheet.Over(thumbs[i], int(i % columns) * cell + 2, int(i / columns) * cell + 2);
    return sheet;
}

// A default Texture, with w = 0, stands for "no picture"; otherwise rgba holds w * h * 4 bytes,
// top row first.
struct Texture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // As the game's renderer samples a mesh's picture: v = 0 is its bottom row.
    Vec4 Sample(Vec2 uv) const {
        // White leaves the vertex colour unchanged where Render multiplies the two.
        if (w == 0) return Vec4{1};
        // Texel centres lie at half-integers, hence the shift: with w = 4, u = 0.5 gives x = 1.5,
        // an equal mix of columns 1 and 2.
        const float x = uv.x * float(w) - 0.5f, y = (1.0f - uv.y) * float(h) - 0.5f;
        const int ix = int(std::floor(x)), iy = int(std::floor(y));
        const float tx = x - float(ix), ty = y - float(iy);
        auto at = [&](int px, int py) {
            // Clamping repeats the border texels, so a uv outside 0..1 takes the edge colour and
            // does not wrap round.
            px = std::clamp(px, 0, w - 1), py = std::clamp(py, 0, h - 1);
            const uint8_t* p = &rgba[(size_t(py) * size_t(w) + size_t(px)) * 4];
            return Vec4{p[0], p[1], p[2], p[3]} / 255.0f;
        };
        return glm::mix(glm::mix(at(ix, iy), at(ix + 1, iy), tx), glm::mix(at(ix, iy + 1), at(ix + 1, iy + 1), tx), ty);
    }
};

Texture LoadTexture(const fs::path& path) {
    Texture t;
    int n = 0;
    // Asks for four channels whatever the file holds, which the byte count below relies on.
    unsigned char* data = stbi_load(path.string().c_str(), &t.w, &t.h, &n, 4);
    // A picture that cannot be read is treated like a missing one: the mesh is drawn in its vertex
    // colours.
    if (!data) return {};
    t.rgba.assign(data, data + size_t(t.w) * size_t(t.h) * 4);
    stbi_image_free(data);
    return t;
}

// Software rasteriser with a depth buffer: vertices are turned and scaled to pixels once, then
// each triangle is culled, filled by barycentric weights and lit. There is no perspective, so
// plain linear interpolation of depth, uv and colour is exact.
Image Render(const Mesh& mesh, const Texture& tex, bool back) {
    const int size = 320;
    Image img(size, size, Vec4{0.86f, 0.9f, 0.95f, 1});
    std::vector<float> depth(size_t(size) * size, 1e9f);
    const float yaw = back ? 180.0f + 25.0f : -25.0f, pitch = -22.0f;  // looks down a little, as the game camera does
    const Quat q = glm::angleAxis(glm::radians(pitch), Vec3{1, 0, 0}) * glm::angleAxis(glm::radians(yaw), Vec3{0, 1, 0});
    Vec3 lo = mesh.BoundsMin(), hi = mesh.BoundsMax();
    const Vec3 centre = (lo + hi) * 0.5f;
    // The floor of 0.01 keeps the scale finite for a mesh shrunk to a point. An extent of 2 gives
    // 320 * 0.62 / 2 = 99.2 pixels per unit.
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 0.01f});
    const float scale = size * 0.62f / extent;
    const Vec3 light = glm::normalize(Vec3{-0.5f, 0.8f, -0.6f});
    struct V {
        Vec3 s;
        Vec3 n;
        Vec2 uv;
        Vec4 c;
    };
    std::vector<V> vs;
    for (const auto& v : mesh.vertices) {
        const Vec3 p = q * (v.position - centre);
        // Pixel y is negated because image rows run downward; z stays in mesh units and serves as
        // depth.
        vs.push_back({{size * 0.5f + p.x * scale, size * 0.5f - p.y * scale, p.z}, q * v.normal, v.uv,
                      Vec4{v.color[0], v.color[1], v.color[2], v.color[3]} / 255.0f});
    }
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const V &a = vs[mesh.indices[t]], &b = vs[mesh.indices[t + 1]], &c = vs[mesh.indices[t + 2]];
        // Culled by the face normal in view space: the camera looks along +Z.
        const Vec3 pa = q * (mesh.vertices[mesh.indices[t]].position - centre);
        const Vec3 pb = q * (mesh.vertices[mesh.indices[t + 1]].position - centre);
        const Vec3 pc = q * (mesh.vertices[mesh.indices[t + 2]].position - centre);
        // Tested on the unprojected positions, since the flipped screen y would reverse the sign.
        // Edge-on triangles go too.
        if (glm::cross(pb - pa, pc - pa).z >= 0) continue;  // faces away from the camera at -Z
        // Twice the signed screen area. Its sign cancels in the weights below, so they are
        // positive inside the triangle for either winding; a value near zero would make the
        // division blow up.
        const float area = (b.s.x - a.s.x) * (c.s.y - a.s.y) - (b.s.y - a.s.y) * (c.s.x - a.s.x);
        if (std::fabs(area) < 1e-8f) continue;
        // The pixel box is clamped to the image so that a triangle reaching past the border cannot
        // index outside it.
        const int x0 = std::max(0, int(std::floor(std::min({a.s.x, b.s.x, c.s.x}))));
        const int x1 = std::min(size - 1, int(std::ceil(std::max({a.s.x, b.s.x, c.s.x}))));
        const int y0 = std::max(0, int(std::floor(std::min({a.s.y, b.s.y, c.s.y}))));
        const int y1 = std::min(size - 1, int(std::ceil(std::max({a.s.y, b.s.y, c.s.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                const float w0 = ((b.s.x - px) * (c.s.y - py) - (b.s.y - py) * (c.s.x - px)) / area;
                const float w1 = ((c.s.x - px) * (a.s.y - py) - (c.s.y - py) * (a.s.x - px)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = a.s.z * w0 + b.s.z * w1 + c.s.z * w2;
                float& d = depth[size_t(y) * size + size_t(x)];
                // Smaller z is nearer the camera; on a tie the triangle drawn first stays.
                if (z >= d) continue;
                d = z;
                const Vec3 n = glm::normalize(a.n * w0 + b.n * w1 + c.n * w2);
                const Vec2 uv = a.uv * w0 + b.uv * w1 + c.uv * w2;
                const Vec4 col = (a.c * w0 + b.c * w1 + c.c * w2) * tex.Sample(uv);
                const float diffuse = std::max(0.0f, glm::dot(n, light));
                // Half-way vector between the light and the direction to the camera. Light and
                // normals are both in view space, so front and back views are lit from the same
                // side.
                const Vec3 h = glm::normalize(light + Vec3{0, 0, -1});
                const float shine = std::pow(std::max(0.0f, glm::dot(n, h)), 40.0f) * 0.35f;
                const Vec3 lit = Vec3{col} * (0.42f + 0.68f * diffuse) + Vec3{shine};
                img.At(x, y) = Vec4{glm::clamp(lit, Vec3{0}, Vec3{1}), 1};
            }
        }
    }
    // Drawn at twice the final size: averaging each 2 x 2 block down to 160 pixels smooths the
    // edges.
    return img.Resized(size / 2, size / 2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ASSET_DIR OUT_DIR [--back]\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1], out = argv[2];
    const bool back = argc > 3 && std::string(argv[3]) == "--back";
    for (const auto& entry : fs::directory_iterator(root / "templates")) {
        std::ifstream in(entry.path() / "index.json");
        // Entries without a readable index.json are passed over.
        if (!in) continue;
        const auto index = nlohmann::json::parse(in);
        const std::string folder = index["folder"];
        fs::create_directories(out / folder);
        int n = 0;
        std::vector<Image> thumbs;
        for (const std::string name : index["templates"]) {
            std::ifstream tf(entry.path() / (name + ".json"));
            const auto t = nlohmann::json::parse(tf);
            Mesh mesh;
            std::string error;
            // A mesh that fails to load uses up no number, so a file's prefix stays equal to its
            // position in the sheet.
            if (!mesh.Load((root / t["mesh"].get<std::string>()).string(), &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                continue;
            }
            Texture tex;
            if (t.contains("texture")) tex = LoadTexture(root / t["texture"].get<std::string>());
            thumbs.push_back(Render(mesh, tex, back));
            char prefix[16];
            std::snprintf(prefix, sizeof prefix, "%02d_", n++);
            WritePng(out / folder / (prefix + name + ".png"), thumbs.back());
        }
        WritePng(out / (folder + ".png"), Sheet(thumbs));
    }
    fs::create_directories(out / "meshes");
    for (const auto& entry : fs::recursive_directory_iterator(root / "meshes")) {
        if (entry.path().extension() != ".mesh") continue;
        const auto rel = fs::relative(entry.path(), root / "meshes");
        // Takes meshes at the top level or directly inside PackButterflies; the whole parent path
        // is compared, so deeper folders are skipped.
        if (rel.has_parent_path() && rel.parent_path() != "PackButterflies") continue;
        Mesh mesh;
        if (!mesh.Load(entry.path().string())) continue;
        // The empty Texture shows these meshes in their vertex colours alone.
        WritePng(out / "meshes" / (entry.path().stem().string() + ".png"), Render(mesh, {}, back));
    }
    return 0;
}
