#include <cstdio>

#include "content/ContentGenerator.h"
#include "content/UiSprites.h"

namespace pl::content {

std::string ContentGenerator::TitleFontFor(const GeneratorOptions& options) {
    GlyphFont probe;
    std::string error;
    return probe.Open(options.titleFont, 24, &error) ? options.titleFont : options.uiFont;
}

void ContentGenerator::GenerateSprites() {
    writer_.Clear("sprites");
    nlohmann::ordered_json index = nlohmann::ordered_json::object();
    auto write = [&](const Sprite& sprite) {
        const std::string file = sprite.name + ".png";
        writer_.Png("sprites/" + file, sprite.image);
        index[sprite.name] = {{"file", file}, {"border", sprite.border}};
    };
    for (const Sprite& sprite : UiSprites::All()) write(sprite);

    // The game's name, set once here in the display face so the game needs no font of its own
    // for it; a machine without the face still gets a title, in the UI font.
    const std::string face = TitleFontFor(options_);
    if (face != options_.titleFont) std::printf("content: no %s; the title is set in %s\n", options_.titleFont.c_str(), face.c_str());
    GlyphFont titleFont;
    std::string error;
    if (!titleFont.Open(face, UiSprites::kTitlePointSize, &error)) return Fail(error);
    const Image text = titleFont.RenderText("Pebble Loft");
    if (text.Empty()) return Fail("the title could not be set in " + face);
    write({"title_logo", UiSprites::Title(text), {0, 0, 0, 0}});
    writer_.Json("sprites/index.json", index);
}

}  // namespace pl::content
