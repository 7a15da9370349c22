#pragma once

#include <QString>
#include <QtGlobal>

namespace oryn {

namespace ByteCountText {

/// A file or data size as people read one, in decimal units: whole kilobytes under a
/// megabyte (at least "1 KB" for a file that is not empty), then megabytes,
/// gigabytes and terabytes with one decimal ("12 KB", "12.3 MB", "1.0 GB"). A size
/// that rounds up to the next unit is written in it (999,999,999 bytes is "1.0 GB").
/// Nothing and less than nothing are "0 KB".
QString format(qint64 bytes);

} // namespace ByteCountText

} // namespace oryn
