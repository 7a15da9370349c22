#pragma once

namespace oryn {

/// The encoder presets an export can ask for.
enum class ExportEncoderPreset { hevcHighestQuality, highestQuality, mediumQuality };

} // namespace oryn
