#pragma once

#include "Core/Store/Inspector/VideoGradeControl.h"

#include <array>

namespace oryn {

struct Clip;

/// One value per grade control, in the order of VideoGradeControl.
struct VideoGradeValues {
    std::array<double, 9> values{};

    double operator[](VideoGradeControl control) const { return values[static_cast<size_t>(control)]; }
    double& operator[](VideoGradeControl control) { return values[static_cast<size_t>(control)]; }

    /// What the clip's first enabled "color_grade" effect holds: each key read as a
    /// number (an integer converts), anything else or a missing key or effect as 0.
    static VideoGradeValues stored(const Clip& clip);
    /// Writes all nine into the effect the renderers read: the clip's first enabled
    /// "color_grade", else a new enabled one. A switched-off grade is left as it is.
    void writeInto(Clip& clip) const;

    /// How much of the temperature and tint an automatic white balance keeps.
    static constexpr double kWhiteBalanceKeep = 0.15;
    /// The automatic white balance: temperature and tint brought 85 % of the way
    /// to neutral, and to neutral once within half a step of it.
    VideoGradeValues whiteBalanced() const;

    bool operator==(const VideoGradeValues&) const = default;
};

} // namespace oryn
