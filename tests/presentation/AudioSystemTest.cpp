/*
 * Drives the effect player through a scene whose headless device records each sound it is told to
 * play. The path under test runs from Init, which fills the clip table from the sounds folder and
 * makes a holder object, to playEffect, which hangs a child object with an sfxCtrl under that
 * holder. The sound itself starts on the next Tick, and the child goes away after twice its clip's
 * length in game time. AudioSystem::I() is reached globally, so a scene must exist before the
 * tests call it. The last test builds its own scene with no device.
 */
#include "presentation/AudioSystem.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "presentation/sfxCtrl.h"
#include "support/WavFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

constexpr float kFrame = 1.0f / 60;

// A scene over a small sound folder: "Long" lasts 1.5 s, "Short" 0.25 s, and the folder
// also holds a broken clip and a file that is no sound at all.
class AudioSystemTest : public ::testing::Test {
protected:
    AudioSystemTest() {
        std::filesystem::create_directories(dir.Path() / "sounds");
        // The lengths come from 44100 samples per second: 66150 / 44100 = 1.5 s and 11025 / 44100
        // = 0.25 s. Changing a count here shifts the lifetimes that the tests below count on.
        WriteBytes(dir.Path() / "sounds" / "Long.wav", SilentWav(66150));
        WriteBytes(dir.Path() / "sounds" / "Short.wav", SilentWav(11025));
        // A RIFF tag cut off after six bytes. Init has to warn about it and carry on, so two clips
        // load out of four files.
        WriteBytes(dir.Path() / "sounds" / "Broken.wav", Bytes{'R', 'I', 'F', 'F', 0, 0});
        WriteBytes(dir.Path() / "sounds" / "readme.txt", Bytes{'h', 'i'});
        // Built after the folder is filled, so the files are in place whenever the scene or the
        // audio system first looks for them.
        scene = std::make_unique<Scene>(SceneDef{.log = &log, .audio = &device, .store = &store, .assetRoot = dir.Path().string()});
    }

    AudioSystem& Audio() { return AudioSystem::I(); }
    // Counts the sfxCtrl components in the scene itself, so a leaked object shows up even when
    // sfxs() no longer lists it.
    int EffectObjects() const {
        std::vector<sfxCtrl*> found;
        scene->FindComponents(found);
        return int(found.size());
    }

    TempDir dir;
    Log log;
    LogCapture capture{log};
    HeadlessAudioDevice device{log};
    MemoryPreferenceStore store;
    // Declared last so that it is destroyed first: the scene holds plain pointers to the log,
    // device and store above.
    std::unique_ptr<Scene> scene;
};

}  // namespace

TEST_F(AudioSystemTest, InitLoadsEverySoundOfTheFolderAndMakesTheHolder) {
    Audio().Init();
    const auto& clips = Audio().allMusic();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_FLOAT_EQ(clips.at("Long").length, 1.5f);
    EXPECT_FLOAT_EQ(clips.at("Short").length, 0.25f);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "cannot load clip 'Broken'"));

    GameObject* holder = Audio().sfxGo();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Name(), "sfx");
    EXPECT_EQ(holder->transform().Parent(), nullptr);
    EXPECT_EQ(holder->transform().Position(), Vec3(0, 0, 0));
    EXPECT_TRUE(Audio().sfxs().empty());

    // A second Init reloads but keeps the one holder.
    Audio().Init();
    EXPECT_EQ(Audio().sfxGo(), holder);
    EXPECT_EQ(Audio().allMusic().size(), 2u);
}

