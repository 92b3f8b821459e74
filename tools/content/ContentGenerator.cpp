/*
 * Runs the whole generation and holds what the content steps share. Each step writes through one
 * AssetWriter, and template folders follow a fixed order: BeginFolder, the templates, then
 * EndFolder, which writes the index from the names gathered in between. The current folder, its
 * theme and that list are members, so only one folder can be open at a time. Content errors are
 * kept here and write errors in the writer; Run joins them at the end.
 */
#include "content/ContentGenerator.h"

#include <cstdio>

namespace pl::content {

namespace {
// Mesh budget of a collectable: the heaviest level draws about 150 of them.
constexpr size_t kMaxObjectTriangles = 300;
// Every collectable is modelled about one unit across and drawn this much larger, times its
// own size class: the size at which an ordinary level's hundred-odd objects pile up to
// about three quarters of the ball's width.
constexpr float kObjectSize = 1.15f;

nlohmann::ordered_json Vec3Json(const Vec3& v) { return {Round4(v.x), Round4(v.y), Round4(v.z)}; }
}  // namespace

// `writer_` reads `options_` after the move into it, which relies on `options_` being declared
// first in the class.
ContentGenerator::ContentGenerator(GeneratorOptions options)
    : options_(std::move(options)), writer_(options_.outputDir) {}

void ContentGenerator::Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
}

bool ContentGenerator::Run() {
    std::string error;
    // Both fonts open before any folder is cleared, so a missing font leaves an existing tree
    // untouched.
    if (!emoji_.Open(options_.emojiFont, kEmojiPointSize, &error) ||
        !letters_.Open(options_.uiFont, 88, &error)) {
        Fail(error + " (install fonts-noto-color-emoji and fonts-dejavu-core, see scripts/setup)");
        return false;
    }
    GenerateStarter();
    GeneratePacks();
    GenerateLetters();
    GenerateEggs();
    GenerateButterflies();
    GenerateSceneMeshes();
    GenerateSprites();
    writer_.Copy("fonts/DejaVuSans-Bold.ttf", options_.uiFont);
    // A content error recorded earlier, such as a broken triangle budget, takes precedence over
    // the writer's, because Fail keeps the first message.
    if (!writer_.Ok()) Fail(writer_.Error());
    if (options_.verbose) std::printf("content: %d files\n", writer_.FilesWritten());
    return error_.empty();
}

void ContentGenerator::BeginFolder(const std::string& folder, const std::string& theme) {
    folder_ = folder;
    theme_ = theme;
    folderTemplates_.clear();
    // Clears before anything is written, so call this once per folder; a second call would delete
    // the templates just added.
    for (const char* kind : {"templates/", "meshes/", "textures/"}) writer_.Clear(kind + folder);
}

void ContentGenerator::AddTemplate(TemplateDesc desc) {
    const size_t triangles = desc.mesh.TriangleCount();
    // Only "object" templates have a budget: 300 triangles pass, 301 fail the run. The template is
    // still written, so the remaining steps carry on.
    if (desc.kind == "object" && triangles > kMaxObjectTriangles)
        Fail(folder_ + "/" + desc.name + " has " + std::to_string(triangles) + " triangles; the budget is " +
             std::to_string(kMaxObjectTriangles));
    if (options_.verbose) std::printf("%-20s %-24s %4zu triangles\n", folder_.c_str(), desc.name.c_str(), triangles);

    const std::string mesh = "meshes/" + folder_ + "/" + desc.name + ".mesh";
    writer_.MeshFile(mesh, desc.mesh.Build());
    nlohmann::ordered_json t;
    t["name"] = desc.name;
    t["kind"] = desc.kind;
    t["mesh"] = mesh;
    if (desc.texture) {
        const std::string texture = "textures/" + folder_ + "/" + desc.name + ".png";
        // `texture` is a borrowed pointer read during this call, so the caller's image must live
        // until AddTemplate returns.
        writer_.Png(texture, *desc.texture);
        t["texture"] = texture;
    }
    t["color"] = {1, 1, 1, 1};
    t["mass"] = Round4(desc.mass);
    t["drag"] = Round4(desc.drag);
    // An object of scale 1 is written as 1.15, while a butterfly of scale 1.3 stays 1.3.
    t["scale"] = Round4(desc.kind == "object" ? desc.scale * kObjectSize : desc.scale);
    if (!desc.hull.empty()) {
        auto& hull = t["hull"] = nlohmann::ordered_json::array();
        for (const Vec3& p : desc.hull) hull.push_back(Vec3Json(p));
    }
    // Copied last, so an extra field with the name of a standard one replaces its value.
    for (auto it = desc.extra.begin(); it != desc.extra.end(); ++it) t[it.key()] = it.value();
    writer_.Json("templates/" + folder_ + "/" + desc.name + ".json", t);
    folderTemplates_.push_back(desc.name);
}

// The name list is not cleared here; the next BeginFolder does that.
void ContentGenerator::EndFolder() {
    nlohmann::ordered_json index;
    index["folder"] = folder_;
    index["theme"] = theme_;
    index["templates"] = folderTemplates_;
    writer_.Json("templates/" + folder_ + "/index.json", index);
    folder_.clear();
}

void ContentGenerator::WriteMesh(const std::string& path, const MeshBuilder& mesh) {
    if (options_.verbose) std::printf("%-45s %4zu triangles\n", path.c_str(), mesh.TriangleCount());
    writer_.MeshFile(path, mesh.Build());
}

Piece ContentGenerator::EmojiPiece(char32_t codepoint, const PieceDef& def) {
    const Image glyph = emoji_.Render(codepoint);
    // A missing glyph gives an empty piece and lets the run go on; the recorded error makes Run
    // return false at the end.
    if (glyph.Empty()) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", unsigned(codepoint));
        Fail(std::string("the emoji font has no glyph ") + hex);
        return {};
    }
    Piece piece = PicturePiece::Build(glyph, def);
    // Low coverage is only a note in verbose output, not a failure: 0.95 prints as 95%.
    if (options_.verbose && piece.coverage < 0.97f)
        std::printf("  note: U+%04X outline holds %.0f%% of the picture\n", unsigned(codepoint), piece.coverage * 100);
    return piece;
}

}  // namespace pl::content
