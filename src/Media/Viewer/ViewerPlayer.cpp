#include "Media/Viewer/ViewerPlayer.h"

#include "Core/Engine/Analysis/StabilizationPasses.h"

#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Media/Viewer/ViewerAudio.h"
#include "Platform/Foundation/DirectWork.h"
#include "Platform/Foundation/OffThreadRelease.h"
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
#include <functional>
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

// Frames drawing at once while playing forward, each on a core of its own, so a
// frame may take up to twice its time to draw and still keep up.
constexpr int kFramesInFlight = 2;
// Pictures drawn ahead of the playhead and waiting to be shown take at most this
// much memory.
constexpr qint64 kAheadBytes = qint64(32) << 20;
// Requests in a row that passed frames drawn ahead in vain before the player
// counts as falling behind: the few frames a passing stall drops, with frames
// drawn ahead waiting beyond them, do not.
constexpr int kPassesBehind = 4;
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
    FrameInFlight(std::shared_ptr<const RenderGraphRenderer> renderer, RenderGraphRenderer::Prepared prepared,
                  std::function<void()> drawn)
        : m_frame(prepared.frame)
        , m_renderer(std::move(renderer))
        , m_prepared(std::move(prepared))
        , m_drawn(std::move(drawn))
    {
    }

    qint64 frame() const { return m_frame; }

    /// Draws the frame unless someone already has, or it was withdrawn; then says
    /// so to whoever waits for a draw to end.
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
        {
            QMutexLocker lock(&m_mutex);
            m_picture = std::move(picture);
            m_stage = Stage::drawn;
            m_done.wakeAll();
        }
        if (m_drawn)
            m_drawn();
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

    /// Drawn, or withdrawn: it takes no core any more.
    bool finished() const
    {
        QMutexLocker lock(&m_mutex);
        return m_stage == Stage::drawn || m_stage == Stage::withdrawn;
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
    const std::function<void()> m_drawn;
};

} // namespace

int ViewerPlayer::mostFramesAhead(QSize size)
{
    const qint64 bytes = std::max<qint64>(1, qint64(size.width()) * size.height() * 4);
    return int(std::clamp<qint64>(kAheadBytes / bytes, kFramesInFlight, kMostFramesAhead));
}

