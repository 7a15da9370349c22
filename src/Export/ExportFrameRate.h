#pragma once

#include "Platform/Media/MediaTime.h"

namespace oryn {

enum class ExportFrameRate { fps24, fps30, fps60 };

/// 1/24, 1/30, 1/60 s.
MediaTime frameDuration(ExportFrameRate rate);

} // namespace oryn
