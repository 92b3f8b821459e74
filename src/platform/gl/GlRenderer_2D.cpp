// GlRenderer: the 2D batch. Everything queued on a layer becomes one vertex stream and
// one draw call: sprites and emoji come from the picture atlas, letters from the text atlas.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/TextRasterizer.h"
#include "platform/gl/GlRenderer.h"

namespace pl {

namespace {

Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }

}  // namespace

// Rewrites uv in place from `first` to the end, so call it once on freshly added vertices, before
// anything else is appended; a second pass would scale texels again. With region x 64 and width
// 32, u 0.5 becomes 80.
void GlRenderer::MapToRegion(std::vector<Vertex2D>& vertices, size_t first, const GlAtlas::Region& r, bool letters) {
    // The sign tells the shader which atlas to read: picture pages stay 0, 1, 2, letter pages
    // become -1, -2, -3. The extra -1 keeps letter page 0 apart from picture page 0.
    const float page = letters ? -1.0f - float(r.page) : float(r.page);
    for (size_t i = first; i < vertices.size(); ++i) {
        Vertex2D& v = vertices[i];
        v.uv = Vec2{r.x + v.uv.x * r.width, r.y + v.uv.y * r.height};
        v.page = page;
    }
}

// Sets no blend or depth state, so the caller's applies. `counter` is the caller's own draw
// statistic, and an empty batch leaves it untouched.
void GlRenderer::DrawBatch(const Batch& batch, const Mat4& matrix, int& counter) {
    if (batch.vertices.empty()) return;
    sprite_.Use();
    glUniformMatrix4fv(sprite_.Uniform("uMatrix"), 1, GL_FALSE, &matrix[0][0]);
    glUniform1i(sprite_.Uniform("uPictures"), 0);
    glUniform1i(sprite_.Uniform("uLetters"), 1);
    // Texels to uv, taken at drawing time: an atlas that grew during the frame keeps its
    // old regions where they were.
    glUniform2f(sprite_.Uniform("uPictureTexel"), 1.0f / float(pictures_.Width()), 1.0f / float(pictures_.Height()));
    // For example, texel 512 is uv 0.5 in an atlas 1024 wide and 0.25 once it has grown to 2048,
    // yet it is the same texel.
    glUniform2f(sprite_.Uniform("uLetterTexel"), 1.0f / float(letters_.Width()), 1.0f / float(letters_.Height()));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, letters_.Id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, pictures_.Id());
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    // Fresh storage for each upload lets layers share this buffer without disturbing a draw still
    // reading the earlier contents.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.vertices.size() * sizeof(Vertex2D)), batch.vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(batch.vertices.size()));
    ++counter;
    stats_.triangles += int64_t(batch.vertices.size() / 3);
    glBindVertexArray(0);
}

void GlRenderer::QueueBackground(const Color& bg) {
    // A soft sky: lighter towards the top, a touch deeper and warmer towards the bottom.
    // It goes in front of the underlay, so both are one draw.
    const float w = float(frameWidth_), h = float(frameHeight_);
    const Color top = Mix(bg, Color::White(), 0.32f);
    const Color middle = bg;
    const Color bottom = Mix(bg, Color{0.62f, 0.52f, 0.78f, 1}, 0.35f);
    std::vector<Vertex2D> sky;
    // All corners share one uv, so the picture adds no variation and only the vertex colours blend
    // from c0 at y0 to c1 at y1.
    const auto band = [&](float y0, float y1, const Color& c0, const Color& c1) {
        const Vertex2D a{{0, y0, 0}, {0.5f, 0.5f}, c0, 0}, b{{w, y0, 0}, {0.5f, 0.5f}, c0, 0};
        const Vertex2D c{{w, y1, 0}, {0.5f, 0.5f}, c1, 0}, d{{0, y1, 0}, {0.5f, 0.5f}, c1, 0};
        sky.insert(sky.end(), {a, b, c, a, c, d});
    };
    // Y grows upwards, so the first band is the lower 45% of the frame. Both bands use `middle` at
    // the shared edge, which hides the seam.
    band(0, h * 0.45f, bottom, middle);
    band(h * 0.45f, h, middle, top);
    // Mapped while still in its own vector: MapToRegion runs to the end, so mapping inside the
    // underlay would also remap the vertices queued there.
    MapToRegion(sky, 0, sprites_.White());
    underlay_.vertices.insert(underlay_.vertices.begin(), sky.begin(), sky.end());
}

