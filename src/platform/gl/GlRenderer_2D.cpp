// GlRenderer: the 2D batch. Everything queued on a layer becomes one vertex stream;
// consecutive pieces with the same texture share a draw call.
#include <epoxy/gl.h>

#include <cmath>

#include "platform/Log.h"
#include "platform/TextRasterizer.h"
#include "platform/gl/GlRenderer.h"

namespace pl {

namespace {

Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }

}  // namespace

void GlRenderer::Close(Batch& batch, unsigned texture, size_t first) {
    const size_t count = batch.vertices.size() - first;
    if (count == 0) return;
    if (!batch.cmds.empty()) {
        Cmd& last = batch.cmds.back();
        if (last.texture == texture && last.first + last.count == first) {
            last.count += count;
            return;
        }
    }
    batch.cmds.push_back({texture, first, count});
}

void GlRenderer::DrawBatch(const Batch& batch, const Mat4& matrix, int& counter) {
    if (batch.vertices.empty()) return;
    sprite_.Use();
    glUniformMatrix4fv(sprite_.Uniform("uMatrix"), 1, GL_FALSE, &matrix[0][0]);
    glUniform1i(sprite_.Uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.vertices.size() * sizeof(Vertex2D)), batch.vertices.data(),
                 GL_STREAM_DRAW);
    for (const Cmd& c : batch.cmds) {
        glBindTexture(GL_TEXTURE_2D, c.texture);
        glDrawArrays(GL_TRIANGLES, GLint(c.first), GLsizei(c.count));
        ++counter;
        stats_.triangles += int64_t(c.count / 3);
    }
    glBindVertexArray(0);
}

void GlRenderer::QueueBackground(const Color& bg) {
    // A soft sky: lighter towards the top, a touch deeper and warmer towards the bottom.
    const float w = float(target_.Width()), h = float(target_.Height());
    const Color top = Mix(bg, Color::White(), 0.32f);
    const Color middle = bg;
    const Color bottom = Mix(bg, Color{0.62f, 0.52f, 0.78f, 1}, 0.35f);
    const auto band = [&](float y0, float y1, const Color& c0, const Color& c1) {
        const Vertex2D a{{0, y0, 0}, {0.5f, 0.5f}, c0, 0}, b{{w, y0, 0}, {0.5f, 0.5f}, c0, 0};
        const Vertex2D c{{w, y1, 0}, {0.5f, 0.5f}, c1, 0}, d{{0, y1, 0}, {0.5f, 0.5f}, c1, 0};
        background_.vertices.insert(background_.vertices.end(), {a, b, c, a, c, d});
    };
    band(0, h * 0.45f, bottom, middle);
    band(h * 0.45f, h, middle, top);
    Close(background_, textures_.White().id, 0);
}

GlRenderer::Sprite GlRenderer::FindSprite(std::string_view name) {
    // No name is a plain quad on purpose (an image without a picture), nothing to warn of.
    if (name.empty()) return {};
    const SpriteInfo* info = sprites_.Find(name);
    if (!info) {
        if (warned_.insert("sprite:" + std::string(name)).second) {
            log_.Warning("sprites: unknown sprite \"" + std::string(name) + "\"; drawn as a plain quad");
        }
        return {};
    }
    return {textures_.Get(info->path), info};
}

void GlRenderer::DrawQuad(const QuadDef& q) {
    Batch& b = LayerBatch(q.layer);
    unsigned tex = textures_.White().id;
    if (!q.sprite.empty()) {
        if (const Sprite s = FindSprite(q.sprite); s.texture) tex = s.texture->id;
    }
    const size_t first = b.vertices.size();
    SpriteGeometry::Quad(b.vertices, DrawRect::FromCenter(q.center, q.size), {0, 0, 1, 1}, q.color);
    SpriteGeometry::Rotate(b.vertices, first, q.center, q.rotation);
    if (q.blend == BlendMode::Additive) {
        for (size_t i = first; i < b.vertices.size(); ++i) b.vertices[i].additive = 1;
    }
    Close(b, tex, first);
}

