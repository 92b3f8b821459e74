#include "platform/sdl/SdlMixerAudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Log.h"
#include "platform/WavFile.h"
#include "support/WavFixture.h"

using namespace pl;
using namespace pl::test;

// The real mixer on SDL's dummy driver: it mixes on its own thread like a sound card would,
// so loading, converting and channel handling are the real thing, without making a noise.

namespace {
const std::string kSounds = std::string(PL_ASSET_DIR) + "/sounds/";
}

TEST(SdlMixerAudioDevice, DummyDriverPlaysWithRealClipLengths) {
    Log log;
    SdlMixerAudioDevice device(log, {.channels = 8, .driver = "dummy"});
    ASSERT_TRUE(device.IsOpen());
    EXPECT_EQ(device.DriverName(), "dummy");
    EXPECT_EQ(device.Channels(), 8);

    for (const char* name : {"Button2", "Win Orchestral"}) {
        const std::string path = kSounds + name + ".wav";
        ASSERT_TRUE(device.LoadClip(name, path)) << path;
        WavFile wav;
        std::string error;
        ASSERT_TRUE(WavFile::Load(path, wav, error, true)) << error;
        // The chunk is converted to the output format; its length must not change with it.
        EXPECT_NEAR(device.ClipLength(name), wav.Seconds(), 1e-3) << name;
    }
    EXPECT_EQ(device.ClipNames(), (std::vector<std::string>{"Button2", "Win Orchestral"}));

    // More sounds than channels: the oldest are cut, none is refused.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(device.Play(i % 2 ? "Button2" : "Win Orchestral", 0.5f));
    device.PauseAll();
    EXPECT_TRUE(device.IsPaused());
    EXPECT_TRUE(device.Play("Button2"));
    device.ResumeAll();
    EXPECT_FALSE(device.IsPaused());
    EXPECT_FALSE(device.Play("Nope"));
}

TEST(SdlMixerAudioDevice, MixesInTheChannelsAskedForWhateverTheDriverPrefers) {
    // Clips are kept in the mix's format, so a mono mix keeps mono sounds at half the
    // memory: the driver must not talk the device back into stereo, and the clips' lengths
    // (taken from their bytes in the mix's format) must hold.
    for (const int channels : {1, 2}) {
        Log log;
        SdlMixerAudioDevice device(log, {.channels = 4, .outputChannels = channels, .driver = "dummy"});
        ASSERT_TRUE(device.IsOpen()) << channels;
        EXPECT_EQ(device.OutputChannels(), channels);
        const std::string path = kSounds + "Button2.wav";
        ASSERT_TRUE(device.LoadClip("Button2", path));
        WavFile wav;
        std::string error;
        ASSERT_TRUE(WavFile::Load(path, wav, error, true)) << error;
        EXPECT_NEAR(device.ClipLength("Button2"), wav.Seconds(), 1e-3) << channels;
        EXPECT_TRUE(device.Play("Button2"));
    }
}

TEST(SdlMixerAudioDevice, WithoutAnyOutputItRunsSilentWithTheSameTimings) {
    Log log;
    LogCapture capture(log);
    TempDir dir;
    const auto clip = dir.Path() / "clip.wav";
    WriteBytes(clip, SilentWav(22050));
    {
        SdlMixerAudioDevice device(log, {.driver = "no-such-driver"});
        EXPECT_FALSE(device.IsOpen());
        EXPECT_EQ(device.DriverName(), "");
        ASSERT_TRUE(device.LoadClip("Clock", clip.string()));
        EXPECT_FLOAT_EQ(device.ClipLength("Clock"), 0.5f);
        EXPECT_TRUE(device.Play("Clock"));
        EXPECT_FALSE(device.LoadClip("Broken", (dir.Path() / "missing.wav").string()));
    }
    int silentNotes = 0;
    for (const LogLine& line : capture.Lines()) silentNotes += line.text.find("runs silent") != std::string::npos;
    EXPECT_EQ(silentNotes, 1);

    // The mixer was left closed: a device made afterwards opens normally.
    SdlMixerAudioDevice again(log, {.driver = "dummy"});
    EXPECT_TRUE(again.IsOpen());
}

TEST(SdlMixerAudioDevice, OpenedInTheBackgroundItTakesOverClipsLoadedMeanwhile) {
    Log log;
    SdlMixerAudioDevice device(log, {.channels = 8, .driver = "dummy", .openInBackground = true});
    // Whether or not the driver is open yet, the clip is measured and accepted.
    const std::string path = kSounds + "Button2.wav";
    ASSERT_TRUE(device.LoadClip("Button2", path));
    EXPECT_TRUE(device.Play("Button2"));
    device.PauseAll();
    device.WaitUntilSettled();
    ASSERT_TRUE(device.IsOpen());
    EXPECT_EQ(device.DriverName(), "dummy");
    EXPECT_EQ(device.Channels(), 8);
    EXPECT_TRUE(device.IsPaused());
    WavFile wav;
    std::string error;
    ASSERT_TRUE(WavFile::Load(path, wav, error, true)) << error;
    EXPECT_NEAR(device.ClipLength("Button2"), wav.Seconds(), 1e-3);
    EXPECT_TRUE(device.Play("Button2"));
}
