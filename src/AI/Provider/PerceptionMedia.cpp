#include "AI/Provider/PerceptionMedia.h"

#include "Platform/Media/AudioPcmReader.h"
#include "Platform/Media/PictureCells.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>

namespace oryn {

namespace {

constexpr int kAudioRate = 22050;

class FileFrameReader final : public PerceptionFrameReader {
public:
    explicit FileFrameReader(std::unique_ptr<VideoFrameGenerator> generator)
        : m_generator(std::move(generator))
    {
    }
    std::optional<QImage> frameAt(double seconds) override
    {
        m_generator->setTolerance(MediaTime(1, 1), MediaTime(1, 1));
        return copy(seconds);
    }
    std::optional<QImage> frameInside(double seconds, double earliest, double latest) override
    {
        setWindow(seconds, earliest, latest);
        return copy(seconds);
    }
    bool cellsInside(double seconds, double earliest, double latest, int columns, int rows, PictureCells& into) override
    {
        setWindow(seconds, earliest, latest);
        return m_generator->copyCells(timeOf(seconds), columns, rows, into).has_value();
    }
    void measureCellsInPassing(std::vector<PerceptionCellsRequest> requests, int columns, int rows,
                               std::function<void(size_t, const PictureCells&)> sink) override
    {
        std::vector<VideoFrameGenerator::CellsWindow> windows;
        windows.reserve(requests.size());
        for (const PerceptionCellsRequest& request : requests) {
            const auto [before, after] = tolerance(request.seconds, request.earliest, request.latest);
            windows.push_back({timeOf(request.seconds), before, after});
        }
        m_generator->setCellsInPassing(columns, rows, std::move(windows), std::move(sink));
    }
    qint64 picturesDecoded() const override { return m_generator->picturesDecoded(); }
    std::optional<QImage> copy(double seconds)
    {
        auto image = m_generator->copyImage(MediaTime::fromSeconds(std::max(seconds, 0.0)));
        if (!image || image->isNull())
            return std::nullopt;
        return std::move(*image);
    }
    std::optional<double> keyFrameAtOrBefore(double seconds) const override
    {
        const auto key = m_generator->keyFrameAtOrBefore(MediaTime::fromSeconds(std::max(seconds, 0.0)));
        if (!key)
            return std::nullopt;
        return key->seconds();
    }
    double decodeCost(double from, double to) const override
    {
        const double span = std::max(to - from, 0.0);
        const auto density = m_generator->codedBytesPerPixel(MediaTime::fromSeconds(std::max(from, 0.0)),
                                                             MediaTime::fromSeconds(std::max(to, 0.0)));
        if (span <= 0 || !density || !std::isfinite(*density))
            return span;
        // Measured with libavcodec's H.264 decoder on one core: a coded byte takes
        // about as long to decode as 130 pixels of a picture that carries next to
        // no data (flat or still areas), so a span of detailed or moving pictures
        // costs several times one of flat ones.
        constexpr double kPixelsPerCodedByte = 130;
        return span * (1.0 + kPixelsPerCodedByte * std::min(*density, 10.0));
    }
    void setCancelFlag(const std::atomic<bool>* cancel) override { m_generator->setCancelFlag(cancel); }

private:
    static MediaTime timeOf(double seconds) { return MediaTime::fromSeconds(std::max(seconds, 0.0)); }
    /// The tolerance before and after `seconds` that keeps a picture inside [earliest, latest].
    static std::pair<MediaTime, MediaTime> tolerance(double seconds, double earliest, double latest)
    {
        constexpr qint32 kScale = 90000;
        const double before = std::clamp(seconds - earliest, 0.0, 1.0);
        const double after = std::clamp(latest - seconds, 0.0, 1.0);
        return {MediaTime::fromSeconds(before, kScale), MediaTime::fromSeconds(after, kScale)};
    }
    void setWindow(double seconds, double earliest, double latest)
    {
        const auto [before, after] = tolerance(seconds, earliest, latest);
        m_generator->setTolerance(before, after);
    }

