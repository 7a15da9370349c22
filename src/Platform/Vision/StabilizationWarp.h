#pragma once

#include "Platform/Vision/CameraTransform.h"

#include <QSize>

class QImage;

namespace oryn {

/// Moves a picture by a stabiliser's correction, with the mapping libvidstab's
/// transform uses (every output pixel read from the picture rotated and zoomed
/// about its centre and shifted), bilinear, so our frames match ffmpeg's
/// vidstabtransform. Safe on any thread, several pictures at once.
namespace StabilizationWarp {

enum class Edges { black, repeated };

/// `picture` moved by `correction`, which was worked out on pictures of
/// `measuredSize` (its shift is scaled to the picture's width). The picture
/// itself when there is nothing to move or a value is not a finite number.
QImage apply(const QImage& picture, const CameraTransform& correction, QSize measuredSize, Edges edges);

} // namespace StabilizationWarp

} // namespace oryn
