// Command lines reach the driver from a pipe anyone can write to: each input is a few
// lines fed to the whole play scene, one game kept across inputs as a long script would.
// Every line must be answered with one JSON object that says ok true or false.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "app/Driver.h"
#include "app/GameDriver.h"
#include "app/PlaySceneBuilder.h"
#include "app/RecordingAudioDevice.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/bullet/BulletPhysicsWorld.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/MemoryPreferenceStore.h"

namespace {

struct Game {
    Game() {
        log.SetEnabled(false);
        pl::PlaySceneBuilder::Build(scene);
        pl::GameDriver::Attach(driver);
    }
    pl::Log log;
    pl::MemoryPreferenceStore store;
    pl::RecordingAudioDevice audio{std::make_unique<pl::HeadlessAudioDevice>(log)};
    pl::Scene scene{pl::SceneDef{.log = &log,
                                 .audio = &audio,
                                 .store = &store,
                                 .physics = std::make_unique<pl::BulletPhysicsWorld>(pl::PhysicsWorldDef{.log = &log}),
                                 .assetRoot = PL_ASSET_DIR,
                                 .seed = 11,
                                 .screenSize = {540, 960}}};
    // A low frame cap keeps an input that asks for many frames cheap; the shipped cap
    // is the driver's own business and tested there.
    pl::Driver driver{scene, pl::DriverDef{.maxFramesPerCommand = 240}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Game& game = *new Game;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (int lines = 0; lines < 8 && !rest.empty(); ++lines) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const std::string answer = game.driver.ExecuteLine(line);
        if (answer.empty()) continue;  // a blank line
        const auto reply = pl::Driver::Json::parse(answer, nullptr, false);
        PL_FUZZ_CHECK(reply.is_object(), "the answer is one JSON object");
        PL_FUZZ_CHECK(reply.contains("ok") && reply["ok"].is_boolean(), "the answer says ok or not");
        if (!reply["ok"].get<bool>())
            PL_FUZZ_CHECK(reply.contains("error") && reply["error"].is_string(), "a refusal says why");
    }
    return 0;
}
