#pragma once

#include <QString>
#include <QStringList>

namespace oryn {

class EffectNodeRegistry;

/// The video filter library as effect nodes: colour (brightness and contrast,
/// hue and saturation, levels, vignette, posterize), blur and sharpen (Gaussian,
/// directional, motion, prism and zoom blur, unsharp mask, sharpen, glow,
/// bloom), distortion (bump, fisheye, twirl, ripple, warp, kaleidoscope,
/// chromatic aberration), stylize (pixelate, halftone, emboss, comic book) and
/// the checker and noise generators (`FilterKernels` draws them).
///
/// Each runs on the clip's decoded picture; sizes are in project pixels, so a
/// preview at half size blurs by half as many of its own pixels. Filters that work
/// on a pixel's neighbours (sharpen, unsharp mask, emboss, comic book, halftone)
/// draw a picture smaller than its project on it enlarged toward the project's
/// size, so an export at any size looks like the full-size one brought down. Noise is seeded
/// by the clip and its frame. Curves and the keys are the colour grading and
/// compositing nodes.
namespace FilterNodes {

/// The node types, in library order.
QStringList types();

void registerAll(EffectNodeRegistry& registry);

} // namespace FilterNodes

} // namespace oryn
