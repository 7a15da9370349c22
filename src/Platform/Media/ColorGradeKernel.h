#pragma once

#include "Platform/Media/GradeSettings.h"

#include <QImage>

#include <array>

namespace oryn {

/// Our float-RGB grade kernels, applied in a fixed order: white balance and
/// exposure (per-channel gains in linear light), colour controls (saturation about Rec.709 luma, brightness offset,
/// contrast about mid-grey), highlight/shadow (a luma curve whose ratio scales the
/// pixel, so chroma is kept) and hue (a rotation about the grey axis).
///
/// Pixels are treated as sRGB-encoded values 0…1. Stages work on unclamped floats;
/// the result is clamped to 0…1 once, when it is written back to 8 bits.
/// Thread-safe: calls may run on any threads at once. `applyParallel` offers bands
/// to the shared compute pool (`DirectWork::compute()`) and grades bands itself too,
/// so it finishes even when every pool thread is busy, also when called from a task
/// of that pool.
namespace ColorGradeKernel {

/// One pixel's components (0…1, sRGB-encoded) through the enabled stages, unclamped.
std::array<float, 3> gradePixel(std::array<float, 3> rgb, const GradeSettings& settings);

/// Grades `image` in place (alpha is kept). An identity grade returns without
/// touching a single pixel. Formats other than 32-bit RGB are converted first.
void apply(QImage& image, const GradeSettings& settings);

/// The same, splitting the rows over `threads` workers (1 runs on the caller).
void applyParallel(QImage& image, const GradeSettings& settings, int threads);

/// The sRGB transfer function and its inverse (exposed for tests).
float srgbToLinear(float encoded);
float linearToSrgb(float linear);

} // namespace ColorGradeKernel
} // namespace oryn
