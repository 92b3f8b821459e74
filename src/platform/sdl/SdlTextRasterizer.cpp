/*
 * Finds the UI and emoji fonts once at creation, then measures text runs and renders them to RGBA
 * bitmaps through SDL2_ttf. Text calls go through a cache that opens a font the first time a given
 * size, weight and outline is needed and keeps it until destruction. Emoji bypass that cache: one
 * font at a fixed size serves them all, so their widths are scaled to the text while their bitmaps
 * come out at the strike's own size.
 */
#include "platform/sdl/SdlTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Log.h"

namespace pl {

namespace {

constexpr int kEmojiStrike = 109;  // Noto Color Emoji's one bitmap size

bool Exists(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string FirstExisting(const std::vector<std::string>& paths) {
    for (const auto& p : paths) {
        if (Exists(p)) return p;
    }
    return {};
}

// Copies an SDL surface into an RGBA image, whatever its pixel format.
bool SurfaceToImage(SDL_Surface* surface, Bitmap& out) {
    // ABGR8888 names the packed 32-bit value; on a little-endian machine its bytes lie in memory
    // as R, G, B, A.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) return false;
    out.Resize(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time because the surface's pitch may be larger than width * 4.
        std::memcpy(out.At(0, y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// Any other font in the asset root's fonts/ folder, preferring a bold face when asked:
// the bundled font need not carry one of the names looked for first.
std::string AnyFont(const std::string& folder, bool bold) {
    std::error_code ec;
    std::string first, match;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return {};
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".ttf" || ext == ".otf") names.push_back(entry.path().string());
    }
    // Directory order is unspecified, so sorting makes the same folder give the same font on each
    // run.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        if (n.find("Emoji") != std::string::npos) continue;
        if (first.empty()) first = n;
        if (match.empty() && (n.find("Bold") != std::string::npos) == bold) match = n;
    }
    // Without a face of the wanted weight the first non-emoji font is used, so a folder holding
    // only a regular face also answers the bold request, ahead of the system's bold font.
    return match.empty() ? first : match;
}

}  // namespace

std::unique_ptr<SdlTextRasterizer> SdlTextRasterizer::Create(const SdlTextRasterizerDef& def, Log& log) {
    if (TTF_Init() != 0) {
        log.Error(std::string("text: SDL2_ttf cannot start: ") + TTF_GetError());
        return nullptr;
    }
    // Created only after TTF_Init succeeds: the destructor calls TTF_Quit, so the early return
    // below balances the start-up too.
    std::unique_ptr<SdlTextRasterizer> r(new SdlTextRasterizer(log));
    const std::string fonts = def.assetRoot.empty() ? "" : def.assetRoot + "/fonts/";
    const std::string system = "/usr/share/fonts/truetype/dejavu/";
    r->boldPath_ = Exists(def.boldFont) ? def.boldFont
                                        : FirstExisting({fonts + "DejaVuSans-Bold.ttf", AnyFont(fonts, true),
                                                         system + "DejaVuSans-Bold.ttf"});
    r->regularPath_ = Exists(def.regularFont)
                          ? def.regularFont
                          : FirstExisting({fonts + "DejaVuSans.ttf", AnyFont(fonts, false), system + "DejaVuSans.ttf"});
    // One face serves for both weights when only one is present.
    if (r->regularPath_.empty()) r->regularPath_ = r->boldPath_;
    if (r->boldPath_.empty()) r->boldPath_ = r->regularPath_;
    // After the two swaps above, an empty regular path means both are empty.
    if (r->regularPath_.empty()) {
        log.Error("text: no UI font in " + fonts + " nor " + system);
        return nullptr;
    }
    const std::string emojiPath =
        Exists(def.emojiFont) ? def.emojiFont
                              : FirstExisting({fonts + "NotoColorEmoji.ttf",
                                               "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"});
    if (!emojiPath.empty()) r->emoji_ = TTF_OpenFont(emojiPath.c_str(), kEmojiStrike);
    if (!r->emoji_) log.Warning("text: no colour emoji font; emoji are left out");
    return r;
}

// Fonts must be closed before TTF_Quit shuts the library down.
SdlTextRasterizer::~SdlTextRasterizer() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (emoji_) TTF_CloseFont(emoji_);
    TTF_Quit();
}

TTF_Font* SdlTextRasterizer::Font(int size, bool bold, int outline) {
    // Clamping before the key is built lets out-of-range sizes share an entry: 2 and 4 both use
    // the font of size 4.
    size = std::clamp(size, 4, 512);
    const auto key = std::make_tuple(size, bold, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), size);
    if (!f) {
        log_.Error(std::string("text: cannot open font: ") + TTF_GetError());
    } else {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    // A failed open is stored as null too, so it is logged once per key and not tried again.
    fonts_[key] = f;
    return f;
}

FontMetrics SdlTextRasterizer::Metrics(int size, bool bold) {
    TTF_Font* f = Font(size, bold, 0);
    // Without a font, layout still gets plausible numbers: size 20 gives ascent 16, descent 4 and
    // line height 24.
    if (!f) return {float(size) * 0.8f, float(size) * 0.2f, float(size) * 1.2f};
    // SDL2_ttf reports the descent as a negative number; it is returned here as a positive
    // distance.
    return {float(TTF_FontAscent(f)), float(-TTF_FontDescent(f)), float(TTF_FontLineSkip(f))};
}

float SdlTextRasterizer::EmojiScale(int size, bool bold) {
    // The strike's line box is fitted into the text's line box: emoji stand as tall as
    // the text's ascenders and descenders together.
    TTF_Font* f = Font(size, bold, 0);
    if (!emoji_ || !f) return 0;
    // For example, a text height of 30 against a strike height of 120 gives 0.25.
    return float(TTF_FontHeight(f)) / float(std::max(1, TTF_FontHeight(emoji_)));
}

float SdlTextRasterizer::RunWidth(std::string_view utf8, bool emoji, int size, bool bold) {
    // A string_view need not end in a null, which the SDL2_ttf calls require.
    const std::string text(utf8);
    int w = 0, h = 0;
    if (emoji) {
        if (!emoji_ || TTF_SizeUTF8(emoji_, text.c_str(), &w, &h) != 0) return 0;
        return float(w) * EmojiScale(size, bold);
    }
    // Widths are measured without an outline, so an outlined bitmap can be wider than this.
    TTF_Font* f = Font(size, bold, 0);
    if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return float(w);
}

bool SdlTextRasterizer::Rasterize(std::string_view utf8, bool emoji, int size, bool bold, int outline, Bitmap& out) {
    if (utf8.empty()) return false;
    const std::string text(utf8);
    // For emoji the size, weight and outline are ignored; a negative outline for text counts as
    // none.
    TTF_Font* f = emoji ? emoji_ : Font(size, bold, std::max(0, outline));
    if (!f) {
        if (emoji && !warnedNoEmoji_) {
            warnedNoEmoji_ = true;
            log_.Warning("text: emoji skipped, no emoji font");
        }
        return false;
    }
    // Text comes out white with its coverage in the alpha channel.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) {
        log_.Warning(std::string("text: cannot render a run: ") + TTF_GetError());
        return false;
    }
    const bool ok = SurfaceToImage(s, out);
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace pl
