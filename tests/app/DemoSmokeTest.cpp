// The real program, end to end: `pebble-loft --demo` on SDL's offscreen video driver (an
// OpenGL context without any display), driven by a script that lets the pile settle and
// takes a screenshot. No GL context is a failure here, not a skip: the picture is the point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "platform/Bitmap.h"
#include "platform/ScratchDir.h"

using pl::Bitmap;
using pl::Color;
using pl::test::ScratchDir;

namespace {

struct GameRun {
    int status = -1;
    std::string out;
    std::string errors;  // what the game (or a sanitizer) wrote to stderr
};

GameRun RunGame(const std::string& arguments, const std::string& errorFile) {
    const std::string command =
        std::string("SDL_VIDEODRIVER=offscreen ") + PL_GAME_EXE + " " + arguments + " 2>" + errorFile;
    GameRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.out.append(buffer, n);
    r.status = pclose(pipe);
    r.errors = ScratchDir::Read(errorFile);
    return r;
}

float Luma(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
float Chroma(const Color& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

// Which sixth of the colour wheel a colour's hue falls in (0: reds, 3: cyans).
int HueBin(const Color& c) {
    const float hi = std::max({c.r, c.g, c.b}), d = Chroma(c);
    if (d <= 0) return 0;
    float h = hi == c.r ? std::fmod((c.g - c.b) / d + 6, 6.0f) : hi == c.g ? (c.b - c.r) / d + 2 : (c.r - c.g) / d + 4;
    return std::clamp(int(h), 0, 5);
}

// Mean and spread of the luminance of the pixels whose distance from `centre` lies in
// [r0, r1) (pixels of the picture as stored: top row first).
struct Ring {
    float mean = 0;
    int count = 0;
};
Ring RingLuma(const Bitmap& img, float cx, float cy, float r0, float r1) {
    Ring ring;
    double sum = 0;
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
            if (d < r0 || d >= r1) continue;
            sum += Luma(img.ColorAt(x, y));
            ++ring.count;
        }
    }
    ring.mean = ring.count ? float(sum / ring.count) : 0;
    return ring;
}

}  // namespace

TEST(DemoSmoke, TheDemoDrawsTheGlassBallFullOfColouredObjects) {
    ScratchDir dir;
    const std::string shot = dir.File("demo.png");
    ScratchDir::Write(dir.File("script.jsonl"), "{\"do\":\"seconds\",\"s\":2.5}\n"
                                                "{\"do\":\"screenshot\",\"file\":\"demo.png\"}\n");
    const GameRun run = RunGame("--demo --size 360x640 --seed 7 --assets " + std::string(PL_ASSET_DIR) + " --profile-dir " +
                                    dir.File("profile") + " --screenshot-dir " + dir.Path() + " --script " +
                                    dir.File("script.jsonl"),
                                dir.File("stderr.txt"));
    // A sanitizer's report at exit (a leak, say) ends the game with exit code 1 after it
    // has answered everything; the report is in its stderr.
    ASSERT_EQ(run.status, 0) << "the game ended with wait status " << run.status << "\n--- stdout\n"
                             << run.out << "--- stderr\n" << run.errors;
    ASSERT_EQ(run.out, "{\"ok\":true,\"frame\":150,\"time\":2.5,\"realTime\":2.5}\n{\"ok\":true}\n");

    Bitmap img;
    std::string error;
    ASSERT_TRUE(img.Load(shot, &error)) << error;
    ASSERT_EQ(img.Width(), 360);
    ASSERT_EQ(img.Height(), 640);

    // Not blank, not one colour: the whole frame varies.
    double sum = 0, sumSq = 0;
    const int n = img.Width() * img.Height();
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            const float l = Luma(img.ColorAt(x, y));
            sum += l;
            sumSq += double(l) * l;
        }
    }
    const double mean = sum / n;
    EXPECT_GT(std::sqrt(sumSq / n - mean * mean), 0.05) << "the frame is (nearly) uniform";
    EXPECT_GT(mean, 0.2) << "the frame is (nearly) black";

    // The demo centres the ball; at this aspect it is 0.92 of the width across.
    const float cx = img.Width() * 0.5f, cy = img.Height() * 0.5f, radius = img.Width() * 0.46f;

    // The pile: many distinct colours of many hues in the middle of the ball (the sky and
    // the glass give only shades of one blue).
    std::set<int> colours;
    int hues[6] = {};
    int inside = 0;
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            if (std::hypot(float(x) - cx, float(y) - cy) > radius * 0.45f) continue;
            const Color c = img.ColorAt(x, y);
            ++inside;
            colours.insert((int(c.r * 15.99f) << 8) | (int(c.g * 15.99f) << 4) | int(c.b * 15.99f));
            if (Chroma(c) > 0.3f) ++hues[HueBin(c)];
        }
    }
    int huesSeen = 0;
    for (int h : hues) huesSeen += float(h) > 0.005f * float(inside) ? 1 : 0;
    EXPECT_GT(colours.size(), 150u) << "too few distinct colours where the objects lie";
    EXPECT_GE(huesSeen, 3) << "the middle of the ball does not hold objects of many colours";

    // The glass: its rim is lighter than the sky just outside it, and its inside (between
    // the pile and the rim) is lighter than the sky too.
    const Ring rim = RingLuma(img, cx, cy, radius * 0.95f, radius * 0.99f);
    const Ring sky = RingLuma(img, cx, cy, radius * 1.04f, radius * 1.08f);
    const Ring shell = RingLuma(img, cx, cy, radius * 0.82f, radius * 0.9f);
    ASSERT_GT(rim.count, 0);
    ASSERT_GT(sky.count, 0);
    EXPECT_GT(rim.mean - sky.mean, 0.04f) << "no glass rim: rim " << rim.mean << ", sky " << sky.mean;
    EXPECT_GT(shell.mean - sky.mean, 0.01f) << "no glass: shell " << shell.mean << ", sky " << sky.mean;
}
