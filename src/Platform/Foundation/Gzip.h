#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <expected>

namespace oryn {

/// Whole-buffer gzip (RFC 1952) files, as `gzip` and `gunzip -t` read them.
namespace Gzip {

/// zlib's fastest level: several times quicker than the default on JSON, somewhat larger.
inline constexpr int kFastest = 1;
/// zlib's default level.
inline constexpr int kDefault = -1;

/// The bytes in one gzip member at compression `level` (1 fastest … 9 smallest).
std::expected<QByteArray, QString> compress(QByteArrayView bytes, int level = kDefault);
/// The bytes of a gzip file. Fails with a readable reason on anything that is not
/// one complete gzip stream (a truncated file, a bad checksum, trailing bytes),
/// and when the output would exceed `maxBytes`, so a small file cannot expand
/// into memory without bound; when the system has not that much memory free, it
/// fails with ReaderMemory::needsMoreMemory(). Nothing throws.
std::expected<QByteArray, QString> decompress(QByteArrayView bytes, qint64 maxBytes);
/// Whether `bytes` start like a gzip file (its two magic bytes).
bool looksCompressed(QByteArrayView bytes);

} // namespace Gzip
} // namespace oryn
