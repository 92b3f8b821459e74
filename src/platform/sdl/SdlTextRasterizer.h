#pragma once
// Text and emoji runs through SDL2_ttf. The UI font is looked for in the asset root's
// fonts/ folder first and then among the system's DejaVu fonts; emoji come from Noto
// Color Emoji, whose only size is a 109 px bitmap strike, so emoji are rasterised at that
// size and scaled to the text by the renderer.
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/TextRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace pl {

class Log;

struct SdlTextRasterizerDef {
    std::string assetRoot;
    // Explicit font files; empty: found as described above.
    std::string regularFont;
    std::string boldFont;
    std::string emojiFont;
};

class SdlTextRasterizer : public TextRasterizer {
public:
    // Null when SDL2_ttf cannot start or no UI font is found (logged).
    static std::unique_ptr<SdlTextRasterizer> Create(const SdlTextRasterizerDef& def, Log& log);
    ~SdlTextRasterizer() override;
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    FontMetrics Metrics(int size, bool bold) override;
    float RunWidth(std::string_view utf8, bool emoji, int size, bool bold) override;
    bool Rasterize(std::string_view utf8, bool emoji, int size, bool bold, int outline, Bitmap& out) override;

    const std::string& RegularPath() const { return regularPath_; }
    const std::string& BoldPath() const { return boldPath_; }
    bool HasEmoji() const { return emoji_ != nullptr; }

private:
    explicit SdlTextRasterizer(Log& log) : log_(log) {}
    TTF_Font* Font(int size, bool bold, int outline);
    // Drawn pixels per pixel of the emoji strike next to text of `size`.
    float EmojiScale(int size, bool bold);

    Log& log_;
    std::string regularPath_;
    std::string boldPath_;
    TTF_Font* emoji_ = nullptr;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
    bool warnedNoEmoji_ = false;
};

}  // namespace pl
