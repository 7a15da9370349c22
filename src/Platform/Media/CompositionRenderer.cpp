#include "Platform/Media/CompositionRenderer.h"

#include "Platform/Media/MediaFileInfo.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Media/detail/AudioSourceReader.h"

#include <QLoggingCategory>
#include <QPainter>

#include <cmath>
#include <map>

namespace oryn {

Q_LOGGING_CATEGORY(lcCompositor, "oryn.compositor")

namespace {

QSize uprightSize(const QString& path)
{
    const auto info = loadMediaFileInfo(path);
    if (!info || info->videoTracks.isEmpty() || !info->videoTracks.first().naturalSize)
        return {};
    const MediaTrackInfo& track = info->videoTracks.first();
    const QRectF r = track.preferredTransform.mapRect(QRectF(QPointF(0, 0), QSizeF(*track.naturalSize)));
    return QSize(qRound(std::abs(r.width())), qRound(std::abs(r.height())));
}

qint64 toSamples(MediaTime t) { return t.converted(CompositionAudioRenderer::kSampleRate).value; }

} // namespace

struct CompositionVideoRenderer::State {
    Composition composition;
    QSize size;
    MediaTime frameDuration;
    struct Source {
        std::unique_ptr<VideoFrameGenerator> generator;
        QImage last;
        bool failed = false;
    };
    std::map<std::pair<int, QString>, Source> sources;

    QImage sourceFrame(int track, const QString& path, MediaTime time)
    {
        Source& source = sources[{track, path}];
        if (!source.generator && !source.failed) {
            auto opened = VideoFrameGenerator::open(path);
            if (opened) {
                source.generator = std::move(*opened);
                source.generator->setTolerance(MediaTime::zero(), MediaTime::zero());
            } else {
                qCWarning(lcCompositor) << "Cannot open video of" << path << description(opened.error());
                source.failed = true;
            }
        }
        if (!source.generator)
            return {};
        auto image = source.generator->copyImage(time);
        // Past the last frame the last picture holds, as it would on a player.
        if (image)
            source.last = *image;
        return source.last;
    }

