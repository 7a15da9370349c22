#pragma once

#include "Core/Models/CodableValue.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace oryn {

struct MaskLayer;

/// Where an effect applies when its masks limit it: one coverage value per pixel
/// (0 untouched … 1 fully changed) from the enabled masks, combined in order by
/// the composite mode.
///
/// - Shapes (rectangle, ellipse, diamond, rounded rectangle) by centre and size in
///   fractions of the picture, their edge feathered over "feather" pixels.
/// - Gradients rise from 0 at the start to 1 at the end along their direction
///   (fractions of the width, the height, their mean for diagonal, the distance
///   from the centre over half the diagonal for radial).
/// - A subject mask is the detected box as a feathered ellipse.
/// - Draw masks carry no path and are left out.
/// Each mask is inverted when asked, then scaled by its opacity. The first mask is
/// the start; each next one is combined with it: "Add" (sum, at most 1),
/// "Intersect" (product), "Subtract" (difference, at least 0), "Difference"
/// (absolute difference); any other mode intersects.
///
/// At most `kMaxMasks` masks count (the rest are left out and logged once), so a
/// frame's work stays bounded.
namespace EffectMasks {

inline constexpr int kMaxMasks = 32;

/// The masks a stored "masks" list holds that draw (enabled, not draw masks), in
/// order; unreadable entries are left out.
QList<MaskLayer> drawable(const CodableValue& stored);
/// The combined coverage of `masks` on a `size` picture; `pixelScale` turns a
/// feather in project pixels into picture pixels. None when no mask draws: the
/// effect applies everywhere.
std::optional<std::vector<float>> coverage(const QList<MaskLayer>& masks, const QString& mode, QSize size,
                                           double pixelScale);
/// `changed` mixed back towards `original` (same size, 32-bit) where the coverage
/// is below 1.
void limit(QImage& changed, const QImage& original, const std::vector<float>& coverage);

} // namespace EffectMasks

} // namespace oryn