struct ViewerPlayer::Shared : std::enable_shared_from_this<ViewerPlayer::Shared> {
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
        bool priming = false; ///< only starts drawing ahead; nothing is shown
    };

    /// The frames drawn ahead of the playhead while playing forward, and the feeder
    /// that prepares them: one pool thread that decodes each next frame and offers
    /// its drawing to the compute pool, until the frames held ahead reach their
    /// bound (those drawing included) or two are drawing. Guarded by `mutex`.
    struct Ahead {
        /// The renderer the frames are drawn by; only the feeder decodes with it
        /// while it runs.
        std::shared_ptr<RenderGraphRenderer> renderer;
        bool wanted = false; ///< the feeder should go on
        bool running = false; ///< a feeder is on the pool
        qint64 playhead = 0; ///< the frame asked for last
        qint64 next = 0; ///< the frame the feeder prepares next
        quint64 epoch = 0; ///< moves on when `next` jumps: a frame prepared before is thrown away
        std::optional<qint64> preparing; ///< the frame being prepared, for `preparingEpoch`
        quint64 preparingEpoch = 0;
        int window = 1; ///< frames held at most, the one asked for included
        bool drawsAhead = true; ///< off: frames after the one asked for wait, prepared, to be drawn when asked
        qint64 end = 0; ///< frames the pictures have
        QList<RenderCacheSegment> segments; ///< frames played from movies, not drawn
        /// Frames from the playhead on, in rising order without a gap: waiting to
        /// be drawn, drawing, or drawn and waiting to be shown.
        std::deque<std::shared_ptr<FrameInFlight>> frames;
        /// Frames given up (a seek, an edit, a pause) whose draw was already going:
        /// they count against the frames drawing until they end.
        std::vector<std::shared_ptr<FrameInFlight>> retiring;
        qsizetype mostHeld = 0;
    };

    QMutex mutex;
    /// With `mutex`: a request came, a draw ended, a frame was prepared, the feeder
    /// stopped, the player is going away.
    QWaitCondition wake;
    /// With `mutex`: the feeder may go on (see `notify`). The feeder waits on a
    /// condition of its own, so the changes that do not let it go on (most draws
    /// ending, most frames taken) do not wake it only to wait again.
    QWaitCondition feederWake;
    bool feederWaiting = false; // guarded by mutex
    std::optional<Request> pending; // guarded by mutex
    bool running = false; // guarded by mutex
    bool stop = false; // guarded by mutex
    qint64 replaced = 0; // guarded by mutex
    Ahead ahead; // guarded by mutex
    QThreadPool* pool = nullptr; ///< the worker's and the feeder's

    // Worker-only state: renderers of the source of `rendererGeneration`.
    quint64 rendererGeneration = 0;
    std::shared_ptr<const Composition> composition;
    std::unique_ptr<CompositionVideoRenderer> video;
    std::unique_ptr<CompositionVideoRenderer> ungraded;
    /// Shared with the frames in flight and the feeder, which may outlive it by a draw.
    std::shared_ptr<RenderGraphRenderer> pictures;
    std::unique_ptr<RenderGraphRenderer> ungradedPictures;
    /// Requests in a row that passed frames drawn ahead in vain.
    int passedInARow = 0;
    /// Requests still to draw one frame at a time (see drawPlaying), and how many
    /// the next fall behind gives.
    int oneAtATime = 0;
    int holdOff = kOneAtATimeRequests;
    /// Frames in a row that were drawn ahead in time.
    int keptUpInARow = 0;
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
            // Frames drawn ahead draw side by side, each on a core of its own.
            pictures->setFramesDrawnAtOnce(kFramesInFlight);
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

    // The frame asked for. Playing forward while the player keeps up, the feeder
    // keeps the frames after the playhead drawn ahead, two at a time on the compute
    // pool, so the frame asked for is mostly drawn already and a frame that costs
    // twice the others is absorbed by those drawn before it. Frames the playhead
    // passed are thrown away. Frames drawn ahead in vain on four requests in a row
    // (the player is falling behind) are work lost: then frames are drawn one at a
    // time for a while, each beside the decoding of the next, and then ahead again
    // (after a longer while each time it falls behind again soon).
    QImage drawPlaying(const Request& r)
    {
        if (!r.playingForward) {
            stopFeeder();
            std::shared_ptr<FrameInFlight> asked;
            {
                QMutexLocker lock(&mutex);
                for (const auto& flight : ahead.frames) {
                    if (flight->frame() == r.frame)
                        asked = flight;
                    else
                        retire(flight);
                }
                ahead.frames.clear();
            }
            pictures->setReadAhead(r.playing ? 0 : kReadAheadStill);
            return asked ? asked->take() : pictures->renderFrame(r.frame);
        }
        aimAhead(r, true);
        std::shared_ptr<FrameInFlight> asked;
        {
            QMutexLocker lock(&mutex);
            const auto arrived = [&] { return !ahead.frames.empty() && ahead.frames.front()->frame() == r.frame; };
            while (!arrived() && !stop && ahead.running)
                wake.wait(&mutex);
            if (arrived())
                asked = ahead.frames.front();
        }
        if (!asked) {
            // The feeder was stopped first (the player is going away, or playing paused).
            stopFeeder();
            {
                QMutexLocker lock(&mutex);
                if (stop)
                    return {};
            }
            return pictures->renderFrame(r.frame);
        }
        QImage picture = asked->take();
        QMutexLocker lock(&mutex);
        if (!ahead.frames.empty() && ahead.frames.front() == asked)
            ahead.frames.pop_front();
        notify();
        return picture;
    }

    // Points the feeder at `r.frame`, the frame asked for (or, priming, the first
    // one to be played) and starts it: the frames before it are let go, and after a
    // jump the frames ahead start there. A request counts toward falling behind;
    // priming does not.
    void aimAhead(const Request& r, bool counts)
    {
        bool start = false;
        {
            QMutexLocker lock(&mutex);
            bool passed = false;
            while (!ahead.frames.empty() && ahead.frames.front()->frame() < r.frame) {
                passed = retire(ahead.frames.front()) || passed;
                ahead.frames.pop_front();
            }
            const bool held = !ahead.frames.empty() && ahead.frames.front()->frame() == r.frame;
            const bool coming = ahead.preparing == r.frame && ahead.preparingEpoch == ahead.epoch;
            if (!held && !coming) {
                // A jump (or the first frame played): the frames ahead start here.
                for (const auto& flight : ahead.frames)
                    retire(flight);
                ahead.frames.clear();
                ahead.next = r.frame;
                ++ahead.epoch;
            }
            if (counts) {
                passedInARow = passed ? passedInARow + 1 : 0;
                // Keeping up for a while: a later fall behind waits the shortest again.
                if (held && !passed && ++keptUpInARow >= kOneAtATimeRequests)
                    holdOff = kOneAtATimeRequests;
                if (passedInARow >= kPassesBehind) {
                    passedInARow = 0;
                    keptUpInARow = 0;
                    oneAtATime = holdOff;
                    // Falling behind again soon after: wait longer before the next try.
                    holdOff = std::min(holdOff * 2, kLongestOneAtATime);
                }
                ahead.drawsAhead = oneAtATime == 0;
                oneAtATime = std::max(0, oneAtATime - 1);
            }
            ahead.window = ahead.drawsAhead ? mostFramesAhead(pictures->frameSize()) : 2;
            ahead.renderer = pictures;
            ahead.playhead = r.frame;
            ahead.end = r.pictures->plan.lengthFrames();
            ahead.segments = r.segments;
            ahead.wanted = true;
            if (!ahead.running && !stop) {
                ahead.running = true;
                start = true;
            }
            notify();
        }
        if (start)
            pool->start([self = shared_from_this()] {
                // Like the worker, the feeder decodes at the GUI thread's level: what
                // the viewer plays must not lose its cores to other programs.
                static_assert(!WorkerPriority::runsLowered(WorkerPriority::WorkKind::viewer));
                self->feed();
            });
    }

    // Something the worker or the feeder waits for may have changed (mutex held):
    // wakes whoever waits on `wake`, and the feeder if it may go on now.
    void notify()
    {
        wake.wakeAll();
        if (feederWaiting && (stop || !ahead.wanted || !ahead.renderer || mayPrepare()))
            feederWake.wakeOne();
    }

    // Whether the feeder may prepare `ahead.next` now (mutex held). The frame asked
    // for always may; the frames after it while the frames held and drawing stay
    // within their bounds, up to the end of the pictures or the next rendered range.
    bool mayPrepare()
    {
        const qint64 frame = ahead.next;
        if (frame == ahead.playhead)
            return true;
        if (frame >= ahead.end || frame >= ahead.playhead + ahead.window
            || qsizetype(ahead.frames.size()) >= ahead.window)
            return false;
        if (std::ranges::any_of(ahead.segments, [&](const RenderCacheSegment& s) {
                return frame >= s.startFrame && frame < s.endFrame;
            }))
            return false;
        std::erase_if(ahead.retiring, [](const auto& flight) { return !flight->drawing(); });
        const auto drawing =
            std::ranges::count_if(ahead.frames, [](const auto& flight) { return !flight->finished(); });
        return drawing + qsizetype(ahead.retiring.size()) < kFramesInFlight;
    }

    // The feeder, on a thread of the player's pool: prepares the frames after the
    // playhead in rising order and offers each one's drawing to the compute pool,
    // waiting while the bounds are reached, until it is stopped.
    void feed()
    {
        std::shared_ptr<RenderGraphRenderer> readingAhead;
        const std::weak_ptr<Shared> weak = weak_from_this();
        const auto drawn = [weak] {
            if (const auto self = weak.lock()) {
                QMutexLocker lock(&self->mutex);
                self->notify();
            }
        };
        for (;;) {
            std::shared_ptr<RenderGraphRenderer> renderer;
            qint64 frame = 0;
            quint64 epoch = 0;
            {
                QMutexLocker lock(&mutex);
                while (!stop && ahead.wanted && ahead.renderer && !mayPrepare()) {
                    feederWaiting = true;
                    feederWake.wait(&mutex);
                    feederWaiting = false;
                }
                if (stop || !ahead.wanted || !ahead.renderer) {
                    ahead.running = false;
                    wake.wakeAll();
                    return;
                }
                renderer = ahead.renderer;
                frame = ahead.next++;
                epoch = ahead.epoch;
                ahead.preparing = frame;
                ahead.preparingEpoch = epoch;
            }
            if (renderer != readingAhead) {
                renderer->setReadAhead(kReadAheadPlaying);
                readingAhead = renderer;
            }
            RenderGraphRenderer::Prepared prepared = renderer->prepare(frame);
            std::shared_ptr<FrameInFlight> flight;
            bool draw = false;
            {
                QMutexLocker lock(&mutex);
                ahead.preparing.reset();
                if (epoch == ahead.epoch && renderer == ahead.renderer && !stop) {
                    flight = std::make_shared<FrameInFlight>(renderer, std::move(prepared), drawn);
                    ahead.frames.push_back(flight);
                    ahead.mostHeld = std::max(ahead.mostHeld, qsizetype(ahead.frames.size()));
                    draw = ahead.drawsAhead || frame == ahead.playhead;
                }
                wake.wakeAll();
            }
            if (draw)
                DirectWork::startCompute([flight] { flight->claim(); });
        }
    }

    // Playing forward starts (`r.frame` is the first frame it shows): the feeder
    // begins on it and the frames after it at once, a frame's time before the
    // playhead asks for it. Only for the renderer the frame shown last was drawn by,
    // outside the rendered ranges.
    void prime(const Request& r)
    {
        if (!r.pictures || r.generation != rendererGeneration || !pictures
            || pictures->frameSize() != previewSize(r.pictures->projectSize, r.previewBox)
            || r.segmentsVersion != segmentsVersion || r.frame >= r.pictures->plan.lengthFrames()
            || std::ranges::any_of(r.segments, [&](const RenderCacheSegment& s) {
                   return r.frame >= s.startFrame && r.frame < s.endFrame;
               }))
            return;
        aimAhead(r, false);
    }

    // Stops the feeder and waits until it has (a frame it is preparing is finished
    // first); the frames it left are kept. On the worker, or once it has stopped.
    void stopFeeder()
    {
        QMutexLocker lock(&mutex);
        ahead.wanted = false;
        notify();
        while (ahead.running)
            wake.wait(&mutex);
    }

    // Gives up a frame in flight (mutex held); true when its drawing had begun
    // (work lost).
    bool retire(const std::shared_ptr<FrameInFlight>& flight)
    {
        const bool begun = !flight->withdraw();
        if (flight->drawing())
            ahead.retiring.push_back(flight);
        return begun;
    }

    // Stops the feeder and gives up every frame it drew ahead.
    void retireAll()
    {
        stopFeeder();
        QMutexLocker lock(&mutex);
        for (const auto& flight : ahead.frames)
            retire(flight);
        ahead.frames.clear();
        ahead.renderer.reset();
    }

    // Playing paused (on the player's thread): the feeder stops and the frames
    // drawn after the one asked for last are let go.
    void pauseAhead()
    {
        QMutexLocker lock(&mutex);
        if (!ahead.wanted)
            return;
        ahead.wanted = false;
        while (!ahead.frames.empty() && ahead.frames.back()->frame() > ahead.playhead) {
            retire(ahead.frames.back());
            ahead.frames.pop_back();
        }
        notify();
    }

    /// Withdraws every frame in flight and waits for the draws already going (the
    /// player is going away: nothing it started outlives it).
    void finishFlights()
    {
        retireAll();
        std::vector<std::shared_ptr<FrameInFlight>> going;
        {
            QMutexLocker lock(&mutex);
            going.swap(ahead.retiring);
        }
        for (const auto& flight : going)
            flight->waitUntilIdle();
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
    // The worker, and the feeder of the frames drawn ahead.
    m_pool.setMaxThreadCount(2);
    m_shared->pool = &m_pool;
    connect(&engine, &PlaybackEngine::playheadFrameChanged, this, &ViewerPlayer::requestCurrentFrame);
    connect(&engine, &PlaybackEngine::changed, this, [this] {
        const bool forward = m_engine.isPlaying() && m_engine.playbackRate() == 1.0;
        if (!m_engine.isPlaying())
            m_shared->pauseAhead();
        // Pressing play: the first frames are drawn before the first tick asks for them.
        if (forward && !m_playingForward)
            post(true);
        m_playingForward = forward;
    });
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
        m_shared->notify();
    }
    m_pool.waitForDone();
    // The worker has stopped: its state is this thread's now.
    m_shared->finishFlights();
    // A large timeline's pictures and composition take a frame to free, and the
    // worker's decoders wait for their own threads as they close.
    OffThreadRelease::release(std::move(m_pictures), std::move(m_source), std::move(m_shared));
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
    post(false);
}

void ViewerPlayer::post(bool priming)
{
    if (!hasSource() || (priming && !(m_source && m_pictures)))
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
    request.priming = priming;
    if (priming)
        request.frame += 1;
    bool start = false;
    {
        QMutexLocker lock(&m_shared->mutex);
        // Priming never takes the place of a frame asked for.
        if (m_shared->stop || (priming && m_shared->pending))
            return;
        if (m_shared->pending && !m_shared->pending->priming)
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
        // Drawing runs at the GUI thread's level (see `WorkerPriority::WorkKind`):
        // its pool's threads are the viewer's own, never lowered.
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
            if (r.priming) {
                shared->prime(r);
                continue;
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

QList<qint64> ViewerPlayer::framesAhead() const
{
    QMutexLocker lock(&m_shared->mutex);
    QList<qint64> frames;
    for (const auto& flight : m_shared->ahead.frames)
        frames.append(flight->frame());
    return frames;
}

qsizetype ViewerPlayer::mostFramesHeldAhead() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->ahead.mostHeld;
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
