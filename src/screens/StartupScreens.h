#pragma once
// What stands between starting the game and its home screen, laid out over the play
// scene at the 1080x1920 reference size, above every screen and the input shield:
//
//   Loading         the loading scene (SceneLoader): the title on a full backdrop that
//                   swallows touches, and on a first start the first-start panel
//                   ("FirstSplash") with its Accept button
//   TrackingPrompt  the tracking-permission pre-prompt (ATTController), shown after the
//                   loading scene until the player has answered Allow or Ask not to track
//   CrashNotice     the report a crash of the last run left, shown once the game is open
//
//   StartupScreens s = StartupScreens::Build(scene, {.loadingScene = true, .dataDir = dir});
//
// Without the loading scene (driven runs) the pre-prompt is not shown either: the game is
// open from the first frame. The crash notice is shown whenever a report is pending.
#include <optional>
#include <string>

#include "platform/Ref.h"

namespace pl {

class ATTController;
class GameObject;
class Scene;
class SceneLoader;

struct StartupScreensDef {
    bool loadingScene = true;
    // Where a crash report of the last run would be; empty: none is looked for.
    std::string dataDir;
};

struct StartupScreens {
    Ref<SceneLoader> loader;        // null without the loading scene
    Ref<ATTController> prompt;      // null without the loading scene
    Ref<GameObject> crashNotice;    // null when no report was pending
    std::string crashReportPath;    // where the shown report is kept

    static StartupScreens Build(Scene& scene, const StartupScreensDef& def);
    // The canvas order of the three, above the input shield.
    static int SortingOrder();
};

}  // namespace pl
