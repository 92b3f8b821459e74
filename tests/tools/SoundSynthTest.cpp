// The generated sound effects: every name the game plays exists as a clean clip, and the
// generator that wrote them is deterministic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "platform/WavFile.h"
#include "support/WavFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

namespace fs = std::filesystem;

// The names the game code passes to AudioSystem::playEffect.
const char* const kSoundNames[] = {
    "Button2",          "ui_decline",     "Magic Swish",     "Appear_01",     "ClockEnd",
    "Clock",            "activate_bonus", "areablaster_bonus", "blaster",     "Correct",
    "Counter_one_shot", "Win Orchestral", "Lose Orchestral", "GameOver",      "Update Cut",
    "Coin Fountain",    "Sound -008",     "Sound -009",      "Decide",        "Achievement 2",
};

const fs::path kSounds = fs::path(PL_ASSET_DIR) / "sounds";

// Looks at the top level only and returns names without the extension, ready to compare with
// `kSoundNames`. Files of other types are ignored.
std::set<std::string> WavNamesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() == ".wav") names.insert(entry.path().stem().string());
    }
    return names;
}

#ifdef PL_SOUND_SYNTH
// Returns the raw status from `system`, not a decoded exit code, so callers should only compare it
// with 0.
int RunSynth(const std::string& args) {
    const std::string command = "\"" + std::string(PL_SOUND_SYNTH) + "\" " + args + " > /dev/null 2>&1";
    return std::system(command.c_str());
}
#endif

}  // namespace

TEST(SoundAssets, EveryEffectIsACleanShortClip) {
    // An ASSERT that fails ends the whole test, so clips after a missing or empty one are not
    // examined in that run. The trace adds the clip's name to each failure.
    for (const char* name : kSoundNames) {
        SCOPED_TRACE(name);
        WavFile wav;
        std::string error;
        ASSERT_TRUE(WavFile::Load((kSounds / (std::string(name) + ".wav")).string(), wav, error)) << error;
        EXPECT_EQ(wav.sampleRate, 44100);
        EXPECT_EQ(wav.bitsPerSample, 16);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_GE(wav.Seconds(), 0.05);
        EXPECT_LE(wav.Seconds(), 4.0);
        // Must stop the test here: the mean below divides by the sample count, and `front()` and
        // `back()` need at least one sample.
        ASSERT_FALSE(wav.samples.empty());

        int peak = 0;
        double sum = 0;
        for (int16_t s : wav.samples) {
            // Widened to int because the magnitude of -32768 does not fit in an int16_t.
            peak = std::max(peak, std::abs(int(s)));
            sum += s;
        }
        // Normalised to about -3 dBFS: loud enough to match its neighbours, never clipping.
        const double peakDb = 20 * std::log10(peak / 32768.0);
        // The tolerance accepts peaks from about 21900 to 24570 out of 32768; exactly -3 dB is
        // about 23200.
        EXPECT_NEAR(peakDb, -3.0, 0.5);
        // The mean has to stay within about 33 sample steps of zero, a thousandth of full scale.
        EXPECT_LT(std::abs(sum / double(wav.samples.size())) / 32768.0, 1e-3) << "DC offset";
        // Starting or stopping away from zero is an audible click.
        EXPECT_LT(std::abs(wav.samples.front()), 328);
        // 328 is about one percent of full scale.
        EXPECT_LT(std::abs(wav.samples.back()), 328);
    }
}

TEST(SoundAssets, TheEffectsAreExactlyTheGamesAndAllDifferent) {
    const std::set<std::string> expected(std::begin(kSoundNames), std::end(kSoundNames));
    // Set equality works both ways: a missing effect fails, and so does a leftover .wav that is
    // not in the list.
    EXPECT_EQ(WavNamesIn(kSounds), expected);
    std::set<Bytes> contents;
    for (const char* name : kSoundNames) contents.insert(ReadBytes(kSounds / (std::string(name) + ".wav")));
    // Equal files collapse into one set entry, so two identical clips among the 20 names would
    // leave 19.
    EXPECT_EQ(contents.size(), expected.size()) << "two effects came out identical";
}

TEST(SoundSynth, WritesIdenticalBytesOnEveryRun) {
#ifndef PL_SOUND_SYNTH
    // A build without the generator's path fails instead of skipping, so the determinism check
    // cannot drop out unnoticed.
    FAIL() << "PL_SOUND_SYNTH is not defined: tools/sounds/CMakeLists.txt passes the generator's path to pl_tests";
#else
    TempDir first("_a"), second("_b");
    ASSERT_EQ(RunSynth("\"" + first.Path().string() + "\""), 0);
    ASSERT_EQ(RunSynth("\"" + second.Path().string() + "\""), 0);
    const std::set<std::string> names = WavNamesIn(first.Path());
    // Checked before the loop, which takes its names from the first run and would pass without
    // comparing anything if that run wrote no clips.
    ASSERT_EQ(names.size(), std::size(kSoundNames));
    EXPECT_EQ(WavNamesIn(second.Path()), names);
    for (const std::string& name : names) {
        const Bytes a = ReadBytes(first.Path() / (name + ".wav"));
        EXPECT_EQ(a, ReadBytes(second.Path() / (name + ".wav"))) << name;
        // The build's copy came from the same generator: a difference means stale assets.
        EXPECT_EQ(a, ReadBytes(kSounds / (name + ".wav"))) << name;
    }
    EXPECT_NE(RunSynth(""), 0) << "no output folder is a usage error";
#endif
}