    std::unique_ptr<VideoFrameGenerator> m_generator;
};

class FileMedia final : public PerceptionMedia {
public:
    std::unique_ptr<PerceptionFrameReader> openFrames(const QString& path, const QSize& maximumSize) override
    {
        auto generator = VideoFrameGenerator::open(path);
        if (!generator)
            return nullptr;
        (*generator)->setMaximumSize(maximumSize);
        (*generator)->setAppliesPreferredTransform(true);
        (*generator)->setTolerance(MediaTime(1, 1), MediaTime(1, 1));
        // A key frame near a sample decodes at once, where the sample's own time may
        // need most of a group of pictures decoded up to it.
        (*generator)->setPrefersNearestKeyFrame(true);
        // Every measure averages over a picture a sixth of the height at most: the
        // blocking that deblocking would smooth away changes none of them noticeably.
        (*generator)->setSkipsLoopFilter(true);
        // Nor do the decoder's other shortcuts for speed.
        (*generator)->setFastDecoding(true);
        // Pictures this small are only ever measured (cut finding reads every frame
        // at this size): the last bit of the scaler's rounding changes no measure.
        if (maximumSize.width() * maximumSize.height() <= 64 * 64)
            (*generator)->setFastConversion(true);
        // Each picture's conversion holds up the reader's decoding: a 1080p frame
        // takes a few milliseconds on one thread.
        (*generator)->setSpreadsConversion(true);
        // The graph's two readers decode side by side, each on one thread. A reader
        // seeks from clip to clip, and every seek throws away the pictures frame
        // threads had under way; frame threads also cost CPU of their own to hand
        // pictures between them. Beside ffmpeg's scene filter in the same runs, a
        // twelve-clip graph of the 1080p bench minute took about a tenth less CPU with
        // one thread per reader than with two (eight cost a fifth more than one), and
        // no more wall time: the two readers and the subject detector already keep
        // several cores busy.
        (*generator)->setDecoderThreads(1);
        return std::make_unique<FileFrameReader>(std::move(*generator));
    }

    PerceptionAudioLevel measureAudio(const QString& path, double startSeconds, double durationSeconds,
                                      const std::atomic<bool>* cancel) override
    {
        using Status = PerceptionAudioLevel::Status;
        PerceptionAudioLevel level;
        auto reader = AudioPcmReader::open(path);
        if (!reader) {
            // A file that has sound we cannot decode is told apart from one without.
            level.status = reader.error() == MediaError::unsupportedCodec || reader.error() == MediaError::decodeFailed
                ? Status::readerFailed
                : Status::noTrack;
            return level;
        }
        auto read = (*reader)->readMonoS16Range(kAudioRate, startSeconds, durationSeconds,
                                                [&](std::span<const qint16> samples) {
                                                    for (qint16 s : samples) {
                                                        const double v = double(s) / 32768.0;
                                                        level.sumOfSquares += v * v;
                                                    }
                                                    level.count += qint64(samples.size());
                                                    return !(cancel && cancel->load(std::memory_order_relaxed));
                                                });
        if (!read && read.error() == MediaError::unsupportedCodec && level.count == 0) {
            level.status = Status::readerFailed;
            return level;
        }
        level.status = level.count > 0 ? Status::measured : Status::noSamples;
        return level;
    }
};

} // namespace

std::optional<QImage> PerceptionFrameReader::frameInside(double seconds, double earliest, double latest)
{
    (void)earliest;
    (void)latest;
    return frameAt(seconds);
}

bool PerceptionFrameReader::cellsInside(double seconds, double earliest, double latest, int columns, int rows,
                                        PictureCells& into)
{
    const std::optional<QImage> picture = frameInside(seconds, earliest, latest);
    if (!picture) {
        into.reset(0, 0);
        return false;
    }
    return into.measure(*picture, columns, rows);
}

std::shared_ptr<PerceptionMedia> PerceptionMedia::files()
{
    static const std::shared_ptr<PerceptionMedia> media = std::make_shared<FileMedia>();
    return media;
}

} // namespace oryn
