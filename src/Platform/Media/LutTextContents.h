#pragma once

#include <array>
#include <vector>

namespace oryn {

/// What a cube or 3dl text says, normalised: an optional per-channel curve (a
/// shaper when a lattice follows it) and an optional lattice, each with the input
/// range it spans. Values are as the file means them (0…1 is black to white),
/// whatever the file's own number scale.
///
/// A picture goes through the curve first: its input is mapped from `curveMin`…
/// `curveMax` onto the curve's rows (clamped at the ends), or, when `curveIsMesh`,
/// the rows are the input levels of the lattice's points and the curve is read
/// backwards (input level to place). The result goes into the lattice, mapped from
/// `latticeMin`…`latticeMax` onto its points.
struct LutTextContents {
    int curveSize = 0; ///< rows of the curve; 0 when there is none
    std::vector<float> curve; ///< red, green, blue per row
    bool curveIsMesh = false;
    std::array<float, 3> curveMin{0, 0, 0};
    std::array<float, 3> curveMax{1, 1, 1};

    int latticeSize = 0; ///< points per side; 0 when there is none
    std::vector<float> lattice; ///< red, green, blue per point, red fastest
    std::array<float, 3> latticeMin{0, 0, 0};
    std::array<float, 3> latticeMax{1, 1, 1};
};

} // namespace oryn
