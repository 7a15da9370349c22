#pragma once

#include "Platform/Net/NetError.h"

#include <QByteArray>
#include <QByteArrayView>

#include <expected>

namespace oryn {

/// Undoes the Content-Encoding of a reply body ("gzip", "x-gzip", "deflate" in
/// its zlib or raw form, "identity", or a comma-separated list of them applied in
/// order). The client decodes replies itself rather than leaving it to the
/// network stack, so that
///  - a body that does not decode (corrupt, cut off, an unknown encoding) is an
///    error, never a shortened body, and
///  - `maxBytes` caps the decoded size, so a small compressed bomb is refused
///    before it is inflated past the cap.
std::expected<QByteArray, NetError> decodeHttpContent(QByteArrayView contentEncoding, QByteArrayView body,
                                                      qint64 maxBytes);

} // namespace oryn
