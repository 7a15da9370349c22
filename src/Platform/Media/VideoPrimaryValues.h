#pragma once

#include <array>

namespace oryn {

/// Lift, gamma and gain as OpenColorIO's primary grading takes them in its video
/// style: per channel red, green, blue, then a master that acts on all three
/// (added for lift, multiplied for gamma and gain). Neutral is lift 0, gamma 1,
/// gain 1.
struct VideoPrimaryValues {
    std::array<double, 4> lift{0, 0, 0, 0};
    std::array<double, 4> gamma{1, 1, 1, 1};
    std::array<double, 4> gain{1, 1, 1, 1};

    bool isIdentity() const { return *this == VideoPrimaryValues{}; }
    bool operator==(const VideoPrimaryValues&) const = default;
};

} // namespace oryn
