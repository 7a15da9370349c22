#include "Export/TimelineExporterPipeline.h"

#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Platform/Foundation/DirectWork.h"

#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>

namespace oryn {

struct TimelineExporterPipeline::State {
    State(const Composition& composition, qint64 frames, std::optional<ExportPictures> p)
        : frameCount(frames)
        , pictures(std::move(p))
        , overlays(composition.videoComposition.overlays)
    {
        if (pictures) {
            graphRenderer = std::make_unique<RenderGraphRenderer>(pictures->graph, pictures->size);
            // Frames that reach the encoder as drawn may come with their code values.
            graphRenderer->setForEncoder(overlays.isEmpty() && !letterboxed());
        }
    }

    std::unique_ptr<RenderGraphRenderer> graphRenderer; // prepared by the decoding loop, drawn by any task
    const qint64 frameCount;
    const std::optional<ExportPictures> pictures;
    const QList<VideoComposition::Overlay> overlays; // painted over graph frames
    qint64 depth = 4; // frames decoded ahead of the encoder

    /// What each frame decoded and not yet handed on holds: its source pictures and
    /// the finished picture it will be, by movie frame.
    std::map<qint64, qint64> bytesAhead;
    qint64 heldBytes = 0;
    qint64 mostFramesAhead = 0;
    bool resting = false; ///< the decoding loop waits for the encoder

    static qint64 bytesOf(const QImage& picture) { return picture.isNull() ? 0 : qint64(picture.sizeInBytes()); }
    qint64 bytesOf(const RenderGraphRenderer::Prepared& planned) const
    {
        qint64 bytes = 0;
        if (!planned.decoded.isNull()) {
            // A decoded 4:2:0 frame: one and a half bytes a pixel.
            const QSize size = planned.decoded.size();
            bytes += qint64(size.width()) * size.height() * 3 / 2;
        }
        for (const RenderGraphRenderer::PreparedLayer& layer : planned.layers) {
            bytes += bytesOf(layer.picture) + bytesOf(layer.fromPicture);
            for (const QImage& neighbour : layer.neighbours)
                bytes += bytesOf(neighbour);
        }
        if (planned.decoded.isNull() && pictures) {
            const QSize out = pictures->canvas.value_or(pictures->size);
            bytes += qint64(out.width()) * out.height() * 4;
        }
        return bytes;
    }
    // Under the lock: frame `n` may be decoded now. A few frames of large stacked
    // layers are in flight rather than `depth` of them (see kMostBytesAhead); a
    // 1080p programme of one or two layers stays within the bytes at full depth.
    bool mayDecode(qint64 n) const { return n - nextOut < depth && (n == nextOut || heldBytes < kMostBytesAhead); }

    bool letterboxed() const { return pictures && pictures->canvas && *pictures->canvas != pictures->size; }
    // The programme's picture centred on the movie's black frame, in proportion.
    QImage onCanvas(const QImage& picture) const
    {
        const QSize frame = *pictures->canvas;
        QImage out(frame, QImage::Format_RGB32);
        out.fill(Qt::black);
        QPainter painter(&out);
        painter.drawImage(
            QPoint((frame.width() - picture.width()) / 4 * 2, (frame.height() - picture.height()) / 4 * 2), picture);
        return out;
    }

    // Waits until frame `n` may be decoded; false when the pipeline stopped.
    bool waitToDecode(qint64 n)
    {
        std::unique_lock lock(mutex);
        if (!stopped && !mayDecode(n)) {
            resting = true;
            wake.notify_all();
        }
        wake.wait(lock, [&] { return stopped || mayDecode(n); });
        resting = false;
        return !stopped;
    }

    // Counts frame `n`, decoded and holding `bytes`, as on its way to a draw task.
    void noteAhead(qint64 n, qint64 bytes)
    {
        std::lock_guard lock(mutex);
        ++drawing;
        bytesAhead[n] = bytes;
        heldBytes += bytes;
        mostFramesAhead = std::max(mostFramesAhead, qint64(bytesAhead.size()));
    }

