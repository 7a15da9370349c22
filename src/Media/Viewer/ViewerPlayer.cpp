#include "Media/Viewer/ViewerPlayer.h"

#include "Core/Engine/Analysis/StabilizationPasses.h"

#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Engine/PlaybackEngine.h"
#include "Core/Models/EffectTypeName.h"
#include "Media/Viewer/ViewerAudio.h"
#include "Platform/Foundation/WorkPools.h"
#include "Platform/Foundation/WorkerPriority.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/CompositionRenderer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

namespace oryn {

namespace {

// The size a preview draws at: the project's, scaled down to fit `box`, even sides.
QSize previewSize(QSize project, QSize box)
{
    if (box.isEmpty() || project.isEmpty() || (project.width() <= box.width() && project.height() <= box.height()))
        return project;
    const QSize fitted = project.scaled(box, Qt::KeepAspectRatio);
    return QSize(std::max(2, fitted.width() & ~1), std::max(2, fitted.height() & ~1));
}

// The same pictures with every grade switched off: the grade split's other half.
std::shared_ptr<const RenderGraph> ungradedCopy(const RenderGraph& graph)
{
    auto copy = std::make_shared<RenderGraph>(graph);
    for (RenderClip& rc : copy->clips) {
        for (Effect& effect : rc.clip.editDetails().effects) {
            if (effect.type == EffectTypeName::colorGrade)
                effect.enabled = false;
        }
    }
    return copy;
}

// Frames drawn lately, so stepping back and forth over them costs nothing.
constexpr size_t kCachedFrames = 8;

// Frames whose pictures each layer decodes ahead of the playhead: playing
// forward, enough to ride out a slow frame without falling behind; otherwise the
// few that pressing play or stepping forward asks for first.
constexpr int kReadAheadPlaying = 4;
constexpr int kReadAheadStill = 2;

// Frames drawn at once while playing forward: the one asked for and the next,
// each on a core of its own, so a frame may take up to twice its time to draw.
constexpr int kFramesInFlight = 2;
// Requests drawn one at a time once the player falls behind, before it draws
// ahead again: a second of frames.
constexpr int kOneAtATimeRequests = 30;
// The longest a player that keeps falling behind waits before drawing ahead again.
constexpr int kLongestOneAtATime = 240;

/// One frame drawn beside the worker. Whoever reaches it first draws it: the
/// compute-pool thread it was offered to, or the worker that needs it now; so the
/// worker never waits for a draw that nobody has started.
class FrameInFlight {
public:
    FrameInFlight(std::shared_ptr<const RenderGraphRenderer> renderer, RenderGraphRenderer::Prepared prepared)
        : m_frame(prepared.frame)
        , m_renderer(std::move(renderer))
        , m_prepared(std::move(prepared))
    {
    }

    qint64 frame() const { return m_frame; }

    /// Draws the frame unless someone already has, or it was withdrawn.
    void claim()
    {
        RenderGraphRenderer::Prepared prepared;
        std::shared_ptr<const RenderGraphRenderer> renderer;
        {
            QMutexLocker lock(&m_mutex);
            if (m_stage != Stage::waiting)
                return;
            m_stage = Stage::drawing;
            prepared = std::move(m_prepared);
            renderer = std::move(m_renderer);
        }
        QImage picture = renderer->draw(prepared);
        QMutexLocker lock(&m_mutex);
        m_picture = std::move(picture);
        m_stage = Stage::drawn;
        m_done.wakeAll();
    }

    /// The drawn frame: drawn here if nobody has started it, else waited for.
    QImage take()
    {
        claim();
        QMutexLocker lock(&m_mutex);
        while (m_stage == Stage::drawing)
            m_done.wait(&m_mutex);
        return m_picture;
    }

    /// Withdraws a frame nobody started (its pictures are let go), and says so; one
    /// being drawn goes on to its end.
    bool withdraw()
    {
        QMutexLocker lock(&m_mutex);
        if (m_stage == Stage::waiting) {
            m_stage = Stage::withdrawn;
            m_prepared = {};
            m_renderer.reset();
        }
        return m_stage == Stage::withdrawn;
    }

    bool drawing() const
    {
        QMutexLocker lock(&m_mutex);
        return m_stage == Stage::drawing;
    }

