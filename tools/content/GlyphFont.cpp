/*
 * Rasterises glyphs and lines of text through SDL_ttf and hands them on as Image pictures. Open
 * must succeed first; until then glyph queries answer false and drawing gives an empty picture.
 * Both drawing methods pass their surface to FromSurface, which takes ownership of it and frees
 * it.
 */
#include "content/GlyphFont.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace pl::content {

// The font has to be closed before TTF_Quit, which may shut the library down.
struct GlyphFont::Handle {
    TTF_Font* font = nullptr;
    bool initialised = false;
    ~Handle() {
        if (font) TTF_CloseFont(font);
        if (initialised) TTF_Quit();  // SDL_ttf counts its initialisations
    }
};

GlyphFont::GlyphFont() : handle_(std::make_unique<Handle>()) {}
// Defined here because unique_ptr needs the complete Handle to delete it.
GlyphFont::~GlyphFont() = default;

bool GlyphFont::Open(const std::string& path, int pointSize, std::string* error) {
    if (!handle_->initialised) {
        if (TTF_Init() != 0) {
            if (error) *error = std::string("SDL_ttf: ") + TTF_GetError();
            return false;
        }
        handle_->initialised = true;
    }
    // Reopening replaces the previous font. If the new one fails, none is left open.
    if (handle_->font) TTF_CloseFont(handle_->font);
    handle_->font = TTF_OpenFont(path.c_str(), pointSize);
    if (!handle_->font) {
        if (error) *error = "cannot open font " + path + ": " + TTF_GetError();
        return false;
    }
    return true;
}

bool GlyphFont::HasGlyph(char32_t codepoint) const {
    return handle_->font && TTF_GlyphIsProvided32(handle_->font, Uint32(codepoint)) != 0;
}

namespace {

Image FromSurface(SDL_Surface* rendered) {
    if (!rendered) return {};
    // A fixed 32-bit format makes the shifts below valid whatever format the text was drawn in.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!s) return {};
    Image out(s->w, s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, since they may be padded beyond w * 4 bytes.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = row[x];
            out.SetRgba(x, y, Rgba{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return out;
}

}  // namespace

Image GlyphFont::Render(char32_t codepoint) const {
    if (!HasGlyph(codepoint)) return {};
    return FromSurface(TTF_RenderGlyph32_Blended(handle_->font, Uint32(codepoint), SDL_Color{255, 255, 255, 255}));
}

Image GlyphFont::RenderText(const std::string& utf8) const {
    if (!handle_->font || utf8.empty()) return {};
    return FromSurface(TTF_RenderUTF8_Blended(handle_->font, utf8.c_str(), SDL_Color{255, 255, 255, 255}));
}

}  // namespace pl::content
