#pragma once

#include <vector>

namespace oryn {

/// Spatial filters on a matte (one float per pixel, 0 keyed out … 1 kept, rows of
/// `width`). Radii are in pixels, clamped to 64; work grows with the radius, not
/// its square.
namespace MatteFilters {

/// Whether a filter of `pixels` changes a matte at all (a radius that rounds to
/// at least one pixel).
bool changes(double pixels);
/// Erodes the kept part by `pixels` (> 0) or dilates it by −`pixels` (< 0): the
/// smallest (largest) value in a square of that radius.
void shrink(std::vector<float>& matte, int width, int height, double pixels);
/// Softens the matte's edge: two box passes of radius `pixels` each way.
void blur(std::vector<float>& matte, int width, int height, double pixels);

} // namespace MatteFilters

} // namespace oryn
