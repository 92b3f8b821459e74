#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/App.h"
#include "app/AppBackends.h"
#include "app/AppOptions.h"
#include "app/DemoSceneBuilder.h"
#include "app/Driver.h"
#include "app/GameDriver.h"
#include "app/PlaySceneBuilder.h"
#include "gameplay/TemplateBuilders.h"
#include "services/AppEnvironment.h"
#include "services/HouseVideoNetwork.h"
#include "services/NetworkAdapterConfig.h"
#include "services/TrackingManager.h"
#include "platform/DeviceInfo.h"
#include "platform/HttpClient.h"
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

// The store host and the support address are settings: a build for another store or
// another support desk sets them in the environment. Both end up inside links, so a value
// that is not a plain host name or address is refused and the default kept.
void ReadLinkSettings(pl::AppEnvironmentDef& environment) {
    const auto plain = [](std::string_view value, std::string_view extra) {
        if (value.empty() || value.size() > 200) return false;
        for (const unsigned char c : value) {
            if (!std::isalnum(c) && c != '.' && c != '-' && extra.find(char(c)) == std::string_view::npos) return false;
        }
        return true;
    };
    const auto read = [&](const char* variable, std::string& into, std::string_view extra) {
        const char* value = std::getenv(variable);
        if (!value) return;
        if (plain(value, extra)) {
            into = value;
        } else {
            std::cerr << "pebble-loft: " << variable << " is not a plain value; keeping " << into << "\n";
        }
    };
    read("PEBBLE_LOFT_STORE_HOST", environment.storeHost, "");
    read("PEBBLE_LOFT_SUPPORT_EMAIL", environment.supportEmail, "@_+");
}

// The outside services' addresses are settings of the build, given in the environment;
// without one, that service is simply not there. Only http(s) addresses are taken.
std::string ReadServiceUrl(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return {};
    if (!pl::HttpClient::IsHttpUrl(value)) {
        std::cerr << "pebble-loft: " << variable << " is not an http(s) address; that service stays off\n";
        return {};
    }
    return value;
}

// The attribution service's developer key and the store app id are secrets of the build.
// A value that is not of their form is refused without being echoed, so a mistyped key
// never ends up in a terminal log. PEBBLE_LOFT_ANALYTICS=off is the standing opt-out.
void ReadAnalyticsSecrets(pl::TrackingManagerDef& analytics) {
    if (const char* key = std::getenv("PEBBLE_LOFT_ATTRIBUTION_KEY"); key && *key) {
        if (pl::TrackingManager::IsDeveloperKeyText(key)) {
            analytics.attributionKey = key;
        } else {
            std::cerr << "pebble-loft: PEBBLE_LOFT_ATTRIBUTION_KEY is not 22 letters and digits; ignored\n";
        }
    }
    if (const char* id = std::getenv("PEBBLE_LOFT_ATTRIBUTION_APP_ID"); id && *id) {
        const std::string_view v(id);
        const bool plain = v.size() <= 64 && std::all_of(v.begin(), v.end(), [](unsigned char c) {
                               return std::isalnum(c) || c == '.' || c == '_';
                           });
        if (plain) {
            analytics.attributionAppId = id;
        } else {
            std::cerr << "pebble-loft: PEBBLE_LOFT_ATTRIBUTION_APP_ID is not a plain app id; ignored\n";
        }
    }
    if (const char* off = std::getenv("PEBBLE_LOFT_ANALYTICS"); off && std::string_view(off) == "off") {
        analytics.optOut = true;
    }
}

// The rewarded videos' network and its timings are settings of the build.
std::shared_ptr<pl::HouseVideoNetwork> HouseVideos() {
    std::vector<std::string> warnings;
    const pl::HouseVideoSettings settings =
        pl::HouseVideoSettings::Read([](const char* variable) { return std::getenv(variable); }, warnings);
    for (const std::string& w : warnings) std::cerr << "pebble-loft: " << w << "\n";
    if (!settings.enabled) return nullptr;
    return std::make_shared<pl::HouseVideoNetwork>(settings.def);
}

// The video network's application keys are settings of the build, never compiled in.
pl::NetworkAdapterConfig AdsConfig() {
    std::vector<std::string> warnings;
    pl::NetworkAdapterConfig config =
        pl::NetworkAdapterConfig::Read([](const char* variable) { return std::getenv(variable); }, warnings);
    for (const std::string& w : warnings) std::cerr << "pebble-loft: " << w << "\n";
    return config;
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
        // A level asked for on the command line goes straight into play.
        const bool loading = options.loading.value_or(!options.headless && options.script.empty() && !level && !options.autoplay);
        const bool fps = options.fps;
        const bool offline = options.offline;
        hooks.buildScene = [level, loading, fps, offline](pl::Scene& scene, pl::AppBackends& backends) {
            pl::AppEnvironmentDef environment;
            ReadLinkSettings(environment);
            const pl::DeviceInfo device = pl::DeviceInfo::Read();
            environment.systemLanguage = device.language;
            environment.deviceModel = device.model;
            environment.systemVersion = device.system;
            pl::TrackingManagerDef analytics{.databaseUrl = ReadServiceUrl("PEBBLE_LOFT_LTV_DATABASE_URL"),
                                             .collectorUrl = ReadServiceUrl("PEBBLE_LOFT_ANALYTICS_URL")};
            ReadAnalyticsSecrets(analytics);
            pl::PlaySceneBuilder::Build(scene,
                                        pl::PlaySceneDef{.environment = environment,
                                                         .playerName = device.userName,
                                                         .http = backends.http.get(),
                                                         .dataDir = backends.dataDir,
                                                         .remoteConfigUrl = ReadServiceUrl("PEBBLE_LOFT_REMOTE_CONFIG_URL"),
                                                         .analytics = analytics,
                                                         .loadingScene = loading,
                                                         .fps = fps,
                                                         .offline = offline,
                                                         .setNetworkCut = [http = backends.httpSwitch](bool cut) {
                                                             if (http) http->SetCut(cut);
                                                         },
                                                         .houseVideos = HouseVideos(),
                                                         .adsConfig = AdsConfig()});
            if (level) pl::PlaySceneBuilder::StartLevel(scene, *level);
        };
        hooks.extendDriver = [](pl::Driver& driver) { pl::GameDriver::Attach(driver); };
    }
    pl::App app(options, {}, std::move(hooks));
    return app.Run();
}
