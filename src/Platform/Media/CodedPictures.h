#pragma once

#include "Platform/Media/VideoPicture.h"

#include <QtGlobal>

#include <cstdint>

class QImage;

namespace oryn {

/// The encoder's own code values of pictures a node made from code values (the
/// denoiser works on the file's Y'CbCr), kept beside their RGB images and found by
/// the image's `QImage::cacheKey()`: the RGB of a saturated colour clips whatever
/// noise is left on it, so the RGB coded again is off the colour by what was
/// clipped, where the code values the picture was made from are not. A picture
/// written in place afterwards has another key and finds nothing.
///
/// The values are 8-bit 4:2:0 video-range BT.709, what the movie encoder writes.
/// Filed only for pictures drawn for an encoder, and held until it takes them, at
/// most a bounded number of bytes: the pictures filed longest ago go first (and
/// are then encoded from their RGB).
/// Safe to use from several threads.
namespace CodedPictures {

/// 8-bit planes of one picture: the luma at its size, the chroma at half size each
/// way (rounded up).
struct PlaneRows {
    int width = 0, height = 0;
    const std::uint8_t* luma = nullptr;
    qsizetype lumaStride = 0;
    const std::uint8_t* cb = nullptr;
    const std::uint8_t* cr = nullptr;
    qsizetype chromaStride = 0;
};

/// The most bytes held at once.
inline constexpr qint64 kMostBytes = qint64(128) << 20;

/// Copies `planes` as the code values of `picture` (of their size, else nothing is
/// kept), replacing what its key had.
void keep(const QImage& picture, const PlaneRows& planes);

/// The encoder-ready picture of `picture`'s code values, carrying `picture` itself
/// for an encoder that takes RGB; null when none are held. What is taken is held no
/// more.
VideoPicture take(const QImage& picture);

/// How many pictures' code values are held (for tests).
int held();

} // namespace CodedPictures

} // namespace oryn
