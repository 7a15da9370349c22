#pragma once

#include <QtGlobal>

#include <memory>

namespace oryn {

struct YCbCrFrame;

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

/// The most bytes of code values held at once.
inline constexpr qint64 kMostBytes = qint64(320) << 20;

/// Files `values` for the image known by `imageKey`, replacing what that key had,
/// on behalf of `owner` (the decoder that made them).
void keep(const void* owner, qint64 imageKey, std::shared_ptr<const YCbCrFrame> values);

/// Lets go of everything `owner` filed: a decoder that closes takes its pictures'
/// code values with it, so none outlive the work that needed them.
void forget(const void* owner);

/// The code values filed for the image known by `imageKey`; null when none are held.
std::shared_ptr<const YCbCrFrame> find(qint64 imageKey);

} // namespace DecodedCodeValues

} // namespace oryn
