// Checks the generated asset tree of the build against what the game loads from it:
// the template folders and their counts, every template's files, mesh budgets and
// winding, collider points, textures and the UI sprites.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Bitmap.h"
#include "platform/Mesh.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kRoot = PL_ASSET_DIR;

// The packs in unlock order; each is also the name of its template folder.
const std::vector<std::string> kPackNames = {
    "Pack01", "Pack02", "Pack03", "Pack04", "Pack13", "Pack14", "Pack15", "Pack16", "Pack17", "Pack18", "Pack19",
    "Pack20", "Pack21", "Pack22", "Pack24", "Pack23", "Pack25", "Pack26", "Pack27", "Pack28", "Pack29", "Pack30",
    "Pack31", "Pack32", "Pack33", "Pack34", "Pack35", "Pack36", "Pack37", "Pack38", "Pack39"};

// Folders of collectable objects: what a level spawns and the player taps.
std::vector<std::string> ObjectFolders() {
    std::vector<std::string> f = {"Pack00", "Pack", "Butterflies", "Eggs"};
    f.insert(f.end(), kPackNames.begin(), kPackNames.end());
    return f;
}

// The two folders added here hold templates of kind "butterfly" and "wing". They are left out of
// ObjectFolders because the checks on collectable kinds do not apply to them.
std::vector<std::string> AllFolders() {
    auto f = ObjectFolders();
    f.push_back("PackButterflies");
    f.push_back("PackButterflyWings");
    return f;
}

// A missing file gives null and malformed text gives a discarded value, without an exception.
// Neither is an object, so is_object() is the one test a caller needs.
json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    if (!in) return json();
    return json::parse(in, nullptr, false);
}

// An unreadable file comes back as an empty string, so a comparison of two files means something
// only if one of them is known to have content.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Width and height from a PNG header; {0, 0} when the file is not a PNG.
std::pair<int, int> PngSize(const fs::path& p) {
    const std::string b = ReadBytes(p);
    // The signature takes bytes 0 to 7, the first chunk's length 8 to 11 and its tag 12 to 15.
    // Width and height follow at 16 and 20, hence the minimum of 24 bytes.
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        // PNG stores numbers high byte first. The casts to uint8_t stop a char of 0x80 or more
        // from being sign-extended and spoiling the bytes above it.
        return int(uint8_t(b[at]) << 24 | uint8_t(b[at + 1]) << 16 | uint8_t(b[at + 2]) << 8 | uint8_t(b[at + 3]));
    };
    return {be32(16), be32(20)};
}

// One entry of a folder's index with its parsed file. The entry exists even if the file failed to
// load; data is then not an object.
struct Template {
    std::string folder, name;
    json data;
};

// Keeps the order of index.json. A missing or malformed index yields an empty list, so loops over
// the result check nothing; EveryFolderHasItsIndexAndCount is the test that reports such a folder.
std::vector<Template> TemplatesOf(const std::string& folder) {
    std::vector<Template> out;
    const json index = ReadJson(kRoot / "templates" / folder / "index.json");
    if (!index.is_object() || !index["templates"].is_array()) return out;
    for (const auto& name : index["templates"])
        out.push_back({folder, name.get<std::string>(),
                       ReadJson(kRoot / "templates" / folder / (name.get<std::string>() + ".json"))});
    return out;
}

// Signed volume of a closed mesh: positive when its faces wind outward.
double SignedVolume(const pl::Mesh& m) {
    double v = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const pl::Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                       c = m.vertices[m.indices[t + 2]].position;
        // Each triangle spans a tetrahedron with the origin, of signed volume a . (b x c) / 6. The
        // parts outside the surface cancel out, so the origin need not lie inside the mesh. The
        // corners (1,0,0), (0,1,0), (0,0,1) add 1/6.
        v += double(glm::dot(a, glm::cross(b, c))) / 6.0;
    }
    return v;
}

