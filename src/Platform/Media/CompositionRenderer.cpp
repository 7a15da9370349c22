#include "Platform/Media/CompositionRenderer.h"

#include "Platform/Media/DecodedFrameMixer.h"
#include "Platform/Media/FrameDissolve.h"
#include "Platform/Media/MediaFileInfo.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Media/detail/AudioSourceReader.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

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

// Times of retimed segments are rounded to the editor's timescale; this much of a
// source frame absorbs that rounding when a position is turned into a frame index.
constexpr double kFrameSlack = 0.1;
// A blended frame this close to a source frame shows that frame alone.
constexpr double kBlendSlack = 0.05;
// Decoded pictures a reversed segment may hold at once, in bytes: a window of
// frames is decoded forward and served backwards.
constexpr qint64 kReverseWindowBytes = qint64(128) * 1024 * 1024;
constexpr qint64 kReverseWindowMaxFrames = 32;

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
    std::map<QString, double> frameSeconds; // a file's frame duration, probed once
    // Pictures of a reversed segment, by source frame index: one window decoded
    // forward, then served from its last frame back to its first.
    struct ReverseWindow {
        std::map<qint64, VideoPicture> frames;
        bool decoded = false;
    };
    std::map<std::pair<int, QString>, ReverseWindow> reverseWindows;
    DecodedFrameMixer mixer; // blended frames that stay decoded frames

    QSize upright(const QString& path)
    {
        auto it = uprightSizes.find(path);
        if (it == uprightSizes.end())
            it = uprightSizes.emplace(path, uprightSize(path)).first;
        return it->second;
    }

    // Seconds per frame of a file's video, from its stated rate; the composition's
    // frame duration when the file states none.
    double sourceFrameSeconds(const QString& path)
    {
        auto it = frameSeconds.find(path);
        if (it == frameSeconds.end()) {
            double seconds = frameDuration.seconds();
            const auto info = loadMediaFileInfo(path);
            if (info && !info->videoTracks.isEmpty() && info->videoTracks.first().nominalFrameRate
                && *info->videoTracks.first().nominalFrameRate > 0)
                seconds = 1.0 / *info->videoTracks.first().nominalFrameRate;
            it = frameSeconds.emplace(path, seconds).first;
        }
        return it->second;
    }

    // The source frame a retimed segment shows in the output frame starting at
    // `time`: the one on screen, in source time, at that instant (played forward),
    // or just before it (played backwards), so 2× shows frames 0, 2, 4… and a
    // reversed range starts on its last frame. A hold shows the frame at its start.
    qint64 retimedFrameIndex(const CompositionSegment& segment, MediaTime time, double frame) const
    {
        const double first = segment.sourceStart.seconds() / frame;
        const double last = addTimes(segment.sourceStart, segment.sourceLength()).seconds() / frame;
        const qint64 low = qint64(std::floor(first + kFrameSlack));
        const qint64 high = std::max(low, qint64(std::ceil(last - kFrameSlack)) - 1);
        if (segment.isHold())
            return low;
        const double at = segment.sourceSecondsAt(time) / frame;
        const qint64 index =
            segment.reversed ? qint64(std::ceil(at - kFrameSlack)) - 1 : qint64(std::floor(at + kFrameSlack));
        return std::clamp(index, low, high);
    }

    // How much of the next source frame a blended slow-motion frame mixes in: its
    // position between frame `index` and the next; 0 when it sits on `index` (within
    // the rounding of times), when the segment does not blend, or at the range's end.
    double blendWeight(const CompositionSegment& segment, MediaTime time, double frame, qint64 index) const
    {
        if (!segment.blendsFrames || segment.isHold() || segment.rate() >= 1.0)
            return 0.0;
        const double last = addTimes(segment.sourceStart, segment.sourceLength()).seconds() / frame;
        if (double(index + 1) >= last - kFrameSlack)
            return 0.0;
        const double weight = segment.sourceSecondsAt(time) / frame - double(index);
        return weight < kBlendSlack ? 0.0 : std::min(weight, 1.0);
    }

    VideoPicture retimedPicture(int track, const CompositionSegment& segment, MediaTime time, bool asDecoded,
                                QString& failure)
    {
        const double frame = sourceFrameSeconds(segment.sourcePath);
        const qint64 index = retimedFrameIndex(segment, time, frame);
        // The middle of the frame, so no rounding of the time can reach a neighbour.
        auto middle = [frame](qint64 i) { return MediaTime::fromSeconds((double(i) + 0.5) * frame, 90000); };
        if (!segment.reversed) {
            const double weight = blendWeight(segment, time, frame, index);
            if (weight <= 0.0)
                return sourcePicture(track, segment.sourcePath, middle(index), asDecoded, failure);
            // Both neighbours in rising order, so the decoder runs straight on. Kept as
            // decoded, they are mixed in their code values, as the frames between
            // them pass through: all frames keep one level.
            if (asDecoded) {
                const VideoPicture earlier = sourcePicture(track, segment.sourcePath, middle(index), true, failure);
                const VideoPicture later = sourcePicture(track, segment.sourcePath, middle(index + 1), true, failure);
                if (earlier.isDecodedFrame() && later.isDecodedFrame()) {
                    if (VideoPicture mixed = mixer.mix(earlier, later, float(weight)); !mixed.isNull())
                        return mixed;
                }
            }
            const VideoPicture earlier = sourcePicture(track, segment.sourcePath, middle(index), false, failure);
            const VideoPicture later = sourcePicture(track, segment.sourcePath, middle(index + 1), false, failure);
            if (earlier.isNull() || later.isNull() || earlier.image().size() != later.image().size())
                return earlier;
            return VideoPicture(weightedSum({earlier.image().convertToFormat(QImage::Format_RGB32),
                                             later.image().convertToFormat(QImage::Format_RGB32)},
                                            {1.0f - float(weight), float(weight)}));
        }
        ReverseWindow& window = reverseWindows[{track, segment.sourcePath}];
        if (window.decoded == asDecoded) {
            if (auto it = window.frames.find(index); it != window.frames.end())
                return it->second;
        }
        // Decoding backwards frame by frame would seek and decode up to a whole group
        // of pictures for each frame; instead decode a window forward once and serve
        // it backwards. The window's size is bounded in bytes.
        window.frames.clear();
        window.decoded = asDecoded;
        const QSize picture = upright(segment.sourcePath);
        const qint64 frameBytes = std::max<qint64>(1, qint64(picture.width()) * picture.height() * 4);
        const qint64 count = std::clamp(kReverseWindowBytes / frameBytes, qint64(2), kReverseWindowMaxFrames);
        const qint64 low = qint64(std::floor(segment.sourceStart.seconds() / frame + kFrameSlack));
        VideoPicture wanted;
        for (qint64 i = std::max(low, index - count + 1); i <= index; ++i) {
            QString ignored;
            VideoPicture p =
                sourcePicture(track, segment.sourcePath, middle(i), asDecoded, i == index ? failure : ignored);
            if (i == index)
                wanted = p;
            if (!p.isNull())
                window.frames.emplace(i, std::move(p));
        }
        return wanted;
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

    // One layer's source picture for the output frame starting at `time`.
    VideoPicture layerPicture(const LayerPlan& p, MediaTime time, MediaTime sample, bool asDecoded, QString& failure)
    {
        if (p.segment->isRetimed())
            return retimedPicture(p.trackIndex, *p.segment, time, asDecoded, failure);
        return sourcePicture(p.trackIndex, p.segment->sourcePath, sourceTime(p, sample), asDecoded, failure);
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
                if (auto layer = plan(it->trackIndex, it->transformAt(sample), it->opacity.valueAt(time), sample)) {
                    if (it->fitsPictures)
                        layer->transform =
                            aspectFitTransform(QSizeF(upright(layer->segment->sourcePath)), QSizeF(size));
                    layers.append(*layer);
                }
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
        if (layers.size() != 1 || !vc.overlays.isEmpty() || vc.hasLayerSteps())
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
            VideoPicture picture = layerPicture(only, frame.time, frame.sample, true, frame.failure);
            if (!picture.isNull())
                frame.layers.append({std::move(picture), only.trackIndex, only.transform, only.opacity});
            return frame;
        }
        for (const LayerPlan& p : layers) {
            VideoPicture picture = layerPicture(p, frame.time, frame.sample, false, frame.failure);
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
        if (const VideoLayerChain* chain = vc.chainOf(layer.trackIndex))
            image = chain->run(std::move(image), frame.sample);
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
        if (!vc.overlays.isEmpty()) {
            QPainter painter(&canvas);
            vc.paintOverlays(painter, size, frame.time);
        }
        return VideoPicture(std::move(canvas));
    }
    // One opaque picture that covers the frame pixel for pixel is the frame itself.
    if (drawn.size() == 1 && vc.overlays.isEmpty()) {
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
    if (!vc.overlays.isEmpty()) {
        painter.resetTransform();
        painter.setOpacity(1.0);
        vc.paintOverlays(painter, size, frame.time);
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

    // `count` frames of a sped-up or slowed-down segment from `offset` samples into
    // it: the source is read at the segment's rate and linearly interpolated, so
    // the sound lasts as long as the picture (its pitch follows the speed, as on a
    // tape). No anti-alias filter: a fast clip's sound is a preview, not a master.
    void mixRetimed(media_detail::AudioSourceReader& reader, const CompositionSegment& s, qint64 offset, int count,
                    float* out, const float* gain)
    {
        const double rate = s.rate();
        const double base = double(toSamples(s.sourceStart));
        const double firstPos = base + double(offset) * rate;
        const double lastPos = base + double(offset + count - 1) * rate;
        const qint64 first = qint64(std::floor(firstPos));
        const qint64 span = qint64(std::floor(lastPos)) - first + 2;
        if (span <= 0 || span > std::numeric_limits<int>::max() / kChannelCount)
            return;
        scratch.assign(size_t(span) * kChannelCount, 0.0f);
        ones.assign(size_t(span), 1.0f);
        reader.mixInto(first, int(span), scratch.data(), ones.data());
        for (int i = 0; i < count; ++i) {
            const double pos = base + double(offset + i) * rate - double(first);
            const qint64 k = std::clamp<qint64>(qint64(std::floor(pos)), 0, span - 2);
            const float w = float(pos - double(k));
            for (int c = 0; c < kChannelCount; ++c) {
                const float a = scratch[size_t(k * kChannelCount + c)];
                const float b = scratch[size_t((k + 1) * kChannelCount + c)];
                out[i * kChannelCount + c] += gain[i] * (a + (b - a) * w);
            }
        }
    }

    std::vector<float> scratch, ones;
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
            // Sound has no sensible backwards or frozen form here: it is silent.
            if (s.reversed || s.isHold())
                continue;
            auto* reader = d->reader(t, s.sourcePath);
            if (!reader)
                continue;
            const int n = int(to - from);
            gain.resize(size_t(n));
            for (int i = 0; i < n; ++i)
                gain[size_t(i)] = d->composition.audioMix.volumeAt(t, MediaTime(from + i, kSampleRate));
            float* target = out.data() + (from - start) * kChannelCount;
            if (s.isRetimed()) {
                d->mixRetimed(*reader, s, from - segStart, n, target, gain.data());
                continue;
            }
            const qint64 sourcePos = toSamples(s.sourceStart) + (from - segStart);
            reader->mixInto(sourcePos, n, target, gain.data());
        }
    }
    return out;
}

} // namespace oryn
