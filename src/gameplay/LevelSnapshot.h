#pragma once
// The saved level: what a level in progress needs to be rebuilt after the app was closed
// (the clock, the stars and every remaining object), and its JSON form in the profile's
// "gameData". The level number and the templates are not stored: they follow from the
// profile's "level" and "startIndex" and the template lists, which only a win changes.
//
// The JSON form, written compactly, members in this order:
//   {"remainTime":N, "maxTime":N, "starCount":I, "dragableObjs":[
//      {"posx","posy","posz", "rotx","roty","rotz", "index", "isHold",
//       "isText","isButterfly","isEgg"}, ...]}
// "dragableObjs" is left out when there is no object.
//
// Read() takes text from the store, so it trusts nothing: any text that is not exactly
// this layout (damaged, cut short, written by a build with other members) or that does
// not fit the level it would be restored into is refused with the reason, before a single
// object is built. A level is therefore restored whole or not at all.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/JsonFwd.h"
#include "platform/MathTypes.h"

namespace pl {

struct SavedObject {
    Vec3 position{0};   // world
    Vec3 rotation{0};   // local Euler angles, degrees
    int index = 0;      // the kind
    bool isHold = false;
    bool isText = false, isButterfly = false, isEgg = false;
};

// What the level being restored allows.
struct SnapshotRules {
    // Kinds the level spawns: every stored kind is below this.
    int kindCount = 0;
    bool butterflyLevel = false;
    bool eggLevel = false;
    // Whether a template exists today for the object (its list is not empty).
    std::function<bool(const SavedObject&)> templateExists;
};

class LevelSnapshot {
public:
    float remainTime = 0;
    float maxTime = 0;
    int starCount = 0;
    std::vector<SavedObject> objects;

    static constexpr int kTraySlots = 7;

    Json ToJson() const;
    // The snapshot in `text`, or nullopt with `why` saying what is wrong with it.
    static std::optional<LevelSnapshot> Read(const std::string& text, const SnapshotRules& rules, std::string& why);
};

}  // namespace pl
