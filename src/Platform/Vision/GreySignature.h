#pragma once

#include <QByteArray>

class QImage;

/// A tiny grey-level picture of a frame: Rec. 709 luma, reduced by area averaging
/// and stretched to a square, `side` × `side` bytes row by row. The scaler is fixed
/// (OpenCV's area average), so a frame gives the same bytes on every machine.
namespace oryn::GreySignature {

/// Empty when the image is null or `side` is not positive.
QByteArray fromImage(const QImage& image, int side);

} // namespace oryn::GreySignature
