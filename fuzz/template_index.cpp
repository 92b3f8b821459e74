// A template folder's index.json comes from the install, which the player's disk can
// damage: any text loads only templates that exist in the folder, each once, and never
// reads outside it.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "FuzzCheck.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/Resources.h"
#include "platform/Scene.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    PL_FUZZ_CHECK(out.good(), "writing the fixture");
}

// An asset root with templates/Pack/{apple,pear}.json and, beside the folder, a template
// the index must never reach.
const fs::path& Root() {
    static const fs::path root = [] {
        std::string dir = (fs::temp_directory_path() / "pl_fuzz_templates_XXXXXX").string();
        PL_FUZZ_CHECK(mkdtemp(dir.data()) != nullptr, "temporary folder");
        fs::create_directories(fs::path(dir) / "templates" / "Pack");
        Write(fs::path(dir) / "templates" / "Pack" / "apple.json", R"({"kind":"object"})");
        Write(fs::path(dir) / "templates" / "Pack" / "pear.json", R"({"kind":"object","name":"pear"})");
        Write(fs::path(dir) / "templates" / "outside.json", R"({"kind":"object"})");
        return fs::path(dir);
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Write(Root() / "templates" / "Pack" / "index.json", std::string(reinterpret_cast<const char*>(data), size));
    // One scene for every input (making one is most of an input's time); a fresh
    // Resources reads the folder again.
    static pl::Log& log = *[] {
        auto* quiet = new pl::Log;
        quiet->SetEnabled(false);
        return quiet;
    }();
    static pl::Scene& scene = *new pl::Scene(pl::SceneDef{.log = &log});
    pl::Resources resources(scene, Root().string());
    std::set<std::string> names;
    for (const pl::Prefab* p : resources.LoadAll("Pack")) {
        PL_FUZZ_CHECK(p != nullptr, "no empty slot");
        PL_FUZZ_CHECK(p->Name() == "apple" || p->Name() == "pear", "only the folder's templates load");
        PL_FUZZ_CHECK(names.insert(p->Name()).second, "each template once");
    }
    return 0;
}
