#pragma once

#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaTime.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QTransform>

#include <expected>
#include <optional>

namespace oryn {

/// What one track of a media file reports without decoding.
struct MediaTrackInfo {
    int streamIndex = -1;
    /// Frames per second as the container states it; none when unknown or not positive.
    std::optional<double> nominalFrameRate;
    /// Stored picture size in pixels (before the preferred transform); none when unknown.
    std::optional<QSize> naturalSize;
    /// Width of a pixel relative to its height (32/27 for anamorphic NTSC DVD, 8/9
    /// for 4:3 NTSC); 1 for square pixels or when the file does not say.
    double pixelAspectRatio = 1.0;
    /// Maps stored pixels to display orientation (rotation and mirroring only matter);
    /// identity when the file carries no display matrix.
    QTransform preferredTransform;
    /// Four-character code of the codec, e.g. "avc1"; none when unknown.
    std::optional<QString> codecFourCC;
    /// Channels of an audio track (0 when the stream does not say).
    int channelCount = 0;
    int sampleRate = 0;
    /// Bits per colour component of a video track's pixels (8, 10, 12); none when unknown.
    std::optional<int> bitDepth;
    /// A video track's colour primaries as FFmpeg names them ("bt709", "bt2020");
    /// none when the file leaves them unspecified.
    std::optional<QString> colorPrimaries;

    /// The picture as it is meant to be seen (before the preferred transform): the
    /// stored width stretched by the pixel aspect ratio, the height as stored.
    std::optional<QSize> displaySize() const;

    bool operator==(const MediaTrackInfo&) const = default;
};

/// The properties of a media file that load without decoding.
struct MediaFileInfo {
    /// Container duration, else the longest stream's; none when neither is known.
    std::optional<MediaTime> duration;
    QList<MediaTrackInfo> videoTracks; ///< cover art and still-image files excluded
    QList<MediaTrackInfo> audioTracks;

    bool operator==(const MediaFileInfo&) const = default;
};

/// Pixels `storedWidth` wide of aspect `pixelAspectRatio`, in square pixels (at least 1).
int displayWidth(int storedWidth, double pixelAspectRatio);

/// Opens `path` as a local file and reads its properties.
std::expected<MediaFileInfo, MediaError> loadMediaFileInfo(const QString& path);

/// The four-character code for a codec tag / codec id pair: the tag's four bytes when
/// they are printable, else our table (h264 "avc1", hevc "hvc1", prores "apcn", ...).
/// Exposed for tests; `codecId` is FFmpeg's numeric codec id.
std::optional<QString> fourCharacterCode(quint32 codecTag, int codecId);

/// A display matrix (nine 32-bit values, 16.16 fixed point for the 2×2 part and the
/// translation) as a transform.
QTransform transformFromDisplayMatrix(const qint32 matrix[9]);

} // namespace oryn
