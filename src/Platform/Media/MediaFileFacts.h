#pragma once

#include "Platform/Media/MediaError.h"

#include <QDateTime>
#include <QSize>
#include <QString>

#include <expected>
#include <optional>

namespace oryn {

/// The technical facts of a media file that its container and streams state, as
/// the clip info panel lists them; each is absent when the file does not say.
/// Codec names are FFmpeg's long names ("H.264 / AVC / MPEG-4 AVC / MPEG-4 part
/// 10"), colour spaces its short ones ("bt709").
struct MediaFileFacts {
    /// The container the file is: "MPEG-4", "QuickTime", "3GPP", "MPEG-4 Audio",
    /// "Matroska", "WebM" for the families FFmpeg reads with one demuxer each (from
    /// the major brand, the document type or the extension), else FFmpeg's long name
    /// of the format ("WAV / WAVE").
    QString format;
    std::optional<QString> videoCodec;
    std::optional<QSize> frameSize;
    std::optional<double> frameRate;
    std::optional<QString> colorSpace;
    /// "Progressive", "Top field first" or "Bottom field first".
    std::optional<QString> fieldOrder;
    std::optional<bool> hasAlpha;
    std::optional<QString> audioCodec;
    std::optional<int> sampleRate;
    std::optional<int> bitDepth;
    std::optional<int> channels;
    std::optional<qint64> fileSize;
    std::optional<QDateTime> creationTime;
    /// Container tags "make" and "model" joined by a space.
    std::optional<QString> camera;
    std::optional<QString> reel;
    std::optional<QString> scene;
    std::optional<QString> take;

    bool operator==(const MediaFileFacts&) const = default;

    /// Opens `path` as a local file and reads its facts; no frame is decoded.
    static std::expected<MediaFileFacts, MediaError> read(const QString& path);
};

} // namespace oryn
