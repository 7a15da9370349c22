#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace oryn {

/// The technical facts of one imported file.
struct MediaProbeResult {
    double durationSeconds = 0; ///< always finite and > 0 in a returned result
    double frameRate = 30; ///< 30 without a usable video rate; 0 for stills
    std::optional<qint64> width; ///< both present or both absent
    std::optional<qint64> height;
    std::optional<qint64> audioChannels; ///< absent without an audio track
    std::optional<QString> codec; ///< four-character code of the first video track
    /// Pixel width over height of the first video track (1 for square pixels): the
    /// picture is shown `width` × this wide. 1 without a video track.
    double pixelAspectRatio = 1;

    bool operator==(const MediaProbeResult&) const = default;
};

} // namespace oryn