// Triangles whose face (by winding) and vertex normals disagree.
int NormalsAgainstWinding(const pl::Mesh& m) {
    int bad = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const auto &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
        const pl::Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The cross product's length is twice the triangle's area. A sliver this thin has no
        // dependable direction, so it is not judged.
        if (glm::length(face) < 1e-7f) continue;
        // The sum of the three corner normals stands for the lit direction, so one corner may lean
        // away on a curved surface. A sum at right angles to the face counts as bad too.
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++bad;
    }
    return bad;
}

// Directed edges (by position) without a partner running the other way: zero for a
// closed surface whose faces all wind the same way round.
int UnpairedEdges(const pl::Mesh& m) {
    using Key = std::array<int64_t, 3>;
    // Positions are rounded to steps of 1e-4, so 0.25 becomes 2500. Vertices that were split for
    // different normals or uvs then share a key; by index, every such seam would look like a hole.
    auto key = [&](uint32_t i) {
        const pl::Vec3 p = m.vertices[i].position;
        return Key{std::llround(p.x * 1e4), std::llround(p.y * 1e4), std::llround(p.z * 1e4)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const Key a = key(m.indices[t + size_t(k)]), b = key(m.indices[t + size_t((k + 1) % 3)]);
            // An edge whose ends round to the same key has no direction and would be its own
            // partner, so it is skipped.
            if (a != b) ++edges[{a, b}];
        }
    }
    int unpaired = 0;
    for (const auto& [edge, count] : edges) {
        auto it = edges.find({edge.second, edge.first});
        // The counts must match, not just exist. If an edge runs twice one way and once the other,
        // both directions are counted as unpaired.
        if (it == edges.end() || it->second != count) ++unpaired;
    }
    return unpaired;
}

}  // namespace

TEST(ContentAssets, EveryFolderHasItsIndexAndCount) {
    struct Expect {
        std::string folder;
        // Both bounds are inclusive; equal values demand an exact count.
        size_t min, max;
    };
    std::vector<Expect> table = {{"Pack00", 24, 200}, {"Pack", 20, 100},           {"Butterflies", 3, 50},
                                 {"Eggs", 16, 100},   {"PackButterflies", 3, 3}, {"PackButterflyWings", 3, 20}};
    // The new-pack preview shows exactly eight stands; a pack of another size shows none.
    for (const auto& pack : kPackNames) table.push_back({pack, 8, 8});
    for (const Expect& e : table) {
        const json index = ReadJson(kRoot / "templates" / e.folder / "index.json");
        // Stops the test here, since the lookups below need an object.
        ASSERT_TRUE(index.is_object()) << e.folder << "/index.json is missing or not JSON";
        EXPECT_EQ(index.value("folder", ""), e.folder);
        EXPECT_FALSE(index.value("theme", "").empty()) << e.folder;
        const auto& names = index["templates"];
        ASSERT_TRUE(names.is_array()) << e.folder;
        EXPECT_GE(names.size(), e.min) << e.folder;
        EXPECT_LE(names.size(), e.max) << e.folder;
        std::set<std::string> unique;
        // insert() reports false in second when the name was already in the set, which exposes a
        // name listed twice.
        for (const auto& n : names) EXPECT_TRUE(unique.insert(n.get<std::string>()).second) << e.folder << ": " << n;
        // Every template file of the folder is listed, so nothing stale is loaded.
        size_t files = 0;
        for (const auto& entry : fs::directory_iterator(kRoot / "templates" / e.folder))
            if (entry.path().filename() != "index.json" && entry.path().extension() == ".json") ++files;
        // This compares counts, not names. A listed name without a file is caught by
        // EveryTemplateParsesAndItsFilesLoad, where its data is not an object.
        EXPECT_EQ(files, names.size()) << e.folder;
    }
}

