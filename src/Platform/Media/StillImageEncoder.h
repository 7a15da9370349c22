#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <expected>

namespace oryn::StillImageEncoder {

/// The file formats a still can be written in.
enum class StillFormat { jpeg, png, tiff, webp };

/// One picture as the bytes of a whole file of `kind`. Every kind is encoded by
/// FFmpeg's own image encoders, so what is written does not depend on which Qt
/// image plugins happen to be installed (a missing plugin must never turn a WebP
/// request into some other format). `quality` (0…1) applies to JPEG and WebP.
/// The error names the format that could not be written and why.
std::expected<QByteArray, QString> encode(const QImage& image, StillFormat kind, double quality);

} // namespace oryn::StillImageEncoder
