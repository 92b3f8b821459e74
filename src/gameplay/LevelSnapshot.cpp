/*
 * Writes a level in progress as JSON and reads it back in stages. Read parses the text, compares
 * the member names and their order, takes the clock and star values, builds each object through
 * ReadObject and passes the whole list to FitsTheLevel, which holds it against the rules of the
 * level. The stage that fails fills `why` and ends the read. ToJson and the two name tables
 * describe the same layout and have to change together.
 */
#include "gameplay/LevelSnapshot.h"

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>

#include "platform/Json.h"

namespace pl {

namespace {

// SameLayout compares by position, so this order must equal the order in which ToJson adds the
// members, and Json has to keep that order.
constexpr std::array<std::string_view, 4> kTopMembers = {"remainTime", "maxTime", "starCount", "dragableObjs"};
// ReadObject also uses the positions: entries 0 to 5 are the floats, 6 is the kind and 7 to 10 are
// the flags.
constexpr std::array<std::string_view, 11> kObjectMembers = {"posx", "posy", "posz",   "rotx",   "roty",        "rotz",
                                                             "index", "isHold", "isText", "isButterfly", "isEgg"};

bool Finite(double v) { return std::isfinite(v); }

// A member that is there and holds a number that fits a float.
std::optional<float> Number(const Json& object, std::string_view key) {
    const std::optional<double> v = JsonGet<double>(object, key);
    // The range is checked before the cast, because converting a double outside the range of float
    // is undefined. 1e39 is a finite double, for example, but too large for a float.
    if (!v || !Finite(*v) || std::fabs(*v) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return float(*v);
}

// The members of `object` are exactly `expected`, in that order, except that the members
// marked optional may be missing. Anything else is another layout.
template <size_t N>
bool SameLayout(const Json& object, const std::array<std::string_view, N>& expected, size_t optionalFrom,
                std::string& why, const std::string& what) {
    // Counts the members matched so far, and so is also the index of the name expected next. Both
    // callers pass the full table size as optionalFrom, which makes every member required.
    size_t at = 0;
    for (const auto& [key, value] : object.items()) {
        (void)value;
        // The bound is tested first, so a surplus member is refused without reading past the end
        // of `expected`.
        if (at >= N || key != expected[at]) {
            why = what + " has the member \"" + key + "\" where " +
                  (at < N ? "\"" + std::string(expected[at]) + "\"" : std::string("nothing more")) + " belongs";
            return false;
        }
        ++at;
    }
    // A snapshot that ends after "maxTime" leaves `at` at 2, and the message names "starCount".
    if (at < optionalFrom) {
        why = what + " lacks \"" + std::string(expected[at]) + "\"";
        return false;
    }
    return true;
}

std::optional<SavedObject> ReadObject(const Json& element, size_t i, std::string& why) {
    const std::string what = "object " + std::to_string(i);
    if (!element.is_object()) {
        why = what + " is not a JSON object";
        return std::nullopt;
    }
    // With the layout settled, the lookups below can fail only on a value, not on a missing name.
    if (!SameLayout(element, kObjectMembers, kObjectMembers.size(), why, what)) return std::nullopt;
    SavedObject o;
    // Same order as the first six names of kObjectMembers, so k picks both the name and its
    // destination.
    float* floats[6] = {&o.position.x, &o.position.y, &o.position.z, &o.rotation.x, &o.rotation.y, &o.rotation.z};
    for (size_t k = 0; k < 6; ++k) {
        const std::optional<float> v = Number(element, kObjectMembers[k]);
        if (!v) {
            why = what + ": \"" + std::string(kObjectMembers[k]) + "\" is not a finite number";
            return std::nullopt;
        }
        *floats[k] = *v;
    }
    const std::optional<int> index = JsonGet<int>(element, "index");
    // Only the lower bound is known here; FitsTheLevel checks the upper one against kindCount.
    if (!index || *index < 0) {
        why = what + ": \"index\" is not a kind (a whole number from 0)";
        return std::nullopt;
    }
    o.index = *index;
    bool* flags[4] = {&o.isHold, &o.isText, &o.isButterfly, &o.isEgg};
    for (size_t k = 0; k < 4; ++k) {
        const std::optional<bool> v = JsonGet<bool>(element, kObjectMembers[7 + k]);
        if (!v) {
            why = what + ": \"" + std::string(kObjectMembers[7 + k]) + "\" is not true or false";
            return std::nullopt;
        }
        *flags[k] = *v;
    }
    // None of the three set is valid and means a regular object; the sum refuses two or more.
    if (int(o.isText) + int(o.isButterfly) + int(o.isEgg) > 1) {
        why = what + " claims more than one type";
        return std::nullopt;
    }
    return o;
}

// Whether the objects can be a level in progress of the level the rules describe.
bool FitsTheLevel(const std::vector<SavedObject>& objects, const SnapshotRules& rules, std::string& why) {
    // ToJson leaves the member out when there are no objects, which the layout check already
    // refuses; this catches an explicit empty list.
    if (objects.empty()) {
        why = "it holds no object (a level without objects is already won)";
        return false;
    }
    struct Kind {
        int count = 0;
        // Points into `objects`, which stays unchanged for as long as the map lives.
        const SavedObject* first = nullptr;
    };
    std::map<int, Kind> kinds;
    int held = 0;
    for (const SavedObject& o : objects) {
        if (o.index >= rules.kindCount) {
            why = "kind " + std::to_string(o.index) + " does not exist on this level (" +
                  std::to_string(rules.kindCount) + " kinds)";
            return false;
        }
        // The egg flag has to equal the level's for each object, whereas a butterfly level may
        // also hold objects that are not butterflies.
        if (o.isEgg != rules.eggLevel || (o.isButterfly && !rules.butterflyLevel)) {
            why = "kind " + std::to_string(o.index) + " has a type this level does not have";
            return false;
        }
        Kind& k = kinds[o.index];
        // Each object is compared with the first of its kind. isEgg needs no comparison, as the
        // check above has already fixed it for the whole level.
        if (k.first && (k.first->isText != o.isText || k.first->isButterfly != o.isButterfly)) {
            why = "the objects of kind " + std::to_string(o.index) + " disagree about their type";
            return false;
        }
        if (!k.first) k.first = &o;
        ++k.count;
        if (o.isHold) ++held;
    }
    // Triples leave the level whole, so every kind still there has all three.
    for (const auto& [index, k] : kinds) {
        // Objects in the tray count as well, so a kind with two on the ball and one held passes.
        // Kinds that are gone altogether never enter the map.
        if (k.count != 3) {
            why = "kind " + std::to_string(index) + " has " + std::to_string(k.count) + " objects instead of 3";
            return false;
        }
        // One question per kind is enough, since its objects agree on their type by now. Without a
        // templateExists function the check is skipped.
        if (rules.templateExists && !rules.templateExists(*k.first)) {
            why = "kind " + std::to_string(index) + " names a template that no longer exists";
            return false;
        }
    }
    // Held objects are counted across all kinds: 7 pass, 8 are refused.
    if (held > LevelSnapshot::kTraySlots) {
        why = std::to_string(held) + " objects in a tray of " + std::to_string(LevelSnapshot::kTraySlots) + " slots";
        return false;
    }
    return true;
}

}  // namespace

// The order of these assignments is the stored format.
Json LevelSnapshot::ToJson() const {
    Json doc = Json::object();
    doc["remainTime"] = remainTime;
    doc["maxTime"] = maxTime;
    doc["starCount"] = starCount;
    for (const SavedObject& o : objects) {
        Json e = Json::object();
        e["posx"] = o.position.x;
        e["posy"] = o.position.y;
        e["posz"] = o.position.z;
        e["rotx"] = o.rotation.x;
        e["roty"] = o.rotation.y;
        e["rotz"] = o.rotation.z;
        e["index"] = o.index;
        e["isHold"] = o.isHold;
        e["isText"] = o.isText;
        e["isButterfly"] = o.isButterfly;
        e["isEgg"] = o.isEgg;
        // Created with its first element: no objects, no member.
        doc["dragableObjs"].push_back(std::move(e));
    }
    return doc;
}

// `why` is written only on failure. The result is built in a local snapshot and returned after the
// last check, so a caller never receives part of a level.
std::optional<LevelSnapshot> LevelSnapshot::Read(const std::string& text, const SnapshotRules& rules,
                                                 std::string& why) {
    const JsonResult parsed = ParseJson(text);
    if (!parsed.Ok()) {
        why = "it is not JSON (" + parsed.error + ")";
        return std::nullopt;
    }
    const Json& doc = parsed.value;
    if (!doc.is_object()) {
        why = "it is not a JSON object";
        return std::nullopt;
    }
    // Has to come before doc["dragableObjs"] below, which reads from a const document and needs
    // the member to exist.
    if (!SameLayout(doc, kTopMembers, kTopMembers.size(), why, "the snapshot")) return std::nullopt;

    LevelSnapshot s;
    const std::optional<float> remain = Number(doc, "remainTime");
    const std::optional<float> max = Number(doc, "maxTime");
    const std::optional<int> stars = JsonGet<int>(doc, "starCount");
    // No time left is a valid state, but maxTime must be above 0.
    if (!remain || *remain < 0) {
        why = "\"remainTime\" is not a time (a finite number from 0)";
        return std::nullopt;
    }
    if (!max || *max <= 0) {
        why = "\"maxTime\" is not a time (a finite number above 0)";
        return std::nullopt;
    }
    if (!stars || *stars < 0) {
        why = "\"starCount\" is not a count (a whole number from 0)";
        return std::nullopt;
    }
    s.remainTime = *remain;
    s.maxTime = *max;
    s.starCount = *stars;

    const Json& list = doc["dragableObjs"];
    if (!list.is_array()) {
        why = "\"dragableObjs\" is not a list";
        return std::nullopt;
    }
    s.objects.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        std::optional<SavedObject> o = ReadObject(list[i], i, why);
        // ReadObject has already put the reason, with the number of the object, into `why`.
        if (!o) return std::nullopt;
        s.objects.push_back(*o);
    }
    if (!FitsTheLevel(s.objects, rules, why)) return std::nullopt;
    return s;
}

}  // namespace pl
