#pragma once
// The UI sprites of the asset root: sprites/index.json maps a name to its picture and
// nine-slice border,
//   {"panel": {"file": "panel.png", "border": [48, 48, 48, 48]}, ...}
// with the border in picture pixels, left, bottom, right, top. Entries that do not fit
// that shape are logged and skipped; the rest still load.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pl {

class Log;

struct SpriteInfo {
    std::string path;  // the picture: `folder`/file, so relative to the asset root after Load
    std::array<float, 4> border{0, 0, 0, 0};  // left, bottom, right, top
    bool HasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
};

class SpriteIndex {
public:
    // Reads <assetRoot>/sprites/index.json. A missing or malformed file is logged and
    // leaves the index empty; returns whether the file was read.
    bool Load(const std::string& assetRoot, Log& log);
    // Parses the text of an index whose pictures lie in `folder`.
    bool Parse(std::string_view json, const std::string& folder, Log& log);

    const SpriteInfo* Find(std::string_view name) const;
    size_t Size() const { return sprites_.size(); }

private:
    std::unordered_map<std::string, SpriteInfo> sprites_;
};

}  // namespace pl
