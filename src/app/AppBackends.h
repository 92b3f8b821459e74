#pragma once
// The one place that decides which implementation serves each platform interface. Everything
// else receives the chosen ones and never asks which they are.
//
//   store    SQLite in the profile directory (--profile-dir, PEBBLE_LOFT_PROFILE_DIR, the
//            user's data directory); in memory, with a logged warning, when it cannot be used
//   window   the SDL window with the OpenGL renderer; HeadlessWindow with --headless
//   audio    SDL2_mixer in a window (silent, logged, when there is no sound card); the
//            recording device with --headless; either behind a RecordingAudioDevice, which
//            keeps the names played for the driver
//   haptics  the desktop device (logs pulses); the recording device with --headless
//   physics  Bullet, in both: headless runs keep the same physics
//   links    xdg-open for a window played by hand; a recorder, which opens nothing, for
//            headless and script-driven runs, so automation never starts a browser or a
//            mail app on the machine it runs on
//   http     libcurl on a worker thread, answering through the main-thread queue the
//            scene is then made with, behind a switch that --offline starts cut
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/WindowBackend.h"
#include "platform/AudioDevice.h"
#include "platform/HttpClient.h"
#include "platform/MainThreadQueue.h"
#include "platform/SwitchableHttpClient.h"
#include "platform/HapticDevice.h"
#include "platform/PhysicsWorld.h"
#include "platform/PreferenceStore.h"
#include "platform/UrlOpener.h"
#include "platform/Window.h"

namespace pl {

class Log;

struct AppBackends {
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<WindowBackend> window;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<HapticDevice> haptics;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<UrlOpener> urls;
    // Made first: the HTTP client posts its answers here, and the scene drains it.
    std::shared_ptr<MainThreadQueue> mainThread;
    std::unique_ptr<HttpClient> http;
    // The same client, to cut and restore the network (--offline, the driver's "net").
    SwitchableHttpClient* httpSwitch = nullptr;
    // The profile's folder, where the service caches and logs live too; empty when it
    // could not be made (the profile is then in memory and nothing else is written).
    std::string dataDir;
    // Set when start-up cannot go on; the other members are then unusable.
    std::string error;
};

// `callbacks` reach the window's lifecycle events (pause, resume, focus) to the game.
AppBackends CreateBackends(const AppOptions& options, Log& log, WindowCallbacks callbacks = {});

}  // namespace pl