    void waitUntilIdle()
    {
        QMutexLocker lock(&m_mutex);
        while (m_stage == Stage::drawing)
            m_done.wait(&m_mutex);
    }

private:
    enum class Stage { waiting, drawing, drawn, withdrawn };
    const qint64 m_frame;
    mutable QMutex m_mutex;
    std::shared_ptr<const RenderGraphRenderer> m_renderer; // guarded by m_mutex; let go once drawn
    QWaitCondition m_done;
    Stage m_stage = Stage::waiting; // guarded by m_mutex
    RenderGraphRenderer::Prepared m_prepared; // guarded by m_mutex
    QImage m_picture; // guarded by m_mutex
};

} // namespace

struct ViewerPlayer::Shared {
    struct Request {
        quint64 generation = 0;
        std::shared_ptr<const Composition> source;
        std::shared_ptr<const RenderGraph> pictures;
        QSize previewBox;
        QList<RenderCacheSegment> segments;
        quint64 segmentsVersion = 0;
        QString filePath;
        qint64 frame = 0;
        double frameRate = 30;
        bool original = false;
        bool scopes = false;
        bool playingForward = false; ///< at normal speed: the next request is the next frame
        bool playing = false;
    };

    QMutex mutex;
    std::optional<Request> pending; // guarded by mutex
    bool running = false; // guarded by mutex
    bool stop = false; // guarded by mutex
    qint64 replaced = 0; // guarded by mutex

    // Worker-only state: renderers of the source of `rendererGeneration`.
    quint64 rendererGeneration = 0;
    std::shared_ptr<const Composition> composition;
    std::unique_ptr<CompositionVideoRenderer> video;
    std::unique_ptr<CompositionVideoRenderer> ungraded;
    /// Shared with the frames in flight, which may outlive it by a draw.
    std::shared_ptr<RenderGraphRenderer> pictures;
    std::unique_ptr<RenderGraphRenderer> ungradedPictures;
    /// Frames of `pictures` being drawn beside the worker, in rising order: the one
    /// asked for and those after it, while playing forward.
    std::deque<std::shared_ptr<FrameInFlight>> inFlight;
    /// Frames given up (a seek, an edit, a pause) whose draw was already going:
    /// they count against the frames in flight until they end.
    std::vector<std::shared_ptr<FrameInFlight>> retiring;
    /// Frames drawn ahead in a row that the playhead passed, unseen.
    int passedInARow = 0;
    /// Requests still to draw one frame at a time (see drawPlaying), and how many
    /// the next fall behind gives.
    int oneAtATime = 0;
    int holdOff = kOneAtATimeRequests;
    /// Frames in a row that were drawn ahead in time.
    int keptUpInARow = 0;
    /// The frame after the last one drawn one at a time, decoded while that one was drawn.
    std::optional<RenderGraphRenderer::Prepared> nextPrepared;
    struct Cached {
        qint64 frame = 0;
        QImage picture;
        QImage original;
        bool fromRender = false;
    };
    std::deque<Cached> cache;
    /// The rendered ranges the cached frames were made with.
    quint64 segmentsVersion = 0;
    /// The movie of the rendered range played last, read straight through.
    QString moviePath;
    std::pair<QDateTime, qint64> movieStamp;
    std::unique_ptr<CompositionVideoRenderer> movie;

    // The frame from the rendered range that holds it, at `size`; null when no
    // range holds it or its movie cannot give it (then it is drawn).
    QImage fromRender(const Request& r, QSize size)
    {
        const auto segment = std::ranges::find_if(
            r.segments, [&](const RenderCacheSegment& s) { return r.frame >= s.startFrame && r.frame < s.endFrame; });
        if (segment == r.segments.end() || !(r.frameRate > 0))
            return {};
        // A movie rendered again under its name is a new file: read that one.
        const QFileInfo file(segment->moviePath);
        const auto stamp = std::make_pair(file.lastModified(), file.size());
        if (segment->moviePath != moviePath || stamp != movieStamp) {
            moviePath = segment->moviePath;
            movieStamp = stamp;
            movie.reset();
            if (file.isFile() && !file.isSymLink())
                movie = std::make_unique<CompositionVideoRenderer>(Composition::forFile(moviePath));
        }
        if (!movie)
            return {};
        const double seconds = double(r.frame - segment->startFrame) / r.frameRate;
        PreparedVideoFrame prepared = movie->prepareFrame(MediaTime::fromSeconds(seconds, 90000), false);
        if (!prepared.failure.isEmpty() || prepared.layers.isEmpty())
            return {};
        QImage picture = movie->drawFrame(std::move(prepared)).image();
        if (picture.isNull())
            return {};
        if (picture.size() != size)
            picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    }

