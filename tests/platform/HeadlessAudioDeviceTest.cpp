/*
 * Runs the headless audio device, which loads clips from files and records plays so that a test
 * can inspect them. The fixture writes small WAV files to a temporary directory, loads them by
 * name, plays them, and reads back the record and the captured log. A failed load or an unknown
 * clip shows up twice, as a false return and as a warning. Plays carry a volume, an optional stamp
 * and the paused state.
 */
#include "platform/headless/HeadlessAudioDevice.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "support/WavFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

class HeadlessAudioDeviceTest : public ::testing::Test {
protected:
    // Writes the bytes under the fixture's directory and returns the path, so a call can sit
    // directly inside LoadClip.
    std::string Clip(const std::string& file, const Bytes& bytes) {
        const auto path = dir.Path() / file;
        WriteBytes(path, bytes);
        return path.string();
    }

    TempDir dir;
    // Must stay above capture and device: members are built in declaration order and both of them
    // take the log.
    Log log;
    LogCapture capture{log};
    HeadlessAudioDevice device{log};
};

}  // namespace

TEST_F(HeadlessAudioDeviceTest, MeasuresClipsFromTheirHeaders) {
    ASSERT_TRUE(device.LoadClip("Long", Clip("a.wav", SilentWav(66150))));
    // Stereo at another rate: the length is frames over rate, whatever the layout.
    ASSERT_TRUE(device.LoadClip("Coin Fountain", Clip("b.wav", SilentWav(11025, 22050, 2))));
    // 66150 frames at 44100 a second last 1.5 s. The stereo clip has 11025 frames at 22050, so 0.5
    // s, with no further division by its two channels.
    EXPECT_FLOAT_EQ(device.ClipLength("Long"), 1.5f);
    EXPECT_FLOAT_EQ(device.ClipLength("Coin Fountain"), 0.5f);
    // An unknown name has length 0 rather than being an error.
    EXPECT_EQ(device.ClipLength("missing"), 0.0f);
    EXPECT_TRUE(device.HasClip("Long"));
    EXPECT_FALSE(device.HasClip("long"));
    // The names come back sorted, not in load order: "Long" was loaded first.
    EXPECT_EQ(device.ClipNames(), (std::vector<std::string>{"Coin Fountain", "Long"}));
}

TEST_F(HeadlessAudioDeviceTest, ABadFileIsLoggedAndLeavesNoClip) {
    ASSERT_TRUE(device.LoadClip("Button2", Clip("ok.wav", SilentWav(4410))));
    // Reloading a name from a broken file must not keep the old clip under that name.
    EXPECT_FALSE(device.LoadClip("Button2", Clip("broken.wav", Bytes{'R', 'I', 'F', 'F'})));
    // Here the file does not exist at all, and the name was never loaded before.
    EXPECT_FALSE(device.LoadClip("Gone", (dir.Path() / "missing.wav").string()));
    EXPECT_FALSE(device.HasClip("Button2"));
    EXPECT_FALSE(device.HasClip("Gone"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "cannot load clip 'Button2'"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "missing.wav"));
}

TEST_F(HeadlessAudioDeviceTest, RecordsEveryPlayInOrder) {
    ASSERT_TRUE(device.LoadClip("Clock", Clip("c.wav", SilentWav(4410))));
    ASSERT_TRUE(device.LoadClip("Appear_01", Clip("d.wav", SilentWav(4410))));
    EXPECT_TRUE(device.Play("Clock"));
    EXPECT_TRUE(device.Play("Appear_01", 0.45f, PlayStamp{12, 0.2}));
    EXPECT_TRUE(device.Play("Clock", 1.7f, PlayStamp{13, 0.25}));   // volume clamps to 1
    EXPECT_TRUE(device.Play("Clock", -0.5f, PlayStamp{13, 0.25}));  // and to 0
    ASSERT_EQ(device.Played().size(), 4u);
    const PlayedSound& first = device.Played()[0];
    EXPECT_EQ(first.name, "Clock");
    // A play without arguments is recorded at full volume, with -1 for frame and time to mean that
    // no stamp was given.
    EXPECT_EQ(first.volume, 1.0f);
    EXPECT_EQ(first.frame, -1);
    EXPECT_EQ(first.time, -1);
    const PlayedSound& second = device.Played()[1];
    EXPECT_EQ(second.name, "Appear_01");
    EXPECT_FLOAT_EQ(second.volume, 0.45f);
    EXPECT_EQ(second.frame, 12);
    EXPECT_DOUBLE_EQ(second.time, 0.2);
    EXPECT_EQ(device.Played()[2].volume, 1.0f);
    EXPECT_EQ(device.Played()[3].volume, 0.0f);
    device.ClearPlayed();
    EXPECT_TRUE(device.Played().empty());
}

TEST_F(HeadlessAudioDeviceTest, AnUnknownClipIsLoggedAndNotRecorded) {
    EXPECT_FALSE(device.Play("Nope"));
    EXPECT_TRUE(device.Played().empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no clip named 'Nope'"));
}

TEST_F(HeadlessAudioDeviceTest, MarksSoundsStartedWhilePaused) {
    ASSERT_TRUE(device.LoadClip("Clock", Clip("c.wav", SilentWav(4410))));
    device.Play("Clock");
    device.PauseAll();
    EXPECT_TRUE(device.IsPaused());
    // Pausing does not refuse new sounds. The play is recorded and marked with the state at the
    // moment it started, and resuming later does not change that mark.
    device.Play("Clock");
    device.ResumeAll();
    EXPECT_FALSE(device.IsPaused());
    device.Play("Clock");
    ASSERT_EQ(device.Played().size(), 3u);
    EXPECT_FALSE(device.Played()[0].paused);
    EXPECT_TRUE(device.Played()[1].paused);
    EXPECT_FALSE(device.Played()[2].paused);
}
