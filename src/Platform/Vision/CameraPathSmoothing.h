#pragma once

#include "Platform/Vision/CameraPathOptions.h"
#include "Platform/Vision/CameraTransform.h"

#include <QList>
#include <QSize>

namespace oryn {

/// The corrections that steady a measured camera path (libvidstab's path
/// smoothing, limits and optimal zoom): one per motion, to be applied with
/// `StabilizationWarp`.
namespace CameraPathSmoothing {

/// `motions` as `CameraMotionDetector` measured them on pictures of `size`; an
/// empty list for an empty one or an unusable size.
QList<CameraTransform> corrections(const QList<CameraTransform>& motions, QSize size, const CameraPathOptions& options);

} // namespace CameraPathSmoothing

} // namespace oryn