// Walks each listed template from its JSON to the mesh and texture it refers to. The common fields
// are checked for every kind, while the triangle budget, the unit size and the collider points
// apply to kind "object" only.
TEST(ContentAssets, EveryTemplateParsesAndItsFilesLoad) {
    for (const auto& folder : AllFolders()) {
        for (const Template& t : TemplatesOf(folder)) {
            const std::string where = folder + "/" + t.name;
            ASSERT_TRUE(t.data.is_object()) << where << " does not parse";
            EXPECT_EQ(t.data.value("name", ""), t.name) << where;
            const std::string kind = t.data.value("kind", "");
            // The folder alone decides the kind; everything outside the two butterfly folders must
            // be an object.
            const std::string expectedKind =
                folder == "PackButterflies" ? "butterfly" : folder == "PackButterflyWings" ? "wing" : "object";
            EXPECT_EQ(kind, expectedKind) << where;
            for (const char* key : {"mass", "drag", "scale"})
                EXPECT_TRUE(t.data[key].is_number() && t.data[key].get<double>() > 0) << where << " " << key;
            ASSERT_TRUE(t.data["color"].is_array()) << where;
            EXPECT_EQ(t.data["color"].size(), 4u) << where;

            pl::Mesh mesh;
            std::string error;
            ASSERT_TRUE(mesh.Load((kRoot / t.data.value("mesh", "")).string(), &error)) << where << ": " << error;
            ASSERT_FALSE(mesh.indices.empty()) << where;
            const pl::Vec3 lo = mesh.BoundsMin(), hi = mesh.BoundsMax();
            if (kind == "object") {
                // Three indices make a triangle, so the budget of 300 triangles is 900 indices.
                EXPECT_LE(mesh.indices.size() / 3, 300u) << where;
                const pl::Vec3 size = hi - lo, centre = (hi + lo) * 0.5f;
                const float largest = std::max({size.x, size.y, size.z});
                // The longest side of the bounding box must be between 0.9 and 1.1, which keeps
                // kinds comparable in size before their own "scale" is considered.
                EXPECT_NEAR(largest, 1.0f, 0.1f) << where << " is not about one unit across";
                // This is the middle of the bounding box, not the centre of mass, so a lopsided
                // shape still passes if its box is centred.
                EXPECT_LT(glm::length(centre), 0.05f) << where << " is not modelled around the origin";
            }
            if (t.data.contains("texture")) {
                const auto [w, h] = PngSize(kRoot / t.data.value("texture", ""));
                EXPECT_GT(w, 0) << where << ": texture missing or not a PNG";
                // The limit applies to the longer side, and textures need not be square: 128 x 64
                // passes, 130 x 20 does not.
                EXPECT_LE(std::max(w, h), 128) << where;
                for (const auto& v : mesh.vertices) {
                    // Fatal, so a bad mesh gives one message instead of one per vertex. It also
                    // ends the test for the templates that follow.
                    ASSERT_TRUE(v.uv.x >= 0 && v.uv.x <= 1 && v.uv.y >= 0 && v.uv.y <= 1)
                        << where << ": uv outside the picture";
                }
            }
            if (kind == "object") {
                ASSERT_TRUE(t.data["hull"].is_array()) << where << " has no collider points";
                const auto& hull = t.data["hull"];
                // Four points are the fewest that can enclose a volume.
                EXPECT_GE(hull.size(), 4u) << where;
                EXPECT_LE(hull.size(), 24u) << where;
                for (const auto& p : hull) {
                    ASSERT_EQ(p.size(), 3u) << where;
                    for (int k = 0; k < 3; ++k) {
                        // Points are compared with the mesh's bounding box, axis by axis. The 1e-3
                        // slack absorbs the rounding of coordinates written as decimal text.
                        EXPECT_GE(p[k].get<float>(), lo[k] - 1e-3f) << where << ": hull point outside the mesh";
                        EXPECT_LE(p[k].get<float>(), hi[k] + 1e-3f) << where << ": hull point outside the mesh";
                    }
                }
            }
        }
    }
}