    ViewerFrame renderPictures(const Request& r)
    {
        const QSize size = previewSize(r.pictures->projectSize, r.previewBox);
        if (r.generation != rendererGeneration || !pictures || pictures->frameSize() != size) {
            rendererGeneration = r.generation;
            retireAll();
            pictures = std::make_shared<RenderGraphRenderer>(r.pictures, size);
            pictures->setForViewer(true);
            ungradedPictures.reset();
            video.reset();
            ungraded.reset();
            cache.clear();
        }
        if (r.segmentsVersion != segmentsVersion) {
            segmentsVersion = r.segmentsVersion;
            cache.clear();
        }
        ViewerFrame out;
        out.frame = r.frame;
        const auto hit = std::find_if(cache.begin(), cache.end(), [&](const Cached& c) { return c.frame == r.frame; });
        if (hit != cache.end() && (!r.original || !hit->original.isNull())) {
            out.picture = hit->picture;
            out.original = hit->original;
            out.fromRenderCache = hit->fromRender;
        } else {
            out.picture = fromRender(r, size);
            out.fromRenderCache = !out.picture.isNull();
            if (out.fromRenderCache)
                retireAll(); // the drawing resumes wherever the rendered range ends
            else
                out.picture = drawPlaying(r);
            if (r.original) {
                if (!ungradedPictures) {
                    ungradedPictures = std::make_unique<RenderGraphRenderer>(ungradedCopy(*r.pictures), size);
                    ungradedPictures->setForViewer(true);
                }
                out.original = ungradedPictures->renderFrame(r.frame);
            }
            if (hit != cache.end())
                cache.erase(hit);
            cache.push_back({r.frame, out.picture, out.original, out.fromRenderCache});
            if (cache.size() > kCachedFrames)
                cache.pop_front();
        }
        if (r.scopes)
            out.scopes = ScopePixelData::analyze(out.picture);
        return out;
    }

    // The frame asked for. Playing forward while the player keeps up, it is drawn
    // beside the frame after it, each on a compute-pool thread while this one
    // decodes the next, so a frame costs about half of its decoding and drawing
    // together. A frame drawn ahead that the playhead passed is work thrown away:
    // after two in a row (the player is falling behind), frames are drawn one at a
    // time for a while, each beside the decoding of the next, and then ahead again
    // (after a longer while each time it falls behind again soon).
    QImage drawPlaying(const Request& r)
    {
        pictures->setReadAhead(r.playingForward ? kReadAheadPlaying : r.playing ? 0 : kReadAheadStill);
        std::shared_ptr<FrameInFlight> asked;
        // Only the frame asked for and, playing forward, the next stay in flight.
        const qint64 last = r.playingForward ? r.frame + kFramesInFlight - 1 : r.frame;
        for (auto it = inFlight.begin(); it != inFlight.end();) {
            const qint64 f = (*it)->frame();
            if (f == r.frame)
                asked = *it;
            if (f < r.frame || f > last) {
                if (retire(*it) && r.playingForward && f < r.frame)
                    ++passedInARow;
                it = inFlight.erase(it);
            } else {
                ++it;
            }
        }
        if (asked) {
            passedInARow = 0;
            // Keeping up for a while: a later fall behind waits the shortest again.
            if (++keptUpInARow >= kOneAtATimeRequests)
                holdOff = kOneAtATimeRequests;
        }
        if (passedInARow >= 2) {
            passedInARow = 0;
            keptUpInARow = 0;
            oneAtATime = holdOff;
            // Falling behind again soon after: wait longer before the next try.
            holdOff = std::min(holdOff * 2, kLongestOneAtATime);
        }
        const bool ahead = r.playingForward && oneAtATime == 0;
        oneAtATime = std::max(0, oneAtATime - 1);
        if (!asked && !ahead)
            return r.playingForward ? drawBesideNext(r.frame) : pictures->renderFrame(r.frame);
        nextPrepared.reset();
        if (!asked)
            asked = offer(r.frame);
        if (ahead && last < r.pictures->plan.lengthFrames() && room()
            && std::ranges::none_of(inFlight, [&](const auto& flight) { return flight->frame() == last; }))
            offer(last);
        QImage picture = asked->take();
        std::erase(inFlight, asked);
        return picture;
    }

