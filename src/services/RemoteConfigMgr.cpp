/*
 * Runs the fetch sequence as a chain of completions and copies the service's values into the
 * public settings. Each read is checked for kind and range on the way, and a refused one falls
 * back to the header's initial value with a warning. A failed fetch takes the same reading path as
 * a successful one, so the checks apply to whatever the service then returns.
 */
#include "services/RemoteConfigMgr.h"

#include "platform/Log.h"
#include "platform/Scene.h"
#include "services/RemoteConfigService.h"

namespace pl {

namespace {

// The longest level correction the home screen is handed: an account id, a level and a
// flag name are far shorter; anything longer is not one.
constexpr size_t kMaxCustomData = 512;

}  // namespace

std::vector<std::pair<std::string, RemoteConfigMgr::DefaultValue>> RemoteConfigMgr::DefaultMap() {
    // A freshly built manager supplies the values, so the member initialisers in the header remain
    // the one place where defaults are set.
    const RemoteConfigMgr defaults;
    return {
        {kCoinToContinue, defaults.coinToContinue},
        {kOptionLimitContinueVideo, defaults.optionLimitContinueVideo},
        {kShowTimer, defaults.showTime},
        {kEnableCombo, defaults.EnableCombo},
        {kHandleNoInternet, defaults.handleNoInternet},
        {kShowDecor, defaults.ShowDecor},
    };
}

// This list and the reads in ReadSettings are kept in step by hand; a key added or moved there
// must change here too.
std::vector<std::string> RemoteConfigMgr::ReadOrder() {
    return {kCoinToContinue, kShowTimer,        kCustomData,           kShowDecor,
            kEnableCombo,    kHandleNoInternet, kOptionLimitContinueVideo};
}

void RemoteConfigMgr::StartFetch(std::unique_ptr<RemoteConfigService> service) {
    Log& log = Scene::Current()->GetLog();
    if (service_) {
        log.Warning("remote config: the fetch of this run has already started");
        return;
    }
    // A null service leaves service_ unset, so isFinish stays false and a later call can still
    // start the fetch.
    if (!service) return;
    service_ = std::move(service);
    Json defaults = Json::object();
    for (const auto& entry : DefaultMap()) {
        // A named reference, not a structured binding: clang before 16 cannot capture those.
        const std::string& key = entry.first;
        // The visit stores whichever alternative is held, so a flag is registered as a JSON
        // boolean and a price as a JSON integer, the kinds the typed reads accept.
        std::visit([&defaults, &key](auto v) { defaults[key] = v; }, entry.second);
    }
    // The continuations run from the scene's main-thread queue, so this manager (a plain
    // singleton of the same scene) is alive whenever one runs.
    RemoteConfigService* s = service_.get();
    s->SetDefaultsAsync(std::move(defaults), [this, s] {
        s->FetchAsync(0, [this, s](FetchStatus status) {
            Log& log = Scene::Current()->GetLog();
            if (status != FetchStatus::Success) {
                log.Warning("Load Config Failed.");
            } else {
                log.Warning("Load Config Completed.");
                s->ActivateAsync([](bool) {});
            }
            ReadSettings();
            // Set on failure as well, because SceneLoader waits for it; otherwise the game would
            // open only after its longer time limit.
            isFinish = true;
        });
    });
}

void RemoteConfigMgr::ReadSettings() {
    Log& log = Scene::Current()->GetLog();
    const RemoteConfigService& s = *service_;
    const RemoteConfigMgr defaults;
    const auto keep = [&log](const char* key, const std::string& why) {
        log.Warning(std::string("remote config: ") + key + " is " + why + "; keeping the default");
    };
    // The range applies to the cut value. For a price, 4294967396 cuts to 100 and is accepted,
    // while 3000000000 cuts to -1294967296 and keeps the default.
    const auto readInt = [&](const char* key, int32_t fallback, int32_t lo, int32_t hi) {
        std::string why;
        const auto wide = s.GetValue(key).AsInt64(&why);
        if (!wide) {
            keep(key, why);
            return fallback;
        }
        // The service's reads are 64-bit; the settings are 32-bit and take the low half.
        const auto cut = int32_t(uint32_t(uint64_t(*wide)));
        if (cut < lo || cut > hi) {
            keep(key, std::to_string(*wide) + " (" + std::to_string(cut) + " in 32 bits), out of range");
            return fallback;
        }
        return cut;
    };
    const auto readFlag = [&](const char* key, bool fallback) {
        std::string why;
        const auto v = s.GetValue(key).AsBool(&why);
        if (!v) keep(key, why);
        return v.value_or(fallback);
    };

    const int32_t coin = readInt(kCoinToContinue, defaults.coinToContinue, 0, INT32_MAX);
    const bool timer = readFlag(kShowTimer, defaults.showTime);
    std::string custom;
    {
        const RemoteValue v = s.GetValue(kCustomData);
        std::string why;
        // Absence is normal for this key, which has no registered default, so it passes without a
        // warning.
        if (v.source != RemoteValue::Source::Absent) {
            if (auto text = v.AsString(&why)) {
                if (text->size() <= kMaxCustomData) {
                    custom = std::move(*text);
                } else {
                    keep(kCustomData, "longer than " + std::to_string(kMaxCustomData) + " characters");
                }
            } else {
                keep(kCustomData, why);
            }
        }
    }
    const bool decor = readFlag(kShowDecor, defaults.ShowDecor);
    const bool combo = readFlag(kEnableCombo, defaults.EnableCombo);
    const bool offline = readFlag(kHandleNoInternet, defaults.handleNoInternet);
    const int32_t video = readInt(kOptionLimitContinueVideo, defaults.optionLimitContinueVideo, 0, 1);

    // Members change only after every read is done. A refused or absent CustomData clears the old
    // text.
    coinToContinue = coin;
    showTime = timer;
    customData = std::move(custom);
    ShowDecor = decor;
    EnableCombo = combo;
    handleNoInternet = offline;
    optionLimitContinueVideo = video;
}

}  // namespace pl
