#pragma once

#include "Export/AdvancedExportConfig.h"
#include "Platform/Media/MovieEncoder.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

namespace oryn {

struct Marker;

/// How an `AdvancedExportConfig` is written: the encoder settings of the movie,
/// worked out before anything renders. Pure functions.
namespace AdvancedExportEncoding {

/// The encoder settings of one export, and what had to be changed to make the
/// settings encodable (each change one sentence).
struct Plan {
    MovieEncoderSettings settings;
    /// 1, or 2 for a two-pass encode (the first pass writes statistics only).
    int passes = 1;
    QStringList notices;
};

MovieEncoderSettings::VideoEncoding encoderCodec(AdvancedExportConfig::VideoCodec codec);
MovieEncoderSettings::AudioEncoding encoderCodec(AdvancedExportConfig::AudioCodec codec);
MovieEncoderSettings::Container encoderContainer(AdvancedExportConfig::VideoContainer container);
/// The container's file extension, without the dot.
QString fileExtension(AdvancedExportConfig::VideoContainer container);

/// Why the container cannot hold the chosen video or audio codec ("ProRes 422
/// cannot be written into MP4."), or none when it can.
std::optional<QString> pairRefusal(const AdvancedExportConfig& config, bool withAudio);

/// The picture size of the movie: the timeline's size times the output scale,
/// each side rounded to an even number of at least 2.
QSize outputSize(QSize timelineSize, double outputScale);

/// The settings for a movie of `timelineSize` at `frameDuration`; fails, naming
/// the pair, when the container cannot hold a codec or no encoder exists here.
/// Not-a-number, negative or out-of-range rates, scales, passes and sample rates
/// are brought within the encoder's limits, each with a notice.
std::expected<Plan, QString> plan(const AdvancedExportConfig& config, QSize timelineSize, MediaTime frameDuration,
                                  bool withAudio);

/// The chapters of the timeline's chapter markers, in time order: each runs to
/// the next one (the last to `durationSeconds`); markers at one frame become one
/// chapter (the first one's title). Frames count from `startFrame`; markers
/// outside the movie are left out.
QList<MovieEncoderSettings::Chapter> chapters(const QList<Marker>& markers, double frameRate, qint64 startFrame,
                                              double durationSeconds);

} // namespace AdvancedExportEncoding

} // namespace oryn
