#include "app/AppBackends.h"

#include "app/HeadlessWindow.h"
#include "app/RecordingAudioDevice.h"
#include "app/SdlGlWindowBackend.h"
#include "platform/DataDirectory.h"
#include "platform/bullet/BulletPhysicsWorld.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/HeadlessHapticDevice.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "platform/SwitchableHttpClient.h"
#include "platform/headless/RecordingUrlOpener.h"
#include "platform/sdl/DesktopHapticDevice.h"
#include "platform/sdl/SdlMixerAudioDevice.h"
#include "platform/sdl/XdgUrlOpener.h"
#include "platform/sqlite/SqlitePreferenceStore.h"

namespace pl {

namespace {
// The play camera looks down on the ball at 55°. From there this light comes from the
// upper left, a little from behind the viewer: the glass shows its highlight near its
// upper-left rim rather than over the middle of the pile.
constexpr Vec3 kGameLight{-0.5f, 0.85f, 0.14f};
}  // namespace

AppBackends CreateBackends(const AppOptions& options, Log& log, WindowCallbacks callbacks) {
    AppBackends b;
    if (options.headless) {
        b.window = std::make_unique<HeadlessWindow>(
            HeadlessWindowDef{.size = {float(options.width), float(options.height)}});
        b.audio = std::make_unique<HeadlessAudioDevice>(log);
        b.haptics = std::make_unique<HeadlessHapticDevice>();
    } else {
        std::string error;
        b.window = SdlGlWindowBackend::Create(SdlGlWindowBackendDef{.width = options.width,
                                                                    .height = options.height,
                                                                    .assetRoot = options.assetRoot,
                                                                    .paced = options.script.empty() && !options.AutoPlays(),
                                                                    .msaaSamples = options.msaaSamples,
                                                                    .lightDirection = kGameLight,
                                                                    .callbacks = std::move(callbacks)},
                                              log, error);
        if (!b.window) {
            b.error = error;
            return b;
        }
        // Every sound of the game is mono and none is panned, so a mono mix sounds the same
        // and keeps the clips at half the memory.
        b.audio = std::make_unique<SdlMixerAudioDevice>(
            log, SdlMixerAudioDeviceDef{.outputChannels = 1, .openInBackground = true});
        b.haptics = std::make_unique<DesktopHapticDevice>(log);
    }

    // Whatever plays the sounds, the driver's "sounds" dump reads them from here.
    b.audio = std::make_unique<RecordingAudioDevice>(std::move(b.audio));

    b.physics = std::make_unique<BulletPhysicsWorld>(PhysicsWorldDef{.log = &log});
    if (options.headless || !options.script.empty() || options.AutoPlays()) {
        b.urls = std::make_unique<RecordingUrlOpener>();
    } else {
        b.urls = std::make_unique<XdgUrlOpener>(log);
    }

    b.mainThread = std::make_shared<MainThreadQueue>();
    auto http = std::make_unique<SwitchableHttpClient>(std::make_unique<CurlHttpClient>(b.mainThread), b.mainThread,
                                                       options.offline);
    b.httpSwitch = http.get();
    b.http = std::move(http);

    DataDirectory dir(DataDirectoryDef{.option = options.profileDir});
    std::string dirError;
    if (dir.Create(&dirError)) {
        b.dataDir = dir.Path();
        b.store = SqlitePreferenceStore::OpenOrInMemory(
            SqlitePreferenceStoreDef{.path = dir.File(SqlitePreferenceStore::kDefaultFileName), .log = &log});
    } else {
        log.Warning("profile: " + dirError + "; the profile lives in memory for this run");
        b.store = std::make_unique<MemoryPreferenceStore>("the profile folder cannot be used");
    }
    return b;
}

}  // namespace pl