// Goes through the mesh files on disk rather than the templates, so meshes that no template names
// are checked as well.
TEST(ContentAssets, EveryMeshIsClosedOutwardAndLitTheWayItWinds) {
    int meshes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / "meshes")) {
        // The recursive walk also yields the subfolders themselves; the extension test drops them
        // along with other files.
        if (entry.path().extension() != ".mesh") continue;
        pl::Mesh mesh;
        ASSERT_TRUE(mesh.Load(entry.path().string())) << entry.path();
        ++meshes;
        EXPECT_EQ(UnpairedEdges(mesh), 0) << entry.path() << " has holes or faces wound against their neighbours";
        // The sign says something only for a closed surface, so when the edge check above fails
        // too, look at that one first.
        EXPECT_GT(SignedVolume(mesh), 0.0) << entry.path() << " winds inward";
        EXPECT_EQ(NormalsAgainstWinding(mesh), 0) << entry.path();
        for (const auto& v : mesh.vertices) {
            // Only the length is tested here, to within 0.001; the direction was covered by
            // NormalsAgainstWinding.
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << entry.path();
        }
    }
    // Without this, an empty mesh folder would pass, as the loop would have nothing to check.
    EXPECT_GT(meshes, 300);
}

TEST(ContentAssets, KindsOfAFolderDifferAndNamesAreUnique) {
    std::map<std::string, std::string> seen;  // name -> folder
    for (const auto& folder : ObjectFolders()) {
        // This set starts afresh for each folder while "seen" spans them all. Two folders may
        // therefore hold the same look, but never the same name.
        std::set<std::string> looks;
        for (const Template& t : TemplatesOf(folder)) {
            // A look is the mesh's bytes followed by the texture's. Kinds may share a mesh if
            // their pictures differ, but a difference in "color" alone does not count.
            const std::string look = ReadBytes(kRoot / t.data.value("mesh", "")) +
                                     (t.data.contains("texture") ? ReadBytes(kRoot / t.data.value("texture", "")) : "");
            EXPECT_TRUE(looks.insert(look).second) << folder << "/" << t.name << " looks exactly like another kind";
            // emplace() leaves an existing entry untouched, so on a clash it->second still names
            // the folder that used the name first.
            const auto [it, fresh] = seen.emplace(t.name, folder);
            EXPECT_TRUE(fresh) << t.name << " is in both " << it->second << " and " << folder;
        }
    }
}

TEST(ContentAssets, ButterflyNamesPickTheirFlyingButterfly) {
    // A match of three butterflies releases flying butterfly 0, 1 or 2 by the first
    // character of the name; every one of them should be reachable.
    std::set<char> digits;
    for (const Template& t : TemplatesOf("Butterflies")) {
        // Must come before the next lines, which read the first character.
        ASSERT_FALSE(t.name.empty());
        EXPECT_TRUE(t.name[0] == '1' || t.name[0] == '2' || t.name[0] == '3') << t.name;
        digits.insert(t.name[0]);
    }
    // Equality of sets asks for each of the three digits at least once; how many names share a
    // digit does not matter.
    EXPECT_EQ(digits, (std::set<char>{'1', '2', '3'}));

    std::vector<std::string> flying;
    for (const Template& t : TemplatesOf("PackButterflies")) flying.push_back(t.name);
    // Comparing vectors checks the order as well as the names. The order is that of index.json,
    // and a butterfly chosen by number depends on it.
    EXPECT_EQ(flying, (std::vector<std::string>{"butterfly_orange", "butterfly_yellow", "butterfly_purple"}));
    // Wings are found by their colour word.
    for (const Template& t : TemplatesOf("PackButterflyWings")) {
        const bool coloured = t.name.find("orange") != std::string::npos || t.name.find("yellow") != std::string::npos ||
                              t.name.find("purple") != std::string::npos;
        EXPECT_TRUE(coloured) << t.name;
    }
}

