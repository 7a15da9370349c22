#pragma once

#include "Platform/Media/MediaTime.h"
#include "Platform/Media/VideoPicture.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <expected>
#include <memory>

namespace oryn {

/// How a movie file is written.
struct MovieEncoderSettings {
    enum class Container { mp4, mov };
    enum class VideoCodec { h264, hevc };

    QString path;
    Container container = Container::mp4;
    VideoCodec codec = VideoCodec::h264;
    QSize size{1920, 1080};
    MediaTime frameDuration{1, 30};
    bool withAudio = true; ///< 48 kHz stereo AAC
    int audioBitrate = 128000;
    bool fastStart = false; ///< index at the front, for progressive download
    int quality = 20; ///< constant-rate factor (lower is better)
    QString speedPreset = QStringLiteral("medium");
    /// Peak video bit rate the rate control must hold (0: none).
    qint64 maxVideoBitrate = 0;
};

/// Encodes pictures and 48 kHz stereo float sound into a movie file with FFmpeg
/// (libx264 or libx265, AAC). Not thread-safe; meant for one export thread.
class MovieEncoder {
public:
    static std::expected<std::unique_ptr<MovieEncoder>, QString> open(const MovieEncoderSettings& settings);
    ~MovieEncoder();
    MovieEncoder(const MovieEncoder&) = delete;
    MovieEncoder& operator=(const MovieEncoder&) = delete;

    /// Why a picture size is refused: both sides must be even and at least 2.
    static QString oddSizeMessage(QSize size);
    static bool isEncodableSize(QSize size)
    {
        return size.width() >= 2 && size.height() >= 2 && size.width() % 2 == 0 && size.height() % 2 == 0;
    }

    /// True when the codec's encoder exists and opens here.
    static bool isCodecAvailable(MovieEncoderSettings::VideoCodec codec);

    /// The next frame (any size; scaled to the output size).
    std::expected<void, QString> writeVideo(const QImage& frame);
    /// The next frame; a decoded frame is encoded as it is, without converting colours.
    std::expected<void, QString> writeVideo(const VideoPicture& picture);
    /// Interleaved stereo frames, appended to what came before.
    std::expected<void, QString> writeAudio(const float* interleaved, int frames);
    /// Flushes the encoders and writes the file's index.
    std::expected<void, QString> finish();

private:
    struct State;
    explicit MovieEncoder(std::unique_ptr<State> state);
    std::unique_ptr<State> d;
};

} // namespace oryn
