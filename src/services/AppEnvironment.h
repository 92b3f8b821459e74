#pragma once
// What the game knows about the app and the device it runs on, and the two system calls the
// screens make outside the game: opening a link and sending the app to the background.
// Start-up fills it in once; the rating and settings pop-ups and the home screen read it.
//
//   AppEnvironment::I().Configure(AppEnvironmentDef{.deviceModel = "Desktop"});
//   AppEnvironment::I().OpenUrl(AppEnvironment::I().StoreUrl());
//
// Links go to the scene's opener (SceneDef::urls). Without an opener or a background hook
// the request is logged and dropped: a desktop window has no task to move to the back, and
// a test need not wire either.
#include <functional>
#include <string>
#include <utility>

#include "platform/Singleton.h"

namespace pl {

struct AppEnvironmentDef {
    // Settings of the build.
    std::string storeHost = "play.google.com";
    std::string supportEmail = "support@pebbleloft.invalid";
    std::string packageId = "com.pebbleloft.game";
    std::string appName = "Pebble Loft";
    std::string appVersion = "0.1";
    // Filled in from the device at start-up (DeviceInfo); these are the defaults it keeps
    // for what it cannot read.
    std::string systemLanguage = "English";
    std::string deviceModel = "Desktop";
    std::string systemVersion = "Linux";
};

class AppEnvironment : public Singleton<AppEnvironment> {
public:
    void Configure(AppEnvironmentDef def) { def_ = std::move(def); }
    void SetMoveTaskToBack(std::function<void()> hook) { moveTaskToBack_ = std::move(hook); }
    const AppEnvironmentDef& Def() const { return def_; }
    AppEnvironmentDef& MutableDef() { return def_; }

    // False (logged) when there is no opener or the opener refused the link. Whether an
    // app then takes it is the system's business.
    bool OpenUrl(const std::string& url);
    // The app's store page: https://<host>/store/apps/details?id=<package>.
    std::string StoreUrl() const;
    // Sends the app to the background without ending it.
    void MoveTaskToBack();

    // application/x-www-form-urlencoded over UTF-8 bytes (letters, digits and "-._*" kept,
    // space as '+', everything else %XX in capitals), then every '+' turned into "%20" so
    // that mail apps, which do not read '+' as a space, show the spaces.
    static std::string EscapeQueryValue(const std::string& text);

private:
    AppEnvironmentDef def_;
    std::function<void()> moveTaskToBack_;
};

}  // namespace pl
