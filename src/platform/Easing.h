#pragma once
// Penner's easing curves, addressed by name. Every curve maps progress t in [0, 1] to
// eased progress with f(0) = 0 and f(1) = 1; the Back and Elastic families overshoot in
// between, so whatever consumes the result must accept values outside [0, 1].
#include <optional>
#include <string_view>

namespace pl {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// The easing of every tween that names none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

class Easing {
public:
    static constexpr int kCount = int(Ease::InOutBounce) + 1;

    // Progress outside [0, 1] is clamped first, so callers need not guard the ends.
    static float Evaluate(Ease ease, float t);
    // Exact, case-sensitive Penner name ("OutBack"); empty for a name we do not know, so
    // data read from a file can be checked and logged by its reader.
    static std::optional<Ease> FromName(std::string_view name);
    static std::string_view Name(Ease ease);
};

}  // namespace pl
