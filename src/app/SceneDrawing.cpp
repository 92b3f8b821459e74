/*
 * Turns one frame into renderer calls: particle systems are queued first as billboards, then the
 * UI draw list follows, item by item in its own order. The helpers ahead of Queue translate the
 * UI's enums and rects into the renderer's types, and QueueItem chooses between a sprite and a
 * text call. The list is held in items_, which the scene's UI fills just before the loop reads it.
 */
#include "app/SceneDrawing.h"

#include <vector>

#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/UiSystem.h"

namespace pl {

namespace {

DrawRect ToDrawRect(const Rect& r) { return DrawRect{r.Min(), r.Size()}; }

// An image of another type may still carry a fill method, so the type is tested first and the
// method counts for Filled images alone.
FillMethod ToFill(const UiDrawItem& item) {
    if (item.imageType != Image::Type::Filled) return FillMethod::None;
    switch (item.fillMethod) {
        case Image::FillMethod::Horizontal: return FillMethod::Horizontal;
        case Image::FillMethod::Vertical: return FillMethod::Vertical;
        case Image::FillMethod::Radial360: return FillMethod::Radial360;
    }
    return FillMethod::None;
}

// A value without a case leaves h and v as the caller set them, which for QueueItem means the
// TextStyle defaults.
void Alignment(UiText::Alignment a, TextAlign& h, TextVAlign& v) {
    using A = UiText::Alignment;
    switch (a) {
        case A::UpperLeft: h = TextAlign::Left, v = TextVAlign::Top; return;
        case A::UpperCenter: h = TextAlign::Center, v = TextVAlign::Top; return;
        case A::UpperRight: h = TextAlign::Right, v = TextVAlign::Top; return;
        case A::MiddleLeft: h = TextAlign::Left, v = TextVAlign::Middle; return;
        case A::MiddleCenter: h = TextAlign::Center, v = TextVAlign::Middle; return;
        case A::MiddleRight: h = TextAlign::Right, v = TextVAlign::Middle; return;
        case A::LowerLeft: h = TextAlign::Left, v = TextVAlign::Bottom; return;
        case A::LowerCenter: h = TextAlign::Center, v = TextVAlign::Bottom; return;
        case A::LowerRight: h = TextAlign::Right, v = TextVAlign::Bottom; return;
    }
}

// Radial origins 0 and 2 swap on the way to the renderer, since (0 + 2) % 4 is 2 and (2 + 2) % 4
// is 0, while 1 and 3 pass unchanged.
void QueueItem(const UiDrawItem& item, Renderer& renderer) {
    if (item.color.a <= 0.001f) return;
    if (item.kind == UiDrawItem::Kind::Image) {
        SpriteDef def;
        def.color = item.color;
        def.rotation = item.rotationDegrees;
        def.sliced = item.imageType == Image::Type::Sliced;
        def.fill = ToFill(item);
        def.fillAmount = item.fillAmount;
        // The UI counts radial origins from the bottom (0 bottom, 1 right, 2 top, 3 left), the
        // renderer from the top; horizontal and vertical origins agree.
        def.fillOrigin = item.fillMethod == Image::FillMethod::Radial360 && item.fillOrigin % 2 == 0
                             ? (item.fillOrigin + 2) % 4
                             : item.fillOrigin;
        def.fillClockwise = item.fillClockwise;
        def.preserveAspect = item.preserveAspect;
        renderer.DrawSprite(item.sprite, ToDrawRect(item.rect), def);
        return;
    }
    if (item.text.empty()) return;
    TextStyle style;
    style.size = item.fontSizePixels;
    style.color = item.color;
    style.bold = item.bold;
    Alignment(item.alignment, style.align, style.valign);
    style.maxWidth = item.rect.width;
    style.rotation = item.rotationDegrees;
    if (item.outline) {
        // Six percent of the font size but at least one pixel: a 40 pixel font gets 2.4, a 10
        // pixel font gets 1 instead of 0.6.
        style.outlineWidth = std::max(1.0f, item.fontSizePixels * 0.06f);
        // Multiplying the alphas lets the outline fade with its text: an outline of 0.5 on text at
        // 0.5 is drawn at 0.25.
        style.outlineColor = item.outlineColor.WithAlpha(item.outlineColor.a * item.color.a);
    }
    if (item.shadow) {
        style.shadowOffset = Vec2{0, -std::max(1.0f, item.fontSizePixels * 0.06f)};
        style.shadowColor = item.shadowColor.WithAlpha(item.shadowColor.a * item.color.a);
    }
    renderer.DrawText(item.text, ToDrawRect(item.rect), style);
}

}  // namespace

void SceneDrawing::Queue(Scene& scene, Renderer& renderer) {
    std::vector<Billboard> billboards;
    for (ParticleSystem* ps : scene.ComponentsOf<ParticleSystem>()) {
        if (!ps->IsActiveAndEnabled() || ps->Particles().empty()) continue;
        billboards.clear();
        const bool local = ps->Def().space == ParticleSpace::Local;
        const Transform& t = ps->transform();
        for (const Particle& p : ps->Particles()) {
            // Local particles are stored relative to the effect's transform and must be moved into
            // the world here. The transform affects the position only, as p.size is passed on
            // unscaled.
            const Vec3 world = local ? t.TransformPoint(p.position) : p.position;
            billboards.push_back(Billboard{world, Vec2{p.size, p.size}, 0, p.color});
        }
        // One call per particle system, because the blend mode applies to the whole batch.
        renderer.DrawBillboards(billboards,
                                BillboardDef{.blend = ps->Def().additive ? BlendMode::Additive : BlendMode::Alpha});
    }
    scene.Ui().BuildDrawList(items_);
    for (const UiDrawItem& item : items_) QueueItem(item, renderer);
}

}  // namespace pl
