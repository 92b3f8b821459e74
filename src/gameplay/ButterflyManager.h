#pragma once
// Prepares the flying butterflies when the play scene starts: loads the templates of
// "PackButterflies" (keyed by name) and "PackButterflyWings", and warms the object pool
// with one instance of every flying butterfly, so that the first match of butterflies
// creates nothing. Also spawns a flying butterfly by the colour word of a wing's name.
//
// The loading happens when the manager is created (Awake), so the template builders must
// be registered first: the play scene creates it right after them.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MathTypes.h"
#include "platform/Singleton.h"

namespace pl {

class Butterfly;
class Prefab;

class ButterflyManager : public SingletonMono<ButterflyManager> {
public:
    static constexpr const char* kButterflyFolder = "PackButterflies";
    static constexpr const char* kWingFolder = "PackButterflyWings";

    // The flying butterfly whose colour word `wingName` contains: "orange", else "yellow",
    // else "purple" (tested in that order) -> "butterfly_<colour>", taken from the pool,
    // placed and sent off. Null for a name with none of the three words or a colour whose
    // template is missing.
    Butterfly* SpawnButterfly(std::string_view wingName, const Vec3& position);
    // The keyed template from the pool, placed at `position` and sent off; null without it.
    Butterfly* SpawnObject(const std::string& key, const Vec3& position);
    // The first wing template named exactly `name`, or null.
    const Prefab* FindWing(std::string_view name) const;
    const std::vector<const Prefab*>& GetButterflyWings() const { return _butterflyWings; }
    const std::map<std::string, const Prefab*>& Butterflies() const { return _butterflies; }

protected:
    void Awake() override;

private:
    std::map<std::string, const Prefab*> _butterflies;
    std::vector<const Prefab*> _butterflyWings;
};

}  // namespace pl
