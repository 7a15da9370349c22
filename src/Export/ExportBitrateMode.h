#pragma once

#include <QtGlobal>

namespace oryn {

enum class ExportBitrateMode { low, medium, high };

/// 4, 8 and 16 Mbit/s.
qint64 targetBitrate(ExportBitrateMode mode);

} // namespace oryn
