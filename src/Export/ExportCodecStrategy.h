#pragma once

namespace oryn {

enum class ExportCodecStrategy { auto_, h264Compatible, hevcEfficient };

} // namespace oryn
