#pragma once

#include "Core/Models/AppPerformanceMode.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Media/MediaTime.h"

#include <QSize>
#include <QString>

#include <optional>

namespace oryn {

/// The output shapes of a movie export.
enum class ExportPreset { youtube16x9, reels9x16, square1x1 };
template <>
struct EnumTraits<ExportPreset> {
    static constexpr std::array<EnumCase<ExportPreset>, 3> cases{{{ExportPreset::youtube16x9, "youtube16x9"},
                                                                  {ExportPreset::reels9x16, "reels9x16"},
                                                                  {ExportPreset::square1x1, "square1x1"}}};
};
/// "1920x1080", "1080x1920", "1080x1080".
QString resolution(ExportPreset preset);
QSize renderSize(ExportPreset preset);

enum class ExportFileFormat { mp4, mov };
enum class ExportFrameRate { fps24, fps30, fps60 };
enum class ExportCodecStrategy { auto_, h264Compatible, hevcEfficient };
enum class ExportQualityMode { standard, high };
enum class ExportProfileMode { standard, webOptimized };
enum class ExportBitrateMode { low, medium, high };

/// 1/24, 1/30, 1/60 s.
MediaTime frameDuration(ExportFrameRate rate);
/// 4, 8 and 16 Mbit/s.
qint64 targetBitrate(ExportBitrateMode mode);

enum class ExportCaptionStyle { boxed, soft, highlight };
enum class ExportCaptionPosition { bottom, center, top };
enum class ExportAudioLevelMode { standard, alternate, reduced };
enum class ExportColorLook { cream, cool, amber };

struct ExportCaptionSettings {
    bool enabled = false;
    QString text;
    ExportCaptionStyle style = ExportCaptionStyle::boxed;
    ExportCaptionPosition position = ExportCaptionPosition::bottom;
};

struct ExportAudioPolishSettings {
    bool enabled = false;
    ExportAudioLevelMode mode = ExportAudioLevelMode::standard;
    bool headroom = false;
    bool limit = false;
    bool attenuate = false;
};

struct ExportAutoColorSettings {
    bool enabled = false;
    ExportColorLook look = ExportColorLook::cream;
    double intensity = 0.0;
};

struct ExportCreativeSettings {
    ExportCaptionSettings captions;
    ExportAudioPolishSettings audio;
    ExportAutoColorSettings autoColor;
};

struct ExportProDepthSettings {
    double zoom = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
};

/// What the exporter records for every segment whose audio it placed.
struct ExportAudioSegmentPlan {
    int trackIndex = 0;
    MediaTime start = MediaTime::zero();
    MediaTime duration = MediaTime::zero();
    MediaTime transitionIn = MediaTime::zero();
    MediaTime transitionOut = MediaTime::zero();
};

/// The encoder presets an export can ask for.
enum class ExportEncoderPreset { hevcHighestQuality, highestQuality, mediumQuality };
enum class ExportFileType { mpeg4, quickTime };

} // namespace oryn
