#pragma once
// The UI sprites: panels, buttons, bars, the ray background and the icons, all painted
// from signed distance shapes in one sticker style (a dark ink outline, a top-lit
// gradient, a gloss on the upper edge and a soft drop shadow).
#include <array>
#include <string>
#include <vector>

#include "content/Image.h"

namespace pl::content {

struct Sprite {
    std::string name;
    Image image;
    std::array<int, 4> border{0, 0, 0, 0};  // nine-slice: left, bottom, right, top (pixels)
};

class UiSprites {
public:
    static constexpr int kIconSize = 256;
    static std::vector<Sprite> All();
    // The title as a sticker: `text` (white on transparency, as a font draws it) filled in
    // cream over a navy outline and a soft shadow.
    static Image Title(const Image& text);
    static constexpr int kTitlePointSize = 150;
};

}  // namespace pl::content
