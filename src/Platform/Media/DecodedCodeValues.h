#pragma once

#include "Platform/Media/YCbCrFrame.h"

#include <QtGlobal>

#include <functional>
#include <memory>

class QImage;

namespace oryn {

/// The code values a decoded picture was converted from, kept beside its RGB image
/// and found by the image's `QImage::cacheKey()`: for a node that must work on the
/// file's own Y'CbCr rather than on RGB, which clips whatever a noisy or saturated
/// picture holds outside its range (a red field's noise above 255 is cut off, and
/// averaging what is left pulls the colour towards grey).
///
/// Only a decoder asked to keep them files them (`VideoFrameGenerator::
/// setKeepsCodeValues`), and only for an image that is the frame as decoded: its
/// size, upright, square pixels, SDR. The picture itself holds them: they go when
/// its last copy goes (or its decoder closes), so a reader that holds a picture
/// finds them, and one that holds a copy written since (another key) does not and
/// works from the image. Safe to use from several threads.
///
/// A decoder may also hand out such a picture before converting it to RGB
/// (`VideoFrameGenerator::setDefersConversion`), for a node that works from the code
/// values alone: its pixels are undefined until `convert` is called for it, which
/// converts them in place, once, exactly as the decoder would have.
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

/// What a decoded picture carries for its code values: made before the picture,
/// held by it (see `FramePool::takeWithStride`'s companion), and filed under its key
/// once it exists. Opaque outside the decoder.
class Attachment;

/// An attachment of `values` (null for none), with the conversion of the picture's
/// RGB left to `convert` when one is given: it is run once, by the first reader
/// that asks (see `convert`), and must write every pixel.
std::shared_ptr<Attachment> attach(std::shared_ptr<const PackedPlanes> values, std::function<void()> conversion = {});

/// Files `attachment` under the key of the image that holds it, on behalf of
/// `owner` (the decoder that made it), replacing what that key had. The shelf holds
/// it only while the image does.
void keep(const void* owner, qint64 imageKey, const std::shared_ptr<Attachment>& attachment);

/// Lets go of everything `owner` filed: a decoder that closes takes its pictures'
/// code values with it, so none outlive the work that needed them. A picture still
/// waiting for its conversion keeps that, and converts when asked.
void forget(const void* owner);

/// The code values filed for the image known by `imageKey`; null when none are held.
std::shared_ptr<const PackedPlanes> find(qint64 imageKey);

/// Makes `picture`'s pixels its RGB: one handed out before its conversion is
/// converted now, in place (every copy of it sees the pixels), once however many
/// threads ask; any other is left as it is. Call it before reading the pixels of a
/// picture that may come unconverted.
void convert(const QImage& picture);

/// Whether `picture` is still waiting for its conversion.
bool awaitsConversion(const QImage& picture);

/// How many conversions handed out pictures have waited for have been made, in
/// this process (for tests and measurements).
qint64 conversionsMade();

} // namespace DecodedCodeValues

} // namespace oryn
