#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <expected>

namespace oryn {

/// Whole-buffer gzip (RFC 1952) files, as `gzip` and `gunzip -t` read them.
namespace Gzip {

/// The bytes in one gzip member at the default compression level.
std::expected<QByteArray, QString> compress(QByteArrayView bytes);
/// The bytes of a gzip file. Fails with a readable reason on anything that is not
/// one complete gzip stream (a truncated file, a bad checksum, trailing bytes),
/// and when the output would exceed `maxBytes`, so a small file cannot expand
/// into memory without bound.
std::expected<QByteArray, QString> decompress(QByteArrayView bytes, qint64 maxBytes);
/// Whether `bytes` start like a gzip file (its two magic bytes).
bool looksCompressed(QByteArrayView bytes);

} // namespace Gzip
} // namespace oryn
