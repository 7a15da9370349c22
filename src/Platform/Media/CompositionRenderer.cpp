#include "Platform/Media/CompositionRenderer.h"

#include "Platform/Media/FrameDissolve.h"
#include "Platform/Media/MediaFileInfo.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Media/detail/AudioSourceReader.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QPainter>

#include <cmath>
#include <map>
#include <optional>

namespace oryn {

Q_LOGGING_CATEGORY(lcCompositor, "oryn.compositor")

namespace {

QSize uprightSize(const QString& path)
{
    const auto info = loadMediaFileInfo(path);
    if (!info || info->videoTracks.isEmpty() || !info->videoTracks.first().naturalSize)
        return {};
    const MediaTrackInfo& track = info->videoTracks.first();
    const QRectF r = track.preferredTransform.mapRect(QRectF(QPointF(0, 0), QSizeF(*track.displaySize())));
    return QSize(qRound(std::abs(r.width())), qRound(std::abs(r.height())));
}

// An opaque picture of the frame's size that puts every pixel on the same output
// pixel covers the frame exactly: it is the frame, with nothing to paint.
bool coversFrame(float opacity, const QTransform& transform, QSize picture, QSize frame)
{
    return opacity >= 1.0f && transform.isIdentity() && picture == frame;
}

// `picture` placed by `transform` on a black frame of `size` (RGB32); the picture
// itself when it already is exactly that.
QImage wholeFrame(const QImage& picture, const QTransform& transform, QSize size)
{
    if (transform.isIdentity() && picture.size() == size && picture.format() == QImage::Format_RGB32)
        return picture;
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(transform);
    painter.drawImage(QPointF(0, 0), picture);
    painter.end();
    return canvas;
}

qint64 toSamples(MediaTime t)
{
    return t.converted(CompositionAudioRenderer::kSampleRate).value;
}

} // namespace

struct CompositionVideoRenderer::State {
    Composition composition;
    QSize size;
    MediaTime frameDuration;
    struct Source {
        std::unique_ptr<VideoFrameGenerator> generator;
        bool failed = false;
        MediaError openError = MediaError::cannotOpen;
        std::optional<MediaTime> lastShown; // the last frame decoded
        // Past the file's last frame that frame holds, as it would on a player. It is
        // kept only then: a picture still referenced here would be copied by the grade.
        VideoPicture held;
        MediaTime heldFrom;
    };
    std::map<std::pair<int, QString>, Source> sources;
    std::map<QString, QSize> uprightSizes; // probed once per file, not once per frame

    QSize upright(const QString& path)
    {
        auto it = uprightSizes.find(path);
        if (it == uprightSizes.end())
            it = uprightSizes.emplace(path, uprightSize(path)).first;
        return it->second;
    }

    // The source picture at `time`; as decoded when `asDecoded` and nothing needs
    // changing, else as an RGB image. Null, with `failure` saying why, when the file
    // cannot give it.
    VideoPicture sourcePicture(int track, const QString& path, MediaTime time, bool asDecoded, QString& failure)
    {
        Source& source = sources[{track, path}];
        if (!source.generator && !source.failed) {
            auto opened = VideoFrameGenerator::open(path);
            if (opened) {
                source.generator = std::move(*opened);
                source.generator->setTolerance(MediaTime::zero(), MediaTime::zero());
                source.generator->setFastConversion(true);
            } else {
                qCWarning(lcCompositor) << "Cannot open video of" << path << description(opened.error());
                source.failed = true;
                source.openError = opened.error();
            }
        }
        const QString name = QFileInfo(path).fileName();
        if (!source.generator) {
            failure = QStringLiteral("%1: %2").arg(name, description(source.openError));
            return {};
        }
        MediaError error = MediaError::noFrameAtTime;
        auto fetch = [&](MediaTime at, MediaTime* shown) -> VideoPicture {
            if (asDecoded) {
                auto picture = source.generator->copyPicture(at, shown);
                if (!picture)
                    error = picture.error();
                return picture ? std::move(*picture) : VideoPicture();
            }
            auto image = source.generator->copyImage(at, shown);
            if (!image)
                error = image.error();
            return image ? VideoPicture(std::move(*image)) : VideoPicture();
        };
        const bool heldFits = !source.held.isNull() && source.held.isDecodedFrame() == asDecoded;
        if (heldFits && time >= source.heldFrom)
            return source.held;
        MediaTime shown;
        VideoPicture picture = fetch(time, &shown);
        if (!picture.isNull()) {
            source.lastShown = shown;
            source.held = {};
            return picture;
        }
        // Past the track's last frame that frame holds, as it would on a player.
        const std::optional<MediaTime> last = source.generator->reachedEnd()
            ? (source.lastShown ? source.lastShown : source.generator->lastFrameTime())
            : std::nullopt;
        if (last && *last < time) {
            source.held = fetch(*last, nullptr);
            source.heldFrom = time;
            if (!source.held.isNull())
                return source.held;
        }
        failure =
            QStringLiteral("%1 at %2 s: %3").arg(name, QString::number(time.seconds(), 'f', 3), description(error));
        qCWarning(lcCompositor) << "Missing picture:" << failure;
        return {};
    }