    // `frame` drawn here while the frame after it is decoded beside it, so a frame
    // costs the longer of the two rather than both.
    QImage drawBesideNext(qint64 frame)
    {
        RenderGraphRenderer::Prepared prepared =
            nextPrepared && nextPrepared->frame == frame ? std::move(*nextPrepared) : pictures->prepare(frame);
        nextPrepared.reset();
        QImage picture;
        WorkPools::shareRuns(2, [&](int run) {
            if (run == 0)
                picture = pictures->draw(prepared);
            else
                nextPrepared = pictures->prepare(frame + 1);
        });
        return picture;
    }

    // Prepares `frame` here and offers its drawing to the compute pool.
    std::shared_ptr<FrameInFlight> offer(qint64 frame)
    {
        auto flight = std::make_shared<FrameInFlight>(pictures, pictures->prepare(frame));
        const auto at = std::ranges::find_if(inFlight, [&](const auto& f) { return f->frame() > frame; });
        inFlight.insert(at, flight);
        WorkPools::startCompute([flight] { flight->claim(); });
        return flight;
    }

    // Whether another frame may start drawing: those in flight and those given up
    // but still drawing stay within the bound.
    bool room()
    {
        std::erase_if(retiring, [](const auto& flight) { return !flight->drawing(); });
        return qsizetype(inFlight.size() + retiring.size()) < kFramesInFlight;
    }

    // Gives up a frame in flight; true when its drawing had begun (work lost).
    bool retire(const std::shared_ptr<FrameInFlight>& flight)
    {
        const bool begun = !flight->withdraw();
        if (flight->drawing())
            retiring.push_back(flight);
        return begun;
    }

    void retireAll()
    {
        for (const auto& flight : inFlight)
            retire(flight);
        inFlight.clear();
        nextPrepared.reset();
    }

    /// Withdraws every frame in flight and waits for the draws already going (the
    /// player is going away: nothing it started outlives it).
    void finishFlights()
    {
        retireAll();
        for (const auto& flight : retiring)
            flight->waitUntilIdle();
        retiring.clear();
    }