void GlRenderer::DrawSprite(std::string_view name, const DrawRect& rect, const SpriteDef& def) {
    Batch& b = LayerBatch(def.layer);
    const Sprite s = FindSprite(name);
    const unsigned tex = s.texture ? s.texture->id : textures_.White().id;
    const Vec2 picture = s.texture ? Vec2{float(s.texture->width), float(s.texture->height)} : rect.size;
    const std::array<float, 4> border = s.info && s.texture ? s.info->border : std::array<float, 4>{0, 0, 0, 0};
    const size_t first = b.vertices.size();
    SpriteGeometry::Sprite(b.vertices, rect, def, picture, border);
    Close(b, tex, first);
}

Vec2 GlRenderer::SpriteSize(std::string_view name) {
    const Sprite s = FindSprite(name);
    return s.texture ? Vec2{float(s.texture->width), float(s.texture->height)} : Vec2{0, 0};
}

Vec2 GlRenderer::MeasureText(std::string_view utf8, const TextStyle& style) {
    if (!text_.Available()) return {0, 0};
    const TextLayoutDef def{int(std::lround(style.size)), style.bold, style.maxWidth, style.lineSpacing, style.align};
    return text_.Layout(utf8, def).size;
}

void GlRenderer::DrawText(std::string_view utf8, const DrawRect& box, const TextStyle& style) {
    if (utf8.empty()) return;
    if (!text_.Available()) {
        if (warned_.insert("text").second) log_.Warning("renderer: text skipped, no fonts");
        return;
    }
    const int size = std::max(1, int(std::lround(style.size)));
    const TextLayoutDef def{size, style.bold, style.maxWidth, style.lineSpacing, style.align};
    const TextBlock& block = text_.Layout(utf8, def);
    // Top-left corner of the block, in the bottom-left-origin pixels of the target.
    float left = box.min.x;
    if (style.align == TextAlign::Center) left = box.Center().x - block.size.x * 0.5f;
    if (style.align == TextAlign::Right) left = box.Max().x - block.size.x;
    float top = box.Max().y;
    if (style.valign == TextVAlign::Middle) top = box.Center().y + block.size.y * 0.5f;
    if (style.valign == TextVAlign::Bottom) top = box.min.y + block.size.y;
    left = std::round(left);
    top = std::round(top);

    Batch& b = LayerBatch(style.layer);
    const size_t firstVertex = b.vertices.size();
    const int outline = int(std::lround(style.outlineWidth));
    // Draws every run of one pass: shadow, then outline, then the letters themselves.
    const auto pass = [&](Vec2 offset, int ring, const Color& color, bool withEmoji) {
        for (const PlacedRun& run : block.runs) {
            if (run.emoji && !withEmoji) continue;
            const GlTexture* t = text_.Run(run.text, run.emoji, size, style.bold, run.emoji ? 0 : ring);
            if (!t) continue;
            const float x = left + run.origin.x + offset.x;
            const float y = top - run.origin.y + offset.y;
            DrawRect r;
            Color c = color;
            if (run.emoji) {
                // Emoji keep their own colours; only the alpha of the style applies.
                const float scale = t->width > 0 ? run.width / float(t->width) : 0;
                r = {{x, y - float(t->height) * scale}, {run.width, float(t->height) * scale}};
                c = Color::White().WithAlpha(color.a);
            } else {
                r = {{x - float(ring), y + float(ring) - float(t->height)}, {float(t->width), float(t->height)}};
            }
            const size_t first = b.vertices.size();
            SpriteGeometry::Quad(b.vertices, r, {0, 0, 1, 1}, c);
            Close(b, t->id, first);
        }
    };
    if (style.shadowOffset != Vec2{0, 0} && style.shadowColor.a > 0) {
        if (outline > 0) pass(style.shadowOffset, outline, style.shadowColor, false);
        pass(style.shadowOffset, 0, style.shadowColor, false);
    }
    if (outline > 0 && style.outlineColor.a > 0) pass({0, 0}, outline, style.outlineColor, false);
    pass({0, 0}, 0, style.color, true);
    SpriteGeometry::Rotate(b.vertices, firstVertex, box.Center(), style.rotation);
}

void GlRenderer::DrawBillboards(std::span<const Billboard> billboards, const BillboardDef& def) {
    if (billboards.empty()) return;
    billboards_.push_back({def, std::vector<Billboard>(billboards.begin(), billboards.end())});
}

}  // namespace pl