const GlSpriteAtlas::Picture* GlRenderer::FindSprite(std::string_view name, float scale) {
    // No name is a plain quad on purpose (an image without a picture), nothing to warn of.
    if (name.empty()) return nullptr;
    if (!sprites_.Known(name)) {
        // The prefix keeps a sprite called "text" from sharing a key with DrawText's own warning
        // in the same set.
        if (warned_.insert("sprite:" + std::string(name)).second) {
            log_.Warning("sprites: unknown sprite \"" + std::string(name) + "\"; drawn as a plain quad");
        }
        return nullptr;
    }
    return sprites_.Get(name, scale);
}

const GlSpriteAtlas::Picture* GlRenderer::FindSprite(std::string_view name, const DrawRect& rect,
                                                     const SpriteDef& def) {
    // Scale 0 is enough here, since the other overload returns null for both cases and warns about
    // the unknown name.
    if (name.empty() || !sprites_.Known(name)) return FindSprite(name, 0.0f);
    const GlSpriteAtlas::Picture* p = sprites_.Find(name);
    // Guards the divisions below; the caller then falls back to the white region.
    if (!p || p->size.x <= 0 || p->size.y <= 0) return nullptr;
    // Sliced, the corners are drawn at borderScale and the middle stretches; else the
    // picture covers the rect (or the part of it that keeps its aspect).
    float scale = def.borderScale;
    if (def.fill != FillMethod::None || !def.sliced || !p->info->HasBorder()) {
        const DrawRect r = def.preserveAspect ? SpriteGeometry::PreserveAspect(rect, p->size) : rect;
        // The larger ratio wins so that neither axis is stored too small: a 100x50 picture over
        // 200x200 gives max(2, 4) = 4.
        scale = std::max(r.size.x / p->size.x, r.size.y / p->size.y);
    }
    return sprites_.Get(name, scale);
}

void GlRenderer::DrawQuad(const QuadDef& q) {
    Batch& b = LayerBatch(q.layer);
    const GlSpriteAtlas::Picture* s = nullptr;
    if (!q.sprite.empty()) {
        const GlSpriteAtlas::Picture* p = sprites_.Known(q.sprite) ? sprites_.Find(q.sprite) : nullptr;
        // An unknown sprite still goes through FindSprite, with scale 0, to get its one warning. A
        // 32x32 picture on a 64x48 quad asks for max(2, 1.5) = 2.
        s = FindSprite(q.sprite, p ? std::max(q.size.x / p->size.x, q.size.y / p->size.y) : 0.0f);
    }
    const size_t first = b.vertices.size();
    SpriteGeometry::Quad(b.vertices, DrawRect::FromCenter(q.center, q.size), {0, 0, 1, 1}, q.color);
    SpriteGeometry::Rotate(b.vertices, first, q.center, q.rotation);
    // Additive is a vertex flag rather than GL state, so such quads keep their place in the
    // layer's order without splitting the draw.
    if (q.blend == BlendMode::Additive) {
        for (size_t i = first; i < b.vertices.size(); ++i) b.vertices[i].additive = 1;
    }
    MapToRegion(b.vertices, first, s ? s->region : sprites_.White());
}

void GlRenderer::DrawSprite(std::string_view name, const DrawRect& rect, const SpriteDef& def) {
    Batch& b = LayerBatch(def.layer);
    const GlSpriteAtlas::Picture* s = FindSprite(name, rect, def);
    // Without a picture the rect stands in for its size and the borders are zero, so the geometry
    // has no corners to slice.
    const Vec2 picture = s ? s->size : rect.size;
    const std::array<float, 4> border = s ? s->info->border : std::array<float, 4>{0, 0, 0, 0};
    const size_t first = b.vertices.size();
    SpriteGeometry::Sprite(b.vertices, rect, def, picture, border);
    MapToRegion(b.vertices, first, s ? s->region : sprites_.White());
}

Vec2 GlRenderer::SpriteSize(std::string_view name) { return name.empty() ? Vec2{0, 0} : sprites_.Size(name); }

Vec2 GlRenderer::MeasureText(std::string_view utf8, const TextStyle& style) {
    if (!text_.Available()) return {0, 0};
    // From half a pixel up, the size rounds as in DrawText, so the measured block matches the
    // drawn one.
    const TextLayoutDef def{int(std::lround(style.size)), style.bold, style.maxWidth, style.lineSpacing, style.align};
    return text_.Layout(utf8, def).size;
}

