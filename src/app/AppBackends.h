#pragma once
// The one place that decides which implementation serves each platform interface. Everything
// else receives the chosen ones and never asks which they are.
//
//   store    MemoryPreferenceStore for now (the profile does not outlive the run); the SQLite
//            store goes here, opened in the profile directory, falling back to memory with a
//            logged warning when it cannot be opened.
//   window   HeadlessWindow with --headless; the windowed backend goes here. Until it exists a
//            windowed start fails with "window backend not built yet".
//   physics  none yet: the scene runs without physics until the physics backend goes here.
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/WindowBackend.h"
#include "platform/PhysicsWorld.h"
#include "platform/PreferenceStore.h"

namespace pl {

class Log;

struct AppBackends {
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<WindowBackend> window;
    std::unique_ptr<PhysicsWorld> physics;
    // Set when start-up cannot go on; the other members are then unusable.
    std::string error;
};

AppBackends CreateBackends(const AppOptions& options, Log& log);

}  // namespace pl
