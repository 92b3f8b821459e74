#pragma once
// The content tool: writes every generated mesh, texture, template and sprite of the game
// under an asset root. Deterministic: the same tool writes the same bytes on every run.
//
// Duties, one file each:
//   ContentGenerator.cpp              run order, template and index files, fonts
//   ContentGenerator_Packs.cpp        "Pack00" toys and the 31 themed packs
//   ContentGenerator_Letters.cpp      "Pack": lettered tiles (text objects)
//   ContentGenerator_Eggs.cpp         "Eggs"
//   ContentGenerator_Butterflies.cpp  "Butterflies", "PackButterflies", "PackButterflyWings",
//                                     and the flight paths "ButterflyPaths"
//   ContentGenerator_Scene.cpp        ball, tray, magnet and star meshes
//   ContentGenerator_Sprites.cpp      UI sprites and sprites/index.json
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/AssetWriter.h"
#include "content/GlyphFont.h"
#include "content/MeshBuilder.h"
#include "content/PicturePiece.h"

namespace pl::content {

struct GeneratorOptions {
    std::string outputDir;
    std::string emojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    std::string uiFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // The home screen's title is set in this rounded display face; without it, in uiFont.
    std::string titleFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    bool verbose = false;  // one line per template with its triangle count
};

// One template file: see docs/assets.md for the fields.
struct TemplateDesc {
    std::string name;
    std::string kind = "object";
    MeshBuilder mesh;
    const Image* texture = nullptr;  // written beside the mesh when set
    float mass = 1.0f, drag = 1.0f, scale = 1.0f;
    std::vector<Vec3> hull;        // empty: the collider comes from the mesh
    nlohmann::ordered_json extra;  // further fields (parts of a flying butterfly)
};

class ContentGenerator {
public:
    explicit ContentGenerator(GeneratorOptions options);
    // False when a font is missing or a file cannot be written; Error() says which.
    bool Run();
    const std::string& Error() const { return error_; }

    // The face the title is set in: the title font when it opens, else the UI font.
    static std::string TitleFontFor(const GeneratorOptions& options);

    static constexpr int kEmojiPointSize = 109;  // the font's one bitmap strike
    static constexpr int kTextureSize = 128;

private:
    // Folder bookkeeping: templates are listed in index.json in the order they are added.
    void BeginFolder(const std::string& folder, const std::string& theme);
    void AddTemplate(TemplateDesc desc);
    void EndFolder();
    // Writes a mesh outside any template (parts, scene meshes); `path` below the asset root.
    void WriteMesh(const std::string& path, const MeshBuilder& mesh);

    Piece EmojiPiece(char32_t codepoint, const PieceDef& def);
    void Fail(std::string message);

    void GenerateStarter();
    void GeneratePacks();
    void GenerateLetters();
    void GenerateEggs();
    void GenerateButterflies();
    void GenerateFlightPaths();
    void GenerateSceneMeshes();
    void GenerateSprites();

    GeneratorOptions options_;
    AssetWriter writer_;
    GlyphFont emoji_, letters_;
    std::string error_;
    std::string folder_, theme_;
    std::vector<std::string> folderTemplates_;
};

}  // namespace pl::content
