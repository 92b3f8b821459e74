/*
 * Builds the name-to-picture table from JSON text and answers lookups by name. Load reads the file
 * and hands its text to Parse, which validates entry by entry, so one bad entry does not cost the
 * others. Both start by clearing the table, so a failed reload leaves it empty rather than stale.
 */
#include "platform/SpriteIndex.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Log.h"

namespace pl {

bool SpriteIndex::Load(const std::string& assetRoot, Log& log) {
    sprites_.clear();
    const std::string index = assetRoot + "/sprites/index.json";
    std::ifstream in(index);
    if (!in) {
        log.Warning("sprites: no index at " + index);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Pictures are named relative to the root, as every other asset is: whoever loads them
    // joins the root itself, and a relative root must not be joined twice.
    return Parse(text.str(), "sprites", log);
}

bool SpriteIndex::Parse(std::string_view json, const std::string& folder, Log& log) {
    sprites_.clear();
    // With exceptions switched off, broken JSON comes back as a discarded value, which the next
    // test catches.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log.Error("sprites: index is not a JSON object");
        return false;
    }
    for (const auto& [name, entry] : doc.items()) {
        // The order matters: a const JSON object must not be indexed with a key it lacks, so
        // contains comes first.
        if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) {
            log.Error("sprites: entry \"" + name + "\" has no file");
            continue;
        }
        SpriteInfo info;
        info.path = folder + "/" + entry["file"].get<std::string>();
        if (entry.contains("border")) {
            const auto& b = entry["border"];
            bool ok = b.is_array() && b.size() == 4;
            for (size_t i = 0; ok && i < 4; ++i) ok = b[i].is_number() && b[i].get<double>() >= 0;
            // A bad border does not drop the sprite: info.border keeps its zeros, and HasBorder is
            // then false.
            if (!ok) {
                log.Error("sprites: entry \"" + name + "\" has a malformed border; drawn unsliced");
            } else {
                for (size_t i = 0; i < 4; ++i) info.border[i] = b[i].get<float>();
            }
        }
        sprites_[name] = std::move(info);
    }
    return true;
}

const SpriteInfo* SpriteIndex::Find(std::string_view name) const {
    // The returned pointer is good until the next Load or Parse clears the table.
    auto it = sprites_.find(std::string(name));
    return it == sprites_.end() ? nullptr : &it->second;
}

}  // namespace pl
