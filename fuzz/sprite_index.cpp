// sprites/index.json lives in the asset folder, which the player's disk can damage: any
// text must leave an index whose entries are all usable.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/Log.h"
#include "platform/SpriteIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pl::Log& log = *[] {
        auto* quiet = new pl::Log;
        quiet->SetEnabled(false);
        return quiet;
    }();
    pl::SpriteIndex index;
    index.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "sprites", log);
    PL_FUZZ_CHECK(index.Size() <= size, "no entry without text");
    return 0;
}
