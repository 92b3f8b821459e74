/*
 * Checks which font files the SDL text rasterizer settles on and what it draws and measures. The
 * first test fills a temporary asset folder with fonts that differ only in name, creates a
 * rasterizer over it and compares the bold and regular paths it reports. The second creates one
 * with a default definition and inspects metrics, run widths and the pixels of text, outlined text
 * and an emoji. The first needs the DejaVu fonts under kSystem; the second stops early when no
 * emoji font was found.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Bitmap.h"
#include "platform/Log.h"
#include "platform/sdl/SdlTextRasterizer.h"

using namespace pl;
namespace fs = std::filesystem;

namespace {

const std::string kSystem = "/usr/share/fonts/truetype/dejavu/";

}  // namespace

TEST(SdlTextRasterizer, FindsTheBundledFontBeforeTheSystemOne) {
    const struct {
        std::vector<std::string> files;  // copied into <assets>/fonts/
        std::string bold, regular;       // expected, "" for the system font
    } cases[] = {
        {{}, "", ""},
        {{"DejaVuSans-Bold.ttf"}, "DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf"},
        {{"Rounded.ttf"}, "Rounded.ttf", "Rounded.ttf"},
        {{"Rounded-Bold.ttf", "Rounded.ttf"}, "Rounded-Bold.ttf", "Rounded.ttf"},
        {{"NotoColorEmoji.ttf"}, "", ""},
    };
    Log log;
    for (const auto& tc : cases) {
        const fs::path root = fs::path(::testing::TempDir()) / "pl_fonts";
        // A failed ASSERT returns before the clean-up at the end of the loop, so leftovers are
        // cleared here too; copy_file would throw on a file that already exists.
        fs::remove_all(root);
        fs::create_directories(root / "fonts");
        // The copies all hold the same monospaced font, so only the file name can decide the
        // choice, even for the one named as an emoji font.
        for (const std::string& f : tc.files) fs::copy_file(kSystem + "DejaVuSansMono.ttf", root / "fonts" / f);
        auto r = SdlTextRasterizer::Create({.assetRoot = root.string()}, log);
        ASSERT_NE(r, nullptr);
        const auto expect = [&](const std::string& name, const std::string& system) {
            return name.empty() ? kSystem + system : (root / "fonts" / name).string();
        };
        EXPECT_EQ(r->BoldPath(), expect(tc.bold, "DejaVuSans-Bold.ttf")) << tc.files.size();
        EXPECT_EQ(r->RegularPath(), expect(tc.regular, "DejaVuSans.ttf")) << tc.files.size();
        fs::remove_all(root);
    }
}

TEST(SdlTextRasterizer, RasterisesWhiteTextAndColouredEmoji) {
    Log log;
    auto r = SdlTextRasterizer::Create({}, log);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->HasEmoji());
    const FontMetrics m = r->Metrics(40, true);
    EXPECT_GT(m.ascent, 25);
    EXPECT_GT(m.descent, 5);
    EXPECT_GE(m.lineHeight, m.ascent + m.descent - 1);

    Bitmap text;
    ASSERT_TRUE(r->Rasterize("Hi", false, 40, true, 0, text));
    EXPECT_EQ(text.Width(), int(r->RunWidth("Hi", false, 40, true)));
    int ink = 0, coloured = 0;
    for (int y = 0; y < text.Height(); ++y) {
        for (int x = 0; x < text.Width(); ++x) {
            const uint8_t* p = text.At(x, y);
            // p[3] is alpha. Ink counts pixels more than half opaque, while coloured counts even
            // the faintest edge pixel that isn't pure white, so smoothing may show in alpha alone.
            ink += p[3] > 128;
            coloured += p[3] > 0 && (p[0] != 255 || p[1] != 255 || p[2] != 255);
        }
    }
    EXPECT_GT(ink, 100);
    EXPECT_EQ(coloured, 0) << "text comes out white, tinted when drawn";

    // An outline ring widens the run by its width on each side.
    Bitmap ring;
    ASSERT_TRUE(r->Rasterize("Hi", false, 40, true, 3, ring));
    EXPECT_EQ(ring.Width(), text.Width() + 6);

    // Emoji come at the strike's size, in colour; their drawn width follows the text size.
    Bitmap star;
    ASSERT_TRUE(r->Rasterize("\u2B50", true, 40, true, 0, star));
    EXPECT_GT(star.Height(), 100);
    int yellow = 0;
    for (int y = 0; y < star.Height(); ++y) {
        for (int x = 0; x < star.Width(); ++x) {
            const uint8_t* p = star.At(x, y);
            yellow += p[3] > 200 && p[0] > 200 && p[1] > 150 && p[2] < 100;
        }
    }
    EXPECT_GT(yellow, 1000);
    const float w20 = r->RunWidth("\u2B50", true, 20, true), w40 = r->RunWidth("\u2B50", true, 40, true);
    EXPECT_GT(w20, 15);
    // Doubling the size may miss twice the width by a fifth of w20: with w20 at 24, w40 may differ
    // from 48 by 4.8.
    EXPECT_NEAR(w40, 2 * w20, w20 * 0.2f);
    EXPECT_LT(w40, float(star.Width()));

    Bitmap none;
    EXPECT_FALSE(r->Rasterize("", false, 40, true, 0, none));
}