TEST(ContentAssets, FlyingButterfliesHaveABodyAndTwoHingedWings) {
    for (const Template& t : TemplatesOf("PackButterflies")) {
        const auto& parts = t.data["parts"];
        ASSERT_TRUE(parts.is_array()) << t.name;
        std::map<std::string, json> byRole;
        // Parts with the same role overwrite each other here. The size check below thus fails if
        // three parts include a repeated role, and together with the role lookups it proves that
        // exactly these three roles occur.
        for (const auto& p : parts) byRole[p.value("role", "")] = p;
        ASSERT_EQ(byRole.size(), 3u) << t.name;
        for (const char* role : {"body", "wingLeft", "wingRight"}) {
            // Has to precede byRole[role], because operator[] on a map would insert an empty entry
            // for an absent role.
            ASSERT_TRUE(byRole.count(role)) << t.name << " lacks " << role;
            pl::Mesh mesh;
            EXPECT_TRUE(mesh.Load((kRoot / byRole[role].value("mesh", "")).string())) << t.name << " " << role;
        }
        for (const char* role : {"wingLeft", "wingRight"}) {
            const json& wing = byRole[role];
            EXPECT_EQ(wing["hinge"].size(), 3u) << t.name << " " << role;
            EXPECT_EQ(wing["axis"].size(), 3u) << t.name << " " << role;
            // A width of 0 is what PngSize returns for a file that is missing or not a PNG, so
            // this checks the picture's presence, not its size.
            EXPECT_GT(PngSize(kRoot / wing.value("texture", "")).first, 0) << t.name << " " << role;
        }
        // The wings lie on either side of the body's long axis, their roots meeting at
        // the hinge inside the body.
        pl::Mesh left, right;
        ASSERT_TRUE(left.Load((kRoot / byRole["wingLeft"].value("mesh", "")).string()));
        ASSERT_TRUE(right.Load((kRoot / byRole["wingRight"].value("mesh", "")).string()));
        // Left is negative x. Each wing may cross the middle by less than 0.03 and must reach
        // beyond 0.3 on its own side: a left wing from -0.45 to 0.01 passes, one from -0.45 to
        // 0.05 does not. The right wing mirrors this.
        EXPECT_LT(left.BoundsMax().x, 0.03f) << t.name;
        EXPECT_LT(left.BoundsMin().x, -0.3f) << t.name;
        EXPECT_GT(right.BoundsMin().x, -0.03f) << t.name;
        EXPECT_GT(right.BoundsMax().x, 0.3f) << t.name;
    }
}

TEST(ContentAssets, PackPiecesAreAtLeastHalfAsDeepAsTheyAreWide) {
    for (const auto& pack : kPackNames) {
        for (const Template& t : TemplatesOf(pack)) {
            // The pictures made solid; the modelled jewels are shapes of their own.
            if (!t.data.contains("texture")) continue;
            pl::Mesh mesh;
            ASSERT_TRUE(mesh.Load((kRoot / t.data.value("mesh", "")).string())) << pack << "/" << t.name;
            const pl::Vec3 size = mesh.BoundsMax() - mesh.BoundsMin();
            // Depth is z, and it is measured against the longer side of the front: a piece 1.0
            // wide and 0.8 high must be at least 0.5 deep.
            EXPECT_GE(size.z, 0.5f * std::max(size.x, size.y)) << pack << "/" << t.name;
        }
    }
}

