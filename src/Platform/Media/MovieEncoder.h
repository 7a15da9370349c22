#pragma once

#include "Platform/Media/GifPalette.h"
#include "Platform/Media/MediaTime.h"
#include "Platform/Media/VideoPicture.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

/// How a movie file is written.
struct MovieEncoderSettings {
    /// `flv` and `mpegts` are the containers of live streams (RTMP and SRT); `gif`
    /// holds an animated GIF and nothing else.
    enum class Container { mp4, mov, mkv, webm, mxf, avi, flv, mpegts, gif };
    /// The encoders: libx264, libx265, AV1 (libsvtav1, else libaom-av1),
    /// libvpx-vp9, prores_ks, dnxhd (as DNxHR, which takes any picture size) and
    /// gif (pictures brought down to a palette made for them, see `GifPalette`).
    enum class VideoEncoding { h264, hevc, av1, vp9, prores, dnxhd, gif };
    /// aac, libmp3lame, pcm_s24le, flac and libopus.
    enum class AudioEncoding { aac, mp3, pcm24, flac, opus };
    /// `quality`: constant rate factor; `constantQuantizer`: one quantizer for every
    /// frame; `cbr` and `vbr` aim at `videoBitrate` (vbr held under `maxVideoBitrate`).
    enum class RateControl { quality, constantQuantizer, cbr, vbr };
    /// The colours the movie is tagged with. The pictures handed in are Rec. 709;
    /// for the wider spaces they are converted to its primaries (same transfer
    /// curve) before they are coded. Display P3 has the D65 white of displays.
    enum class ColourSpace { rec709, displayP3, rec2020 };
    /// A named stretch of the movie, in seconds.
    struct Chapter {
        double startSeconds = 0;
        double endSeconds = 0;
        QString title;
        bool operator==(const Chapter&) const = default;
    };

    QString path;
    Container container = Container::mp4;
    VideoEncoding codec = VideoEncoding::h264;
    QSize size{1920, 1080};
    MediaTime frameDuration{1, 30};
    bool withAudio = true;
    AudioEncoding audioCodec = AudioEncoding::aac;
    int audioBitrate = 128000;
    /// The sound handed in is always 48 kHz stereo; it is converted to these.
    int sampleRate = 48000;
    int channels = 2;
    bool fastStart = false; ///< index at the front, for progressive download
    RateControl rateControl = RateControl::quality;
    int quality = 20; ///< constant-rate factor or quantizer (lower is better)
    qint64 videoBitrate = 0; ///< target of cbr and vbr, bits per second
    QString speedPreset = QStringLiteral("medium");
    /// Threads the video encoder may use; 0 leaves the choice to the encoder.
    int threads = 0;
    /// Peak video bit rate the rate control must hold (0: none).
    qint64 maxVideoBitrate = 0;
    /// The encoder's own profile name ("high", "main10", "lt", "dnxhr_hq"…); empty
    /// for the encoder's choice.
    QString profile;
    /// FFmpeg's name of the coded pixel format ("yuv420p", "yuv422p10le"…). One
    /// with an alpha plane ("yuva444p10le") carries the pictures' alpha.
    QString pixelFormat = QStringLiteral("yuv420p");
    ColourSpace colourSpace = ColourSpace::rec709;
    /// 0 for a single pass, else the pass of a two-pass encode; both passes share
    /// `passLogFile`, which the first writes and the second reads.
    int pass = 0;
    QString passLogFile;
    QList<Chapter> chapters;
    /// A JPEG shown as the movie's picture by players (mp4 and mkv only).
    QByteArray coverJpeg;
    /// No title, dates or encoder names written anywhere in the file.
    bool stripMetadata = false;
    QString title;
    std::optional<QDateTime> creationTime;
    /// CEA-608 byte pairs (with parity) of caption channel 1, one per video frame
    /// from the first, carried as A/53 caption data by H.264 and HEVC; a frame past
    /// the end carries none.
    QList<quint16> closedCaptions;
    /// The encoder's tuning ("zerolatency" for a live stream); empty for none.
    QString tune;
    /// Frames from one key frame to the next; 0 for the encoder's choice.
    int keyframeInterval = 0;
    /// The protocols the output may be written through, comma-separated: a file
    /// only, unless a live stream names its own (rtmp, srt and what they run on).
    QString protocols = QStringLiteral("file");
    /// Options of the output's protocol (time-outs, certificate checks).
    QList<std::pair<QString, QString>> protocolOptions;
    /// Asked while opening or writing the output blocks: true gives up at once.
    std::function<bool()> interrupted;
    /// Each packet is handed to the output as soon as it is muxed (live streams).
    bool flushPackets = false;

    /// GIF: how pictures are brought down to their palette.
    GifPalette::Dither gifDither = GifPalette::Dither::floydSteinberg;
    /// GIF: pictures that share one palette (each stretch gets its own); 0 for as
    /// many as 64 MiB of pictures hold.
    int gifPaletteFrames = 0;
    /// GIF: plays again from the start for ever; false plays it once.
    bool gifLoops = true;
};

/// Encodes pictures and 48 kHz stereo float sound into a movie file with FFmpeg.
/// Not thread-safe; meant for one export thread.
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

    /// True when the codec's encoder exists here (for H.264 and HEVC: and opens).
    static bool isCodecAvailable(MovieEncoderSettings::VideoEncoding codec);
    static bool isCodecAvailable(MovieEncoderSettings::AudioEncoding codec);
    /// The name of the FFmpeg encoder a codec is written with here.
    static QString encoderName(MovieEncoderSettings::VideoEncoding codec);
    static QString encoderName(MovieEncoderSettings::AudioEncoding codec);
    /// False when the container cannot hold the codec (FFmpeg's own table).
    static bool containerHolds(MovieEncoderSettings::Container container, MovieEncoderSettings::VideoEncoding codec);
    static bool containerHolds(MovieEncoderSettings::Container container, MovieEncoderSettings::AudioEncoding codec);
    /// The sample rate of those the encoder takes that is nearest to `rate`.
    static int supportedSampleRate(MovieEncoderSettings::AudioEncoding codec, int rate);
    /// The most channels the encoder takes, at most 8.
    static int maxChannels(MovieEncoderSettings::AudioEncoding codec);

    /// The next frame (any size; scaled to the output size).
    std::expected<void, QString> writeVideo(const QImage& frame);
    /// The next frame; a decoded frame is encoded as it is, without converting colours.
    std::expected<void, QString> writeVideo(const VideoPicture& picture);
    /// Leaves one picture out: the next one is shown a frame later, as a live
    /// stream does to keep up with the clock.
    void skipVideo();
    /// Bytes muxed into the output so far.
    qint64 bytesWritten() const;
    /// Interleaved 48 kHz stereo frames, appended to what came before.
    std::expected<void, QString> writeAudio(const float* interleaved, int frames);
    /// Flushes the encoders and writes the file's index.
    std::expected<void, QString> finish();

private:
    struct State;
    explicit MovieEncoder(std::unique_ptr<State> state);
    std::unique_ptr<State> d;
};

} // namespace oryn
