#pragma once

#include "Core/Models/Video/ScalerConfig.h"

#include <QImage>
#include <QList>
#include <QSizeF>

#include <optional>

namespace oryn {

struct Effect;

/// The video scaler's drawing: a clip's decoded picture conformed by its
/// `ScalerConfig` into a frame-sized picture, which the placement then moves like
/// any frame-sized layer.
///
/// A target size of another aspect than the frame's is a box of that aspect
/// centred in the frame (transparent around it). In the box: the kept part of the
/// source (the crop margins removed) is fitted (fit), covers the box (fill, AI
/// subject reframe), keeps one source pixel per programme pixel (none) or is fitted
/// and scaled (custom); then moved by the offset (programme pixels, y down) and
/// turned by the rotation about its centre. What the picture leaves of the box is
/// padded: black, a solid colour, the picture itself filling the box and blurred,
/// or the picture mirrored at its edges.
namespace VideoScaler {

/// The configuration of the clip's first enabled "spatial_conform" effect's
/// "config"; keys it lacks take their defaults. None without one, or when it does
/// not read (logged).
std::optional<ScalerConfig> configOf(const QList<Effect>& effects);

/// `picture` conformed into a `frame`-sized picture of a `project`-sized programme.
QImage conform(const QImage& picture, const ScalerConfig& config, QSize frame, QSizeF project);

/// The blur radius of the blurred background, in pixels, for a box `boxHeight` tall.
double backgroundBlurRadius(double boxHeight);

} // namespace VideoScaler

} // namespace oryn
