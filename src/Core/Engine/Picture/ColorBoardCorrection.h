#pragma once

#include <array>

namespace oryn {

/// The colour board's corrections as the picture uses them, per tonal range in
/// the order master, shadows, midtones, highlights, on the scales the board's
/// readout states: a colour push toward `hueDegrees` of strength `push` (−1…1,
/// negative toward the complement), a saturation factor 1 + `saturation`
/// (−1…1) and an exposure change of `exposure` EV (−1…1).
struct ColorBoardCorrection {
    std::array<double, 4> hueDegrees{180, 180, 180, 180};
    std::array<double, 4> push{};
    std::array<double, 4> saturation{};
    std::array<double, 4> exposure{};

    bool isNeutral() const
    {
        return push == std::array<double, 4>{} && saturation == std::array<double, 4>{}
        && exposure == std::array<double, 4>{};
    }
    bool operator==(const ColorBoardCorrection&) const = default;
};

} // namespace oryn