    struct LayerPlan {
        int trackIndex = 0;
        const CompositionSegment* segment = nullptr;
        QTransform transform;
        float opacity = 1.0f;
    };

    // Where one layer's picture comes from at `sample`; nothing when the layer is
    // transparent or its track is empty there.
    std::optional<LayerPlan> plan(int trackIndex, const QTransform& transform, float opacity, MediaTime sample) const
    {
        if (trackIndex < 0 || trackIndex >= composition.videoTracks.size() || opacity <= 0.0f)
            return std::nullopt;
        const CompositionSegment* segment = composition.videoTracks[trackIndex].segmentAt(sample);
        if (!segment || segment->isEmpty())
            return std::nullopt;
        return LayerPlan{trackIndex, segment, transform, std::clamp(opacity, 0.0f, 1.0f)};
    }

    static MediaTime sourceTime(const LayerPlan& p, MediaTime sample)
    {
        return addTimes(p.segment->sourceStart, subtractTimes(sample, p.segment->targetStart));
    }

    // The layers to draw at `sample`, back to front, with their opacities at the
    // frame's start `time` (where a ramp's first frame shows it at its start value,
    // so a dissolve's first frame is still all outgoing picture); `dissolve` tells
    // how they blend.
    QList<LayerPlan> layersAt(MediaTime sample, MediaTime time, bool* dissolve)
    {
        const VideoComposition& vc = composition.videoComposition;
        QList<LayerPlan> layers;
        if (vc.instructions.isEmpty()) {
            for (int t = 0; t < composition.videoTracks.size(); ++t) {
                const CompositionSegment* s = composition.videoTracks[t].segmentAt(sample);
                if (!s || s->isEmpty())
                    continue;
                const QTransform fit = aspectFitTransform(QSizeF(upright(s->sourcePath)), QSizeF(size));
                if (auto layer = plan(t, fit, 1.0f, sample))
                    layers.append(*layer);
            }
            return layers;
        }
        for (const VideoCompositionInstruction& instruction : vc.instructions) {
            if (!instruction.contains(sample))
                continue;
            // The first layer is on top, so collect from the back.
            for (auto it = instruction.layers.crbegin(); it != instruction.layers.crend(); ++it) {
                if (auto layer = plan(it->trackIndex, it->transformAt(sample), it->opacity.valueAt(time), sample))
                    layers.append(*layer);
            }
            if (dissolve)
                *dissolve = instruction.blend == VideoCompositionInstruction::Blend::dissolve;
            break;
        }
        return layers;
    }

    // One opaque picture that covers the frame pixel for pixel, with nothing to run
    // on it or draw over it, is the frame itself: the usual case of a cut.
    bool isWholeFrame(const QList<LayerPlan>& layers)
    {
        const VideoComposition& vc = composition.videoComposition;
        if (layers.size() != 1 || vc.overlay || vc.sourceFrameHandler)
            return false;
        const LayerPlan& only = layers.first();
        return coversFrame(only.opacity, only.transform, upright(only.segment->sourcePath), size);
    }

