#include "content/ContentGenerator.h"
#include "content/UiSprites.h"

namespace pl::content {

void ContentGenerator::GenerateSprites() {
    writer_.Clear("sprites");
    nlohmann::ordered_json index = nlohmann::ordered_json::object();
    for (const Sprite& sprite : UiSprites::All()) {
        const std::string file = sprite.name + ".png";
        writer_.Png("sprites/" + file, sprite.image);
        index[sprite.name] = {{"file", file}, {"border", sprite.border}};
    }
    writer_.Json("sprites/index.json", index);
}

}  // namespace pl::content