    void drawLayer(QPainter& painter, int trackIndex, const QTransform& transform, float opacity, MediaTime sample)
    {
        if (trackIndex < 0 || trackIndex >= composition.videoTracks.size() || opacity <= 0.0f)
            return;
        const CompositionSegment* segment = composition.videoTracks[trackIndex].segmentAt(sample);
        if (!segment || segment->isEmpty())
            return;
        const MediaTime sourceTime = addTimes(segment->sourceStart, subtractTimes(sample, segment->targetStart));
        QImage image = sourceFrame(trackIndex, segment->sourcePath, sourceTime);
        if (image.isNull())
            return;
        if (composition.videoComposition.sourceFrameHandler)
            image = composition.videoComposition.sourceFrameHandler(std::move(image), trackIndex, sample);
        painter.save();
        painter.setOpacity(std::clamp(opacity, 0.0f, 1.0f));
        painter.setTransform(transform);
        painter.drawImage(QPointF(0, 0), image);
        painter.restore();
    }
};

CompositionVideoRenderer::CompositionVideoRenderer(Composition composition)
    : d(std::make_unique<State>())
{
    d->composition = std::move(composition);
    d->size = d->composition.videoComposition.renderSize;
    if (d->size.isEmpty()) {
        for (const CompositionTrack& track : d->composition.videoTracks) {
            for (const CompositionSegment& s : track.segments()) {
                if (!s.isEmpty() && d->size.isEmpty())
                    d->size = uprightSize(s.sourcePath);
            }
        }
    }
    if (d->size.isEmpty())
        d->size = QSize(16, 16);
    d->frameDuration = d->composition.videoComposition.frameDuration.isValid()
        ? d->composition.videoComposition.frameDuration
        : MediaTime(1, 30);
}

CompositionVideoRenderer::~CompositionVideoRenderer() = default;

QSize CompositionVideoRenderer::renderSize() const { return d->size; }
MediaTime CompositionVideoRenderer::frameDuration() const { return d->frameDuration; }

QImage CompositionVideoRenderer::renderFrame(MediaTime time)
{
    QImage canvas(d->size, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    const MediaTime fd = d->frameDuration;
    // Middle of [time, time + frame duration), exactly, at a timescale that holds it.
    const MediaTime half(fd.value, fd.timescale * 2);
    const MediaTime sample = addTimes(time, half);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const VideoComposition& vc = d->composition.videoComposition;
    if (vc.instructions.isEmpty()) {
        for (int t = 0; t < d->composition.videoTracks.size(); ++t) {
            const CompositionSegment* s = d->composition.videoTracks[t].segmentAt(sample);
            if (!s || s->isEmpty())
                continue;
            const QSize upright = uprightSize(s->sourcePath);
            d->drawLayer(painter, t, aspectFitTransform(QSizeF(upright), QSizeF(d->size)), 1.0f, sample);
        }
    } else {
        for (const VideoCompositionInstruction& instruction : vc.instructions) {
            if (!instruction.contains(sample))
                continue;
            // The first layer is on top, so draw from the back.
            for (auto it = instruction.layers.crbegin(); it != instruction.layers.crend(); ++it)
                d->drawLayer(painter, it->trackIndex, it->transformAt(sample), it->opacity.valueAt(sample), sample);
            break;
        }
    }
    if (vc.overlay)
        vc.overlay(painter, d->size, time);
    painter.end();
    return canvas;
}

struct CompositionAudioRenderer::State {
    Composition composition;
    std::map<std::pair<int, QString>, std::unique_ptr<media_detail::AudioSourceReader>> readers;
    std::map<std::pair<int, QString>, bool> failed;

    media_detail::AudioSourceReader* reader(int track, const QString& path)
    {
        const auto key = std::make_pair(track, path);
        if (auto it = readers.find(key); it != readers.end())
            return it->second.get();
        if (failed[key])
            return nullptr;
        auto opened = media_detail::AudioSourceReader::open(path);
        if (!opened) {
            failed[key] = true;
            return nullptr;
        }
        return (readers[key] = std::move(*opened)).get();
    }
};

CompositionAudioRenderer::CompositionAudioRenderer(Composition composition)
    : d(std::make_unique<State>())
{
    d->composition = std::move(composition);
}

CompositionAudioRenderer::~CompositionAudioRenderer() = default;

qint64 CompositionAudioRenderer::frameCount() const { return toSamples(d->composition.duration()); }

QList<float> CompositionAudioRenderer::render(qint64 start, int count)
{
    QList<float> out(qsizetype(count) * kChannelCount, 0.0f);
    if (count <= 0)
        return out;
    const qint64 end = start + count;
    std::vector<float> gain;
    for (int t = 0; t < d->composition.audioTracks.size(); ++t) {
        for (const CompositionSegment& s : d->composition.audioTracks[t].segments()) {
            if (s.isEmpty())
                continue;
            const qint64 segStart = toSamples(s.targetStart);
            const qint64 segEnd = toSamples(s.targetEnd());
            const qint64 from = std::max(start, segStart);
            const qint64 to = std::min(end, segEnd);
            if (from >= to)
                continue;
            auto* reader = d->reader(t, s.sourcePath);
            if (!reader)
                continue;
            const int n = int(to - from);
            gain.resize(size_t(n));
            for (int i = 0; i < n; ++i)
                gain[size_t(i)] = d->composition.audioMix.volumeAt(t, MediaTime(from + i, kSampleRate));
            const qint64 sourcePos = toSamples(s.sourceStart) + (from - segStart);
            reader->mixInto(sourcePos, n, out.data() + (from - start) * kChannelCount, gain.data());
        }
    }
    return out;
}

} // namespace oryn
