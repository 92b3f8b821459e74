// The saved level is text in the profile, which a damaged disk or another build can have
// changed: any text is either restored whole, and then reads back the same from what the
// game would write again, or refused with a reason.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "gameplay/LevelSnapshot.h"
#include "platform/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A level of eight kinds with butterflies and eggs, where kind 5 lost its template: the
    // rules cover every refusal the game makes.
    pl::SnapshotRules rules{.kindCount = 8, .butterflyLevel = true, .eggLevel = true,
                            .templateExists = [](const pl::SavedObject& o) { return o.index != 5; }};
    std::string why;
    const auto snapshot = pl::LevelSnapshot::Read(text, rules, why);
    if (!snapshot) {
        PL_FUZZ_CHECK(!why.empty(), "a refused snapshot says why");
        return 0;
    }
    PL_FUZZ_CHECK(std::isfinite(snapshot->remainTime) && snapshot->remainTime >= 0, "remaining time is a time");
    PL_FUZZ_CHECK(std::isfinite(snapshot->maxTime) && snapshot->maxTime > 0, "level time is a time");
    PL_FUZZ_CHECK(!snapshot->objects.empty() && snapshot->objects.size() % 3 == 0, "kinds come in threes");
    for (const pl::SavedObject& o : snapshot->objects) {
        PL_FUZZ_CHECK(o.index >= 0 && o.index < rules.kindCount && o.index != 5, "every kind can be built");
        PL_FUZZ_CHECK(std::isfinite(o.position.x) && std::isfinite(o.position.y) && std::isfinite(o.position.z),
                      "positions are finite");
    }
    std::string again;
    const auto reread = pl::LevelSnapshot::Read(snapshot->ToJson().dump(), rules, again);
    PL_FUZZ_CHECK(reread.has_value(), "what the game writes it reads back");
    PL_FUZZ_CHECK(reread->ToJson() == snapshot->ToJson(), "the round trip changes nothing");
    return 0;
}
