#pragma once
// Builds every screen and pop-up of the game into the play scene, the input shield above
// them all, and the StateManager with its lists and direct references, then starts it
// (every screen hidden, "Home" shown).
//
//   ScreensBuilder::Build(scene, ScreensDef{.camera = mainCamera});
//   StateManager::I().LoadPopup("Pause");
#include "platform/Ref.h"

namespace pl {

class Camera;
class Scene;
class StateManager;

struct ScreensDef {
    // Converts match positions to the screen for the star flights; the level controller's
    // camera is used when none is given.
    Camera* camera = nullptr;
};

class ScreensBuilder {
public:
    // The names of the screens and of the pop-ups, in the order they are built. The last,
    // "Leaderboard", is not the game's own: it is the local games service's board screen,
    // opened only by that service.
    static constexpr const char* kScreenNames[] = {"Home", "Game"};
    static constexpr const char* kPopupNames[] = {
        "Pause",         "Setting",         "Rating",          "Clear",
        "Fail",          "TimeUp",          "StarMultiple",    "StateBoosterSelect",
        "StateShopHint", "StateShopFreeze", "StateShopMagnet", "StateShopTime",
        "Shop",          "OpenChest",       "NewPackProgress", "NewPack",
        "Leaderboard"};

    static StateManager& Build(Scene& scene, const ScreensDef& def = {});
};

}  // namespace pl
