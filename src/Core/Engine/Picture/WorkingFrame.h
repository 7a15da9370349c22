#pragma once

#include <QImage>
#include <QSize>

namespace oryn {

/// The one colour rule of the picture engine.
///
/// Pictures are decoded once into 32-bit RGB (the decoder's output, sRGB-encoded,
/// the timeline's colour space). Effects that belong to the decoded picture itself
/// (the grade, whose kernel works in linear light internally and writes back to the
/// encoded values) run there, before the picture is placed. Placing converts it
/// once into the working format: 16 bits per channel, RGBA, premultiplied alpha.
/// Geometry, opacity, blending, transitions, titles and generators all composite
/// in the working format, so stacked layers and dissolves do not round to 8 bits at
/// every step. The finished frame is converted once to the output format (opaque
/// 32-bit RGB over black) for the viewer or the encoder.
///
/// An 8-bit value v becomes v × 257 and comes back exactly, so a picture drawn at
/// identity passes through bit for bit.
namespace WorkingFrame {

inline constexpr QImage::Format kFormat = QImage::Format_RGBA64_Premultiplied;

/// A transparent working frame.
QImage transparent(QSize size);
/// Any picture in the working format (shared when it already is).
QImage fromPicture(const QImage& picture);
/// The finished frame as opaque 32-bit RGB over black.
QImage toOutput(const QImage& working);

} // namespace WorkingFrame

} // namespace oryn