void GlRenderer::DrawText(std::string_view utf8, const DrawRect& box, const TextStyle& style) {
    if (utf8.empty()) return;
    if (!text_.Available()) {
        if (warned_.insert("text").second) log_.Warning("renderer: text skipped, no fonts");
        return;
    }
    // The caches take whole pixel sizes: 23.6 becomes 24, and anything that rounds below 1 is held
    // at 1.
    const int size = std::max(1, int(std::lround(style.size)));
    const TextLayoutDef def{size, style.bold, style.maxWidth, style.lineSpacing, style.align};
    const TextBlock& block = text_.Layout(utf8, def);
    // Top-left corner of the block, in the bottom-left-origin pixels of the target.
    float left = box.min.x;
    // A block 81 wide in a box centred at x 200 starts at 159.5, which the rounding below moves to
    // 160.
    if (style.align == TextAlign::Center) left = box.Center().x - block.size.x * 0.5f;
    if (style.align == TextAlign::Right) left = box.Max().x - block.size.x;
    float top = box.Max().y;
    if (style.valign == TextVAlign::Middle) top = box.Center().y + block.size.y * 0.5f;
    if (style.valign == TextVAlign::Bottom) top = box.min.y + block.size.y;
    // Whole pixels keep the block's corner on the target's grid, where a fractional start would
    // soften the letters through filtering.
    left = std::round(left);
    top = std::round(top);

    Batch& b = LayerBatch(style.layer);
    const size_t firstVertex = b.vertices.size();
    const int outline = int(std::lround(style.outlineWidth));
    // Draws every run of one pass: shadow, then outline, then the letters themselves.
    const auto pass = [&](Vec2 offset, int ring, const Color& color, bool withEmoji) {
        for (const PlacedRun& run : block.runs) {
            if (run.emoji && !withEmoji) continue;
            // The ring is part of the request, so an outlined run is a different piece from the
            // plain one. Emoji always ask for ring 0.
            const GlTextCache::Piece* piece = text_.Run(run.text, run.emoji, size, style.bold, run.emoji ? 0 : ring);
            if (!piece) continue;
            const float width = piece->region.width, height = piece->region.height;
            const float x = left + run.origin.x + offset.x;
            // Run origins count downwards from the block's top while the target's y grows upwards,
            // hence the subtraction.
            const float y = top - run.origin.y + offset.y;
            DrawRect r;
            Color c = color;
            if (run.emoji) {
                // Emoji keep their own colours; only the alpha of the style applies.
                const float scale = width > 0 ? run.width / width : 0;
                // Emoji pieces are scaled to the width the layout gave them: a 128x128 piece in a
                // run 24 wide is drawn 24x24, hanging down from y.
                r = {{x, y - height * scale}, {run.width, height * scale}};
                c = Color::White().WithAlpha(color.a);
            } else {
                // A ringed piece is larger by `ring` on each side, so it starts that much further
                // left and higher. With ring 2 at x 100, y 50, a 24x34 piece spans x 98 to 122 and
                // y 18 to 52, keeping the outline centred on its letters.
                r = {{x - float(ring), y + float(ring) - height}, {width, height}};
            }
            const size_t first = b.vertices.size();
            SpriteGeometry::Quad(b.vertices, r, {0, 0, 1, 1}, c);
            // The atlas follows from where the piece was stored, not from whether the run is
            // emoji.
            MapToRegion(b.vertices, first, piece->region, !piece->inPictures);
        }
    };
    if (style.shadowOffset != Vec2{0, 0} && style.shadowColor.a > 0) {
        if (outline > 0) pass(style.shadowOffset, outline, style.shadowColor, false);
        pass(style.shadowOffset, 0, style.shadowColor, false);
    }
    // Vertex order is paint order within the single draw, so the outline must be queued after the
    // shadow and before the letters.
    if (outline > 0 && style.outlineColor.a > 0) pass({0, 0}, outline, style.outlineColor, false);
    pass({0, 0}, 0, style.color, true);
    // Turned once after all passes, about the box centre, so shadow, outline and letters move as
    // one and the shadow offset turns with them.
    SpriteGeometry::Rotate(b.vertices, firstVertex, box.Center(), style.rotation);
}

void GlRenderer::DrawBillboards(std::span<const Billboard> billboards, const BillboardDef& def) {
    if (billboards.empty()) return;
    // The items are copied because they are drawn later, in DrawBillboardBatches, which also sorts
    // them in place. Sorting stays within one call's items; separate calls are drawn in the order
    // they were queued.
    billboards_.push_back({def, std::vector<Billboard>(billboards.begin(), billboards.end())});
}

}  // namespace pl
