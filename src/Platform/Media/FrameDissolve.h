#pragma once

#include <QImage>
#include <QList>

namespace oryn {

/// Sums whole frames weighted by their opacities: the picture of a cross dissolve.
/// Frames are RGB32 of one size; weights are clamped to 0…1 and, should they add up
/// to more than 1, the last ones are cut so that they do not. Works in the frames'
/// own (gamma-encoded) values, like a mix of the encoded YUV samples, and rounds so
/// that weights adding up to 1 leave equal frames exactly as they are.
QImage weightedSum(const QList<QImage>& frames, const QList<float>& weights);

} // namespace oryn