    ViewerFrame render(const Request& r)
    {
        if (r.pictures)
            return renderPictures(r);
        if (r.generation != rendererGeneration || !video) {
            rendererGeneration = r.generation;
            composition = r.source ? r.source : std::make_shared<const Composition>(Composition::forFile(r.filePath));
            video = std::make_unique<CompositionVideoRenderer>(*composition);
            ungraded.reset();
            retireAll();
            pictures.reset();
            ungradedPictures.reset();
            cache.clear();
        }
        ViewerFrame out;
        out.frame = r.frame;
        const double seconds = static_cast<double>(r.frame) / r.frameRate;
        const MediaTime time = MediaTime::fromSeconds(seconds, 90000);
        out.picture = video->renderFrame(time);
        if (r.original) {
            if (!ungraded) {
                Composition plain = *composition;
                plain.videoComposition.layerChains.clear();
                ungraded = std::make_unique<CompositionVideoRenderer>(std::move(plain));
            }
            out.original = ungraded->renderFrame(time);
        }
        if (r.scopes)
            out.scopes = ScopePixelData::analyze(out.picture);
        return out;
    }
};

ViewerPlayer::ViewerPlayer(PlaybackEngine& engine, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_shared(std::make_shared<Shared>())
    , m_audio(std::make_unique<ViewerAudio>(engine))
{
    m_pool.setMaxThreadCount(1);
    connect(&engine, &PlaybackEngine::playheadFrameChanged, this, &ViewerPlayer::requestCurrentFrame);
    // A clip drawn as it is while its stabilisation pass ran is drawn steadied now.
    connect(&StabilizationPasses::shared(), &StabilizationPasses::passFinished, this, [this] {
        if (m_pictures)
            sourceChanged();
    });
}

ViewerPlayer::~ViewerPlayer()
{
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->stop = true;
        m_shared->pending.reset();
    }
    m_pool.waitForDone();
    // The worker has stopped: its state is this thread's now.
    m_shared->finishFlights();
}

void ViewerPlayer::setSource(std::shared_ptr<const Composition> source,
                             std::shared_ptr<const TimelineSoundSnapshot> sound)
{
    if (source == m_source && sound == m_sound && m_filePath.isEmpty())
        return;
    m_source = std::move(source);
    m_sound = std::move(sound);
    m_filePath.clear();
    if (m_playsSound)
        m_audio->setSource(m_source, m_sound);
    sourceChanged();
}

void ViewerPlayer::setPictures(std::shared_ptr<const RenderGraph> pictures)
{
    if (pictures == m_pictures)
        return;
    m_pictures = std::move(pictures);
    sourceChanged();
}

void ViewerPlayer::setRenderedSegments(QList<RenderCacheSegment> segments)
{
    if (segments == m_segments)
        return;
    m_segments = std::move(segments);
    ++m_segmentsVersion;
    requestCurrentFrame();
}

void ViewerPlayer::setPreviewBox(QSize box)
{
    if (box == m_previewBox)
        return;
    m_previewBox = box;
    requestCurrentFrame();
}

void ViewerPlayer::setSourceFile(const QString& filePath)
{
    if (!m_source && filePath == m_filePath)
        return;
    m_source.reset();
    m_pictures.reset();
    m_sound.reset();
    m_filePath = filePath;
    if (filePath.isEmpty() || !m_playsSound)
        m_audio->setSource(nullptr);
    else
        m_audio->setSourceFile(filePath);
    sourceChanged();
}

void ViewerPlayer::sourceChanged()
{
    ++m_generation;
    if (!hasSource()) {
        m_frame = {};
        Q_EMIT frameReady(-1);
        return;
    }
    requestCurrentFrame();
}

void ViewerPlayer::setPlaysSound(bool plays)
{
    if (plays == m_playsSound)
        return;
    m_playsSound = plays;
    if (!plays)
        m_audio->setSource(nullptr);
}

void ViewerPlayer::setWantsOriginal(bool wants)
{
    if (wants == m_wantsOriginal)
        return;
    m_wantsOriginal = wants;
    if (wants)
        requestCurrentFrame();
}

void ViewerPlayer::setWantsScopes(bool wants)
{
    if (wants == m_wantsScopes)
        return;
    m_wantsScopes = wants;
    if (wants)
        requestCurrentFrame();
}

void ViewerPlayer::requestCurrentFrame()
{
    if (!hasSource())
        return;
    Shared::Request request;
    request.generation = m_generation;
    request.source = m_source;
    request.pictures = m_source ? m_pictures : nullptr;
    request.previewBox = m_previewBox;
    if (request.pictures)
        request.segments = m_segments;
    request.segmentsVersion = m_segmentsVersion;
    request.filePath = m_filePath;
    request.frame = m_engine.playheadFrame();
    request.frameRate = m_engine.frameRate();
    request.original = m_wantsOriginal;
    request.scopes = m_wantsScopes;
    request.playing = m_engine.isPlaying();
    request.playingForward = request.playing && m_engine.playbackRate() == 1.0;
    bool start = false;
    {
        QMutexLocker lock(&m_shared->mutex);
        if (m_shared->stop)
            return;
        if (m_shared->pending)
            ++m_shared->replaced;
        m_shared->pending = std::move(request);
        if (!m_shared->running) {
            m_shared->running = true;
            start = true;
        }
    }
    if (!start)
        return;
    const std::shared_ptr<Shared> shared = m_shared;
    m_pool.start([shared, this] {
        // Drawing runs below the GUI thread; the sound keeps its own thread.
        WorkerPriority::lowerThisThread();
        for (;;) {
            Shared::Request r;
            {
                QMutexLocker lock(&shared->mutex);
                if (shared->stop || !shared->pending) {
                    shared->running = false;
                    return;
                }
                r = std::move(*shared->pending);
                shared->pending.reset();
            }
            ViewerFrame frame = shared->render(r);
            // Queued to this object: discarded if the player is gone by then.
            QMetaObject::invokeMethod(
                this,
                [this, generation = r.generation, frame = std::move(frame)]() mutable {
                    deliver(generation, std::move(frame));
                },
                Qt::QueuedConnection);
        }
    });
}

void ViewerPlayer::deliver(quint64 generation, ViewerFrame frame)
{
    {
        QMutexLocker lock(&m_shared->mutex);
        m_dropped = m_shared->replaced;
    }
    if (generation != m_generation)
        return;
    ++m_rendered;
    m_frame = std::move(frame);
    Q_EMIT frameReady(m_frame.frame);
}

} // namespace oryn