    PreparedVideoFrame prepare(MediaTime time, bool allowDecoded)
    {
        PreparedVideoFrame frame;
        frame.time = time;
        frame.sample = sampleTime(time);
        const QList<LayerPlan> layers = layersAt(frame.sample, frame.time, &frame.dissolve);
        if (allowDecoded && isWholeFrame(layers)) {
            const LayerPlan& only = layers.first();
            // A picture the encoder cannot take as decoded comes as the image instead.
            VideoPicture picture = sourcePicture(only.trackIndex, only.segment->sourcePath,
                                                 sourceTime(only, frame.sample), true, frame.failure);
            if (!picture.isNull())
                frame.layers.append({std::move(picture), only.trackIndex, only.transform, only.opacity});
            return frame;
        }
        for (const LayerPlan& p : layers) {
            VideoPicture picture =
                sourcePicture(p.trackIndex, p.segment->sourcePath, sourceTime(p, frame.sample), false, frame.failure);
            if (!picture.isNull())
                frame.layers.append({std::move(picture), p.trackIndex, p.transform, p.opacity});
        }
        return frame;
    }

    // Middle of [time, time + frame duration), exactly, at a timescale that holds it,
    // so rounding never picks a neighbouring source frame.
    MediaTime sampleTime(MediaTime time) const
    {
        return addTimes(time, MediaTime(frameDuration.value, frameDuration.timescale * 2));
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
                    d->size = d->upright(s.sourcePath);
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

QSize CompositionVideoRenderer::renderSize() const
{
    return d->size;
}
MediaTime CompositionVideoRenderer::frameDuration() const
{
    return d->frameDuration;
}

QImage CompositionVideoRenderer::renderFrame(MediaTime time)
{
    return drawFrame(d->prepare(time, false)).image();
}

PreparedVideoFrame CompositionVideoRenderer::prepareFrame(MediaTime time, bool allowDecoded)
{
    return d->prepare(time, allowDecoded);
}

VideoPicture CompositionVideoRenderer::drawFrame(PreparedVideoFrame frame) const
{
    const VideoComposition& vc = d->composition.videoComposition;
    const QSize size = d->size;
    if (frame.layers.size() == 1 && frame.layers.first().picture.isDecodedFrame())
        return std::move(frame.layers.first().picture);
    struct Drawn {
        QImage image;
        const PreparedVideoFrame::Layer* layer;
    };
    QList<Drawn> drawn;
    for (PreparedVideoFrame::Layer& layer : frame.layers) {
        QImage image = layer.picture.image();
        layer.picture = {}; // the image is the only holder, so a grade works in place
        if (image.isNull())
            continue;
        // Grades run on each source picture before its fit, so they keep it.
        if (vc.sourceFrameHandler)
            image = vc.sourceFrameHandler(std::move(image), layer.trackIndex, frame.sample);
        drawn.append({std::move(image), &layer});
    }
    if (frame.dissolve && drawn.size() > 1) {
        QList<QImage> frames;
        QList<float> weights;
        for (const Drawn& item : drawn) {
            frames.append(wholeFrame(item.image, item.layer->transform, size));
            weights.append(item.layer->opacity);
        }
        QImage canvas = weightedSum(frames, weights);
        if (vc.overlay) {
            QPainter painter(&canvas);
            vc.overlay(painter, size, frame.time);
        }
        return VideoPicture(std::move(canvas));
    }
    // One opaque picture that covers the frame pixel for pixel is the frame itself.
    if (drawn.size() == 1 && !vc.overlay) {
        const Drawn& only = drawn.first();
        if (coversFrame(only.layer->opacity, only.layer->transform, only.image.size(), size)
            && only.image.format() == QImage::Format_RGB32)
            return VideoPicture(only.image);
    }
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Drawn& item : drawn) {
        painter.setOpacity(item.layer->opacity);
        painter.setTransform(item.layer->transform);
        painter.drawImage(QPointF(0, 0), item.image);
    }
    if (vc.overlay) {
        painter.resetTransform();
        painter.setOpacity(1.0);
        vc.overlay(painter, size, frame.time);
    }
    painter.end();
    return VideoPicture(std::move(canvas));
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

qint64 CompositionAudioRenderer::frameCount() const
{
    return toSamples(d->composition.duration());
}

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