TEST_F(AudioSystemTest, AnEffectIsAChildOfTheHolderThatPlaysOnceWhenItStarts) {
    Audio().Init();
    // Uses up frame 1, so the effect requested below has to be recorded with frame 2.
    scene->Tick(kFrame);
    Audio().playEffect("Long", 0.7f);
    ASSERT_EQ(Audio().sfxs().size(), 1u);
    GameObject* effect = Audio().sfxs()[0].Get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Name(), "Long");
    EXPECT_EQ(effect->transform().Parent(), &Audio().sfxGo()->transform());
    EXPECT_EQ(effect->transform().Position(), Vec3(0, 0, 0));
    auto* ctrl = effect->GetComponent<sfxCtrl>();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_FLOAT_EQ(ctrl->volume, 0.7f);
    EXPECT_TRUE(device.Played().empty()) << "the sound starts with its object, on the next frame";

    scene->Tick(kFrame);
    // One tick more than the sound needs to start. A controller that played on each update would
    // leave two entries here.
    scene->Tick(kFrame);
    ASSERT_EQ(device.Played().size(), 1u);
    EXPECT_EQ(device.Played()[0].name, "Long");
    EXPECT_FLOAT_EQ(device.Played()[0].volume, 0.7f);
    EXPECT_EQ(device.Played()[0].frame, 2);
    // The lifetime is twice the clip length: 2 x 1.5 s = 3 s.
    EXPECT_FLOAT_EQ(ctrl->totalTime, 3.0f);
}

TEST_F(AudioSystemTest, TheSoundSettingGatesNewEffects) {
    // Only a stored 1 (or no value: the default) means on.
    struct Case {
        const char* what;
        bool write;
        int32_t value;
        bool plays;
    };
    // For "unset" the 0 is not written; the key stays absent and the default applies. The 2 and -1
    // cases rule out a plain non-zero test.
    for (const Case c : {Case{"unset", false, 0, true}, Case{"on", true, 1, true}, Case{"off", true, 0, false},
                         Case{"2", true, 2, false}, Case{"-1", true, -1, false}}) {
        SCOPED_TRACE(c.what);
        store.DeleteAll();
        if (c.write) store.SetInt("sound", c.value);
        device.ClearPlayed();
        Audio().Init();
        // Compared as a difference, so the check looks at what this one call adds.
        const int before = EffectObjects();
        Audio().playEffect("Short");
        EXPECT_EQ(Audio().sfxs().size(), c.plays ? 1u : 0u);
        EXPECT_EQ(EffectObjects(), before + (c.plays ? 1 : 0));
        scene->Tick(kFrame);
        EXPECT_EQ(device.Played().size(), c.plays ? 1u : 0u);
        // "Short" lives 2 x 0.25 = 0.5 s, so one second clears it and the next case starts with an
        // empty list.
        scene->AdvanceSeconds(1);
        EXPECT_TRUE(Audio().sfxs().empty());
    }
}

TEST_F(AudioSystemTest, SwitchingSoundOffLetsPlayingEffectsFinish) {
    // Init is not called first here: playEffect has to work without it.
    Audio().playEffect("Long");
    scene->Tick(kFrame);
    // Changed with no Init afterwards, so the setting must be looked up when an effect is
    // requested and not remembered from loading.
    store.SetInt("sound", 0);
    Audio().playEffect("Short");
    scene->AdvanceSeconds(2);
    ASSERT_EQ(Audio().sfxs().size(), 1u);
    EXPECT_EQ(Audio().sfxs()[0]->Name(), "Long");
    // This is the check that proves "Short" was refused. Its 0.5 s would be over after two seconds
    // anyway, so the list above could not tell.
    EXPECT_EQ(device.Played().size(), 1u);
}

TEST_F(AudioSystemTest, AnEffectLivesTwiceItsClipInGameTime) {
    Audio().playEffect("Long");
    // A Ref turns false once its object is destroyed, which makes it usable after the effect's end
    // where a raw pointer would dangle.
    Ref<GameObject> effect = Audio().sfxs().at(0);
    scene->AdvanceSeconds(2.9f, kFrame);
    EXPECT_TRUE(effect);
    EXPECT_EQ(Audio().sfxs().size(), 1u);
    scene->AdvanceSeconds(0.1f, kFrame);
    EXPECT_FALSE(effect) << "1.5 s clip, 3 s of game time";
    EXPECT_TRUE(Audio().sfxs().empty());
    EXPECT_EQ(EffectObjects(), 0);
}

