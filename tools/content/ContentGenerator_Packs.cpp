#include "content/ContentGenerator.h"
#include "content/Hull.h"
#include "content/PackCatalogue.h"
#include "content/ToyModels.h"

namespace pl::content {

namespace {

constexpr float kPackPieceDepth = 0.52f;

TemplateDesc Modelled(const ToyModel& toy, Image& texture) {
    TemplateDesc desc;
    desc.name = toy.name;
    toy.build(desc.mesh);
    desc.mesh.FitToExtent(1.0f);
    desc.scale = toy.size;
    if (toy.texture) {
        texture = toy.texture();
        desc.texture = &texture;
    }
    desc.hull = Hull::SupportPoints(desc.mesh);
    return desc;
}

}  // namespace

void ContentGenerator::GenerateStarter() {
    BeginFolder("Pack00", "Toy box");
    for (const ToyModel& toy : ToyModels::Starter()) {
        Image texture;
        AddTemplate(Modelled(toy, texture));
    }
    EndFolder();
}

void ContentGenerator::GeneratePacks() {
    for (const PackTheme& pack : PackCatalogue::Packs()) {
        BeginFolder(pack.folder, pack.theme);
        if (pack.items.empty()) {
            for (const ToyModel& gem : ToyModels::Gems()) {
                Image texture;
                AddTemplate(Modelled(gem, texture));
            }
        }
        for (const PackItem& item : pack.items) {
            // Half as deep as wide, with a broad bevel: a chunky token that still reads as
            // a thing seen edge-on in the ball or side-on in the tray, not a slab.
            Piece piece = EmojiPiece(item.emoji, PieceDef{.depth = kPackPieceDepth, .bevel = 0.09f});
            TemplateDesc desc;
            desc.name = item.name;
            desc.mesh = std::move(piece.mesh);
            desc.texture = &piece.texture;
            desc.hull = std::move(piece.hull);
            AddTemplate(std::move(desc));
        }
        EndFolder();
    }
}

}  // namespace pl::content