// The die as the game draws it: each of the six printed faces, sampled the way the renderer
// samples a mesh's picture (uv (0, 0) is the picture's bottom-left corner), shows its own
// number of pips, and opposite faces add up to seven.
TEST(ContentAssets, EveryFaceOfTheDieShowsItsPipsWhereTheGameSamples) {
    pl::Mesh mesh;
    pl::Bitmap picture;
    std::string error;
    ASSERT_TRUE(mesh.Load((kRoot / "meshes/Pack00/dice.mesh").string(), &error)) << error;
    ASSERT_TRUE(picture.Load((kRoot / "textures/Pack00/dice.png").string(), &error)) << error;
    auto isPip = [&](pl::Vec2 uv) {
        // A uv of exactly 1 gives the column after the last one, so the result is clamped.
        const int x = std::clamp(int(uv.x * float(picture.Width())), 0, picture.Width() - 1);
        // Picture rows count down from the top while v counts up from the bottom, hence 1 - v: v =
        // 0 lands on the last row after clamping.
        const int y = std::clamp(int((1.0f - uv.y) * float(picture.Height())), 0, picture.Height() - 1);
        const uint8_t* p = picture.At(x, y);
        // The three channels sum to 765 for white. Anything below 600, an average under 200,
        // counts as dark.
        return int(p[0]) + int(p[1]) + int(p[2]) < 600;
    };
    // Opposite directions sit next to each other, and the sum check at the end relies on it by
    // pairing entries f and f + 1.
    const pl::Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    int pips[6] = {};
    for (int f = 0; f < 6; ++f) {
        // The face's corners in the picture: the uv box of the triangles that look along it.
        pl::Vec2 lo{2}, hi{-1};
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const auto &a = mesh.vertices[mesh.indices[t]], &b = mesh.vertices[mesh.indices[t + 1]],
                       &c = mesh.vertices[mesh.indices[t + 2]];
            const pl::Vec3 n = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
            // Keeps triangles within about 2.6 degrees of the axis. Sloping triangles between the
            // faces are left out, as their uvs would distort the box of the printed face.
            if (glm::dot(n, axes[f]) < 0.999f) continue;
            for (const auto* v : {&a, &b, &c}) lo = glm::min(lo, v->uv), hi = glm::max(hi, v->uv);
        }
        // If no triangle matched, lo is still 2 and hi still -1, so this comparison fails before
        // an inverted box is sampled.
        ASSERT_LT(lo.x, hi.x) << "no printed face looks along axis " << f;
        // Pips are the separate dark blobs of a 64 x 64 sampling of the face.
        constexpr int kGrid = 64;
        // Cell states: 0 is light, -1 is dark and not yet visited, 1 is dark and already part of a
        // counted blob.
        std::vector<int> mark(kGrid * kGrid, 0);
        // Samples are taken at cell centres, the first at 0.5 / 64 of the way across, so none
        // falls on the border of the face's box.
        for (int j = 0; j < kGrid; ++j)
            for (int i = 0; i < kGrid; ++i)
                mark[size_t(j * kGrid + i)] =
                    isPip(glm::mix(lo, hi, pl::Vec2{(float(i) + 0.5f) / kGrid, (float(j) + 0.5f) / kGrid})) ? -1 : 0;
        // Flood fill: the first unvisited dark cell starts a new pip, and the inner loop marks
        // everything connected to it, so later cells of the same blob are skipped.
        for (int start = 0; start < kGrid * kGrid; ++start) {
            if (mark[size_t(start)] != -1) continue;
            ++pips[f];
            std::vector<int> stack{start};
            // Cells are marked when pushed, not when popped; otherwise several neighbours could
            // push the same cell.
            mark[size_t(start)] = 1;
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                // Undoes the index j * 64 + i: cell 130 is column 2, row 2.
                const int i = at % kGrid, j = at / kGrid;
                // Only the four side neighbours connect, so dark cells that touch just at a corner
                // belong to separate blobs.
                for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int ni = i + di, nj = j + dj;
                    // The range tests must come before the lookup. Column -1 would otherwise read
                    // the last cell of the row above and join blobs on opposite borders.
                    if (ni < 0 || nj < 0 || ni >= kGrid || nj >= kGrid || mark[size_t(nj * kGrid + ni)] != -1) continue;
                    mark[size_t(nj * kGrid + ni)] = 1;
                    stack.push_back(nj * kGrid + ni);
                }
            }
        }
    }
    // Six faces that yield six different values must each have their own number, so the set
    // comparison also rules out a repeated face.
    std::set<int> numbers(std::begin(pips), std::end(pips));
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4, 5, 6})) << "pips per face: " << pips[0] << pips[1] << pips[2]
                                                          << pips[3] << pips[4] << pips[5];
    for (int f = 0; f < 6; f += 2) EXPECT_EQ(pips[f] + pips[f + 1], 7) << "axis " << f / 2;
}