    void draw(const RenderGraphRenderer::Prepared& planned, const MediaTime& at, Frame& frame) const
    {
        if (!planned.failure.isEmpty()) {
            // The export stops on this frame: nothing to draw (the viewer's
            // missing-media picture never reaches a movie).
        } else if (!planned.decoded.isNull()) {
            frame.picture = graphRenderer->drawPicture(planned);
            if (letterboxed())
                frame.picture = VideoPicture(onCanvas(frame.picture.image()));
        } else if (overlays.isEmpty() && !letterboxed()) {
            // A picture a node made from code values may come with them.
            frame.picture = graphRenderer->drawPicture(planned);
        } else {
            QImage picture = graphRenderer->draw(planned);
            // Captions, treatments and burn-ins paint over the finished frame.
            if (!overlays.isEmpty()) {
                QPainter painter(&picture);
                for (const VideoComposition::Overlay& overlay : overlays)
                    overlay(painter, picture.size(), at);
            }
            frame.picture = VideoPicture(letterboxed() ? onCanvas(picture) : std::move(picture));
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::map<qint64, Frame> done;
    qint64 nextOut = 0;
    int drawing = 0; // draw tasks queued or running
    bool decoding = true;
    bool stopped = false;
};

namespace {

std::unique_ptr<TimelineAudioMix> soundMix(const TimelineSoundSnapshot& sound, QString& failure)
{
    TimelineAudioMix::Input input;
    input.timeline = &sound.timeline;
    input.assetPaths = sound.assetPaths;
    input.assetFrames = sound.assetFrames;
    input.post = &sound.post;
    input.nested = sound.nested;
    input.settings.masterGainDB = sound.masterGainDB;
    auto made = TimelineAudioMix::make(std::move(input));
    if (made)
        return std::move(*made);
    failure = made.error().description();
    return nullptr;
}

} // namespace

TimelineExporterPipeline::TimelineExporterPipeline(const Composition& composition, MediaTime frameDuration,
                                                   qint64 frameCount, bool withAudio,
                                                   std::optional<ExportPictures> pictures,
                                                   std::shared_ptr<const TimelineSoundSnapshot> sound)
    : d(std::make_shared<State>(composition, frameCount, std::move(pictures)))
{
    // About half the cores draw; the encoder and the decoders thread themselves.
    d->depth = std::clamp(QThread::idealThreadCount() / 2, 1, 4) + 4;
    std::shared_ptr<State> s = d;
    DirectWork::start(DirectWork::longWork(), [s, frameDuration, withAudio, sound] {
        QString mixFailure;
        const std::unique_ptr<TimelineAudioMix> mix = withAudio && sound ? soundMix(*sound, mixFailure) : nullptr;
        const float level = sound ? std::clamp(sound->level, 0.0f, 1.0f) : 1.0f;
        const MediaTime fd = frameDuration;
        for (qint64 n = 0; n < s->frameCount; ++n) {
            if (!s->waitToDecode(n))
                break;
            const MediaTime at(n * fd.value, fd.timescale);
            Frame frame;
            std::shared_ptr<RenderGraphRenderer::Prepared> planned;
            if (s->graphRenderer) {
                // The timeline frame on screen at the movie frame's start.
                const double rate = s->graphRenderer->graph().frameRate;
                const qint64 shown = s->pictures->firstFrame + qint64(std::floor(at.seconds() * rate + 1e-6));
                planned = std::make_shared<RenderGraphRenderer::Prepared>(
                    s->graphRenderer->prepare(shown, s->overlays.isEmpty() && !s->letterboxed()));
                frame.failure = planned->failure;
            }
            if (withAudio) {
                // The timeline mix counts from its snapshot's own start.
                const qint64 a0 = at.converted(TimelineAudioMix::kSampleRate).value;
                const qint64 a1 =
                    MediaTime((n + 1) * fd.value, fd.timescale).converted(TimelineAudioMix::kSampleRate).value;
                frame.soundFrames = int(a1 - a0);
                if (mix) {
                    frame.sound.resize(qsizetype(frame.soundFrames) * 2);
                    mix->render(sound->startSample + a0, frame.soundFrames, frame.sound.data());
                    if (level != 1.0f)
                        for (float& v : frame.sound)
                            v *= level;
                } else {
                    frame.sound.fill(0.0f, qsizetype(frame.soundFrames) * 2);
                    if (frame.failure.isEmpty())
                        frame.failure = mixFailure;
                }
            }
            s->noteAhead(n, planned ? s->bytesOf(*planned) : 0);
            DirectWork::start(DirectWork::compute(), [s, n, at, planned, frame = std::move(frame)]() mutable {
                if (planned)
                    s->draw(*planned, at, frame);
                std::lock_guard lock(s->mutex);
                s->done.emplace(n, std::move(frame));
                --s->drawing;
                s->wake.notify_all();
            });
        }
        std::lock_guard lock(s->mutex);
        s->decoding = false;
        s->wake.notify_all();
    });
}

TimelineExporterPipeline::~TimelineExporterPipeline()
{
    stop();
}

std::optional<TimelineExporterPipeline::Frame> TimelineExporterPipeline::next()
{
    std::unique_lock lock(d->mutex);
    d->wake.wait(lock, [this] {
        return d->stopped || d->done.contains(d->nextOut) || d->nextOut >= d->frameCount
            || (!d->decoding && d->drawing == 0);
    });
    auto it = d->done.find(d->nextOut);
    if (it == d->done.end())
        return std::nullopt;
    Frame frame = std::move(it->second);
    d->done.erase(it);
    if (const auto held = d->bytesAhead.find(d->nextOut); held != d->bytesAhead.end()) {
        d->heldBytes -= held->second;
        d->bytesAhead.erase(held);
    }
    ++d->nextOut;
    d->wake.notify_all();
    return frame;
}

void TimelineExporterPipeline::stop()
{
    std::unique_lock lock(d->mutex);
    d->stopped = true;
    d->wake.notify_all();
    // The helpers hold the state too, but the graph's decoders must close before
    // the export hands its file on; so wait until nothing runs.
    d->wake.wait(lock, [this] { return !d->decoding && d->drawing == 0; });
    d->done.clear();
}

qint64 TimelineExporterPipeline::mostFramesAhead() const
{
    std::lock_guard lock(d->mutex);
    return d->mostFramesAhead;
}

qint64 TimelineExporterPipeline::framesAheadOnceDecodingRests() const
{
    std::unique_lock lock(d->mutex);
    d->wake.wait(lock, [this] { return d->resting || !d->decoding; });
    return qint64(d->bytesAhead.size());
}

} // namespace oryn
