#pragma once

#include "Platform/Media/YCbCrFrame.h"

#include <QtGlobal>

#include <memory>

namespace oryn {

/// The code values a decoded picture was converted from, kept beside its RGB image
/// and found by the image's `QImage::cacheKey()`: for a node that must work on the
/// file's own Y'CbCr rather than on RGB, which clips whatever a noisy or saturated
/// picture holds outside its range (a red field's noise above 255 is cut off, and
/// averaging what is left pulls the colour towards grey).
///
/// Only a decoder asked to keep them files them (`VideoFrameGenerator::
/// setKeepsCodeValues`), and only for an image that is the frame as decoded: its
/// size, upright, square pixels, SDR. The shelf holds a bounded number of bytes;
/// the pictures filed longest ago go first, so a reader must work without them
/// (from the image) when they are gone. Safe to use from several threads.
namespace DecodedCodeValues {

/// A decoded picture's 8-bit 4:2:0 code values as its file stores them, a byte a
/// level, each plane's rows packed without padding (the chroma at half size each
/// way, rounded up), with the file's matrix and range.
struct PackedPlanes {
    int width = 0, height = 0;
    bool fullRange = false;
    YCbCrFrame::Matrix matrix = YCbCrFrame::Matrix::bt709;
    const quint8* luma = nullptr;
    const quint8* cb = nullptr;
    const quint8* cr = nullptr;
    std::unique_ptr<quint8[]> bytes; ///< what the planes point into

    int chromaWidth() const { return (width + 1) / 2; }
    int chromaHeight() const { return (height + 1) / 2; }
    qint64 byteCount() const { return qint64(width) * height + 2 * qint64(chromaWidth()) * chromaHeight(); }
    bool isNull() const { return width <= 0 || height <= 0 || !luma || !cb || !cr; }

    /// The planes of a decoded frame when it is 8-bit planar 4:2:0 of the standard
    /// transfer, as it is; null otherwise.
    static std::shared_ptr<const PackedPlanes> of(const AVFrame* frame);
};

/// The most bytes of code values held at once.
inline constexpr qint64 kMostBytes = qint64(320) << 20;

/// Files `values` for the image known by `imageKey`, replacing what that key had,
/// on behalf of `owner` (the decoder that made them).
void keep(const void* owner, qint64 imageKey, std::shared_ptr<const PackedPlanes> values);

/// Lets go of everything `owner` filed: a decoder that closes takes its pictures'
/// code values with it, so none outlive the work that needed them.
void forget(const void* owner);

/// The code values filed for the image known by `imageKey`; null when none are held.
std::shared_ptr<const PackedPlanes> find(qint64 imageKey);

} // namespace DecodedCodeValues

} // namespace oryn
