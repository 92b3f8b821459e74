#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/App.h"
#include "app/AppBackends.h"
#include "app/AppOptions.h"
#include "app/DemoSceneBuilder.h"
#include "app/Driver.h"
#include "app/GameDriver.h"
#include "app/PlaySceneBuilder.h"
#include "app/TemplateBuilders.h"
#include "platform/DeviceInfo.h"
#include "platform/Resources.h"
#include "platform/Scene.h"

namespace {

// Without --assets the game looks where the build puts them: build/<preset>/assets beside
// build/<preset>/src/pebble-loft.
std::string DefaultAssetRoot(const char* argv0) {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    const std::filesystem::path base = ec ? std::filesystem::path(argv0).parent_path() : exe.parent_path();
    const std::filesystem::path candidate = base / ".." / "assets";
    if (std::filesystem::is_directory(candidate / "templates", ec)) return candidate.lexically_normal().string();
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    pl::AppOptions options;
    std::string error;
    if (!pl::ParseAppOptions(args, options, error)) {
        std::cerr << "pebble-loft: " << error << "\n" << pl::AppUsage();
        return 2;
    }
    if (options.help) {
        std::cout << pl::AppUsage();
        return 0;
    }
    if (options.assetRoot.empty()) options.assetRoot = DefaultAssetRoot(argv[0]);

    pl::AppHooks hooks;
    if (options.demo) {
        hooks.buildScene = [](pl::Scene& scene, pl::AppBackends&) {
            pl::TemplateBuilders::Register(scene.GetResources());
            pl::DemoSceneBuilder::Build(scene);
        };
    } else {
        const std::optional<int> level = options.level;
        hooks.buildScene = [level](pl::Scene& scene, pl::AppBackends& backends) {
            pl::AppEnvironmentDef environment;
            const pl::DeviceInfo device = pl::DeviceInfo::Read();
            environment.systemLanguage = device.language;
            environment.deviceModel = device.model;
            environment.systemVersion = device.system;
            pl::PlaySceneBuilder::Build(scene, pl::PlaySceneDef{.haptics = backends.haptics.get(),
                                                                .urls = backends.urls.get(),
                                                                .environment = environment});
            if (level) pl::PlaySceneBuilder::StartLevel(scene, *level);
        };
        hooks.extendDriver = [](pl::Driver& driver) { pl::GameDriver::Attach(driver); };
    }
    pl::App app(options, {}, std::move(hooks));
    return app.Run();
}