TEST(ContentAssets, SceneMeshesHaveTheirSizes) {
    pl::Mesh ball;
    ASSERT_TRUE(ball.Load((kRoot / "meshes/ball.mesh").string()));
    // Round at full size: a ball 1080 pixels across may sag by at most 1.5 pixels between
    // two neighbours of its equator.
    std::set<long> equator;
    // Only vertices at height zero count. Their angles are rounded to 1e-4 radians, so vertices
    // sharing a place on the ring, split for uv or normal, are counted once.
    for (const auto& v : ball.vertices) {
        if (std::abs(v.position.y) < 1e-4f) equator.insert(std::lround(std::atan2(v.position.z, v.position.x) * 1e4));
    }
    ASSERT_GE(equator.size(), 3u);
    // A chord between two of n points sags by r * (1 - cos(pi / n)), with r = 540 pixels. With 42
    // segments that is about 1.51 and fails; with 43 it is about 1.44 and passes.
    EXPECT_LT(540.0 * (1.0 - std::cos(3.14159265 / double(equator.size()))), 1.5) << equator.size() << " segments";
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(ball.BoundsMax()[k] - ball.BoundsMin()[k], 1.0f, 1e-3f);
    for (const char* name : {"meshes/tray_slot.mesh", "meshes/tray.mesh", "meshes/magnet.mesh", "meshes/star.mesh"}) {
        pl::Mesh m;
        std::string error;
        EXPECT_TRUE(m.Load((kRoot / name).string(), &error)) << error;
        EXPECT_FALSE(m.indices.empty()) << name;
    }
}

TEST(ContentAssets, SpritesAreListedWithTheirNineSliceBorders) {
    const json index = ReadJson(kRoot / "sprites/index.json");
    ASSERT_TRUE(index.is_object());
    const std::vector<std::string> required = {
        "panel_light", "panel_dark", "button_green", "button_blue", "button_orange", "button_red", "button_grey",
        "button_round", "progress_back", "progress_fill", "rays", "icon_coin", "icon_star", "icon_chest_level_closed",
        "icon_chest_level_open", "icon_chest_star_closed", "icon_chest_star_open", "icon_clock", "icon_hint",
        "icon_freeze", "icon_magnet", "icon_extra_time", "icon_settings", "icon_pause", "icon_home", "icon_restart",
        "icon_sound_on", "icon_sound_off", "icon_vibrate_on", "icon_vibrate_off", "icon_leaderboard", "icon_video",
        "icon_hand", "icon_lock", "icon_close", "icon_tray_slot", "icon_swipe_left", "icon_swipe_right",
        "disc_locked", "backdrop_home"};
    // The list is a minimum. Other sprites may be in the index, and the loop below checks them in
    // the same way.
    for (const auto& name : required) EXPECT_TRUE(index.contains(name)) << name;
    std::set<std::string> pictures;
    for (auto it = index.begin(); it != index.end(); ++it) {
        const std::string name = it.key();
        const auto [w, h] = PngSize(kRoot / "sprites" / it.value().value("file", ""));
        ASSERT_GT(w, 0) << name;
        // The four numbers are left, bottom, right and top, so entries 0 and 2 are held against
        // the width and 1 and 3 against the height. Borders of 64 and 64 on a picture 128 wide
        // fail, as no column is left to stretch.
        const auto& b = it.value()["border"];
        ASSERT_EQ(b.size(), 4u) << name;
        // left + right and bottom + top must leave a middle to stretch.
        EXPECT_LT(b[0].get<int>() + b[2].get<int>(), w) << name;
        EXPECT_LT(b[1].get<int>() + b[3].get<int>(), h) << name;
        // rfind() with position 0 can match only at the start, which makes this a prefix test.
        if (name.rfind("icon_", 0) == 0) {
            EXPECT_EQ(w, h) << name;
            EXPECT_TRUE(w == 128 || w == 256) << name;
        }
        // Compares whole files, so a copy is found only if it is identical byte for byte.
        EXPECT_TRUE(pictures.insert(ReadBytes(kRoot / "sprites" / it.value().value("file", ""))).second)
            << name << " is a copy of another sprite";
    }
}

TEST(ContentAssets, UiFontIsBundled) {
    const std::string bundled = ReadBytes(kRoot / "fonts/DejaVuSans-Bold.ttf");
    // Guards the comparison below: two unreadable files would both read as empty and count as
    // equal.
    EXPECT_GT(bundled.size(), 100000u);
    EXPECT_EQ(bundled, ReadBytes(PL_UI_FONT));
}