TEST_F(AudioSystemTest, AStoppedClockKeepsTheEffectAlive) {
    Audio().playEffect("Short");
    // Lets the sound start before the clock stops; the count of one below then shows that the
    // pause neither repeats nor restarts it.
    scene->Tick(kFrame);
    Ref<GameObject> effect = Audio().sfxs().at(0);
    scene->Time().SetTimeScale(0);
    scene->AdvanceSeconds(10);
    EXPECT_TRUE(effect) << "time scale 0: no game time passes";
    EXPECT_EQ(device.Played().size(), 1u);
    scene->Time().SetTimeScale(1);
    // With the frame already played, this makes 0.5 s plus 1/60 s of game time, just past the 0.5
    // s that "Short" lives.
    scene->AdvanceSeconds(0.5f);
    EXPECT_FALSE(effect);
    EXPECT_TRUE(Audio().sfxs().empty());
}

TEST_F(AudioSystemTest, OverlappingEffectsEndOnTheirOwn) {
    Audio().playEffect("Long");
    Audio().playEffect("Short", 0.45f);
    Audio().playEffect("Short");
    scene->Tick(kFrame);
    ASSERT_EQ(device.Played().size(), 3u);
    // Sounds are recorded in the order they were requested, so index 1 is the quieter "Short".
    EXPECT_EQ(device.Played()[1].name, "Short");
    EXPECT_FLOAT_EQ(device.Played()[1].volume, 0.45f);
    // Past the 0.5 s of both short effects and far from the 3 s of the long one.
    scene->AdvanceSeconds(0.55f);
    ASSERT_EQ(Audio().sfxs().size(), 1u);
    EXPECT_EQ(Audio().sfxs()[0]->Name(), "Long");
}

TEST_F(AudioSystemTest, AnUnknownNameIsLoggedOnceAndIgnored) {
    Audio().Init();
    Audio().playEffect("Nope");
    Audio().playEffect("Nope");
    scene->Tick(kFrame);
    EXPECT_TRUE(Audio().sfxs().empty());
    EXPECT_EQ(EffectObjects(), 0);
    EXPECT_TRUE(device.Played().empty());
    int warnings = 0;
    // Each comparison adds 0 or 1, so the sum is the number of matching lines: two requests, one
    // warning.
    for (const LogLine& line : capture.Lines()) warnings += line.text.find("no sound named 'Nope'") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AudioSystemTest, AnEffectWithoutAClipEndsAtItsFirstFrameSilently) {
    GameObject& go = scene->CreateObject("stray");
    // With no clip there is no length to wait for, so a single tick must remove the object.
    go.AddComponent<sfxCtrl>(std::nullopt, 1.0f);
    Ref<GameObject> ref(go);
    scene->Tick(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(device.Played().empty());
}

TEST_F(AudioSystemTest, ALostHolderIsMadeAgain) {
    Audio().playEffect("Long");
    scene->Tick(kFrame);
    scene->Destroy(*Audio().sfxGo());
    // Destruction takes effect with this tick and takes the child effect along. The next
    // playEffect then has to cope with a holder that is gone.
    scene->Tick(kFrame);
    Audio().playEffect("Short");
    ASSERT_NE(Audio().sfxGo(), nullptr);
    ASSERT_EQ(Audio().sfxs().size(), 1u) << "the effects that died with the old holder are dropped";
    EXPECT_EQ(Audio().sfxs()[0]->transform().Parent(), &Audio().sfxGo()->transform());
}

TEST(AudioSystemWithoutDevice, StaysQuiet) {
    Log log;
    LogCapture capture(log);
    // No audio device is given, so the clip table stays empty and the effect request is dropped;
    // the warning is the one trace left.
    Scene scene(SceneDef{.log = &log});
    AudioSystem::I().Init();
    AudioSystem::I().playEffect("Button2");
    scene.Tick(kFrame);
    EXPECT_TRUE(AudioSystem::I().allMusic().empty());
    EXPECT_TRUE(AudioSystem::I().sfxs().empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no audio device"));
}
