/*
 * Turns the editor's timeline into a live broadcast, running one sender job per connection and
 * restarting it when a connection breaks. The main thread owns all state: the sender's readings
 * are queued over to it and the job's outcome arrives through its future. Both carry the
 * generation number they were started with, so anything from an earlier connection is ignored.
 * Between connections the captured programme, the resume frame and the dropped-picture total are
 * kept, and the attempt counter picks the next delay.
 */
#include "Export/LiveStream/LiveStreamSession.h"

#include "Core/Store/EditorStore.h"
#include "Core/Store/LiveStream/LiveStreamStore.h"
#include "Export/StoreExportRequest.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/MainThreadContext.h"
#include "Platform/Security/LibsecretStore.h"

#include <QPointer>

namespace oryn {

namespace {

// The match is exact and case-sensitive: "4K" gives 3840 by 2160, while "4k", "1080p" or any other
// text falls through to 1920 by 1080.
QSize frameSize(const QString& resolution)
{
    if (resolution == QLatin1String("720p"))
        return {1280, 720};
    if (resolution == QLatin1String("1440p"))
        return {2560, 1440};
    if (resolution == QLatin1String("4K"))
        return {3840, 2160};
    return {1920, 1080};
}

} // namespace

LiveStreamSession::LiveStreamSession(LiveStreamStore& stream, JobRegistry& jobs, Scheduler& scheduler,
                                     ProgrammeSource programme, std::function<qint64()> playhead,
                                     std::shared_ptr<PacingClock> pacing, QObject* parent)
    : QObject(parent)
    , m_stream(stream)
    , m_jobs(jobs)
    , m_scheduler(scheduler)
    , m_pacing(std::move(pacing))
    , m_programme(std::move(programme))
    , m_playhead(std::move(playhead))
{
}

LiveStreamSession::~LiveStreamSession()
{
    // The sender sees the request and closes the stream cleanly on its own thread;
    // the job registry joins it.
    m_scheduler.cancel(m_reconnect);
    // The generation need not change here: readings still queued find their `QPointer` empty once
    // the session is gone.
    m_job.cancel();
}

LiveStreamSession* LiveStreamSession::existing(EditorStore& store)
{
    return store.findChild<LiveStreamSession*>(QString(), Qt::FindDirectChildrenOnly);
}

LiveStreamSession& LiveStreamSession::of(EditorStore& store)
{
    if (auto* existing = store.findChild<LiveStreamSession*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    auto* stream = new LiveStreamStore(&LibsecretStore::shared(), Scheduler::shared());
    EditorStore* editor = &store;
    auto* session = new LiveStreamSession(
        *stream, JobRegistry::shared(), Scheduler::shared(),
        [editor]() -> std::optional<TimelineExportRequest> {
            // The whole timeline: the stream starts at the playhead and runs to its end.
            auto request = StoreExportRequest::make(*editor);
            if (request) {
                request->pictureStartFrame = 0;
                request->pictureEndFrame.reset();
            }
            return request;
        },
        [editor] { return editor->playheadFrame(); }, PacingClock::steady(), &store);
    // The session holds the store by reference, so the store becomes its child: QObject deletes
    // children only after the session's own destructor body has run.
    stream->setParent(session);
    // The keyring may be slow to answer: its key comes in off this thread.
    stream->loadKey(JobRegistry::shared());
    return *session;
}

QString LiveStreamSession::encoderNote()
{
    return QStringLiteral("Software encoding (x264): this machine has no hardware encoder.");
}

std::expected<void, QString> LiveStreamSession::goLive()
{
    // Going live twice counts as success and starts no second sender.
    if (m_stream.isLive())
        return {};
    if (const auto problem = m_stream.goLiveProblem())
        return std::unexpected(*problem);
    // The programme is fetched before the store is told to start, so an empty timeline returns its
    // reason without a started stream to undo.
    auto programme = m_programme ? m_programme() : std::nullopt;
    if (!programme || !programme->pictures)
        return std::unexpected(QStringLiteral("There is no timeline to stream."));
    if (auto started = m_stream.startStream(); !started)
        return started;
    // This copy serves the whole broadcast: reconnections send it again, so edits made after this
    // point do not reach the stream.
    m_current = std::move(programme);
    m_attempt = 0;
    m_droppedBefore = 0;
    m_connectedOnce = false;
    setMessage({});
    startSender(m_playhead ? m_playhead() : 0);
    return {};
}

void LiveStreamSession::endStream()
{
    m_scheduler.cancel(m_reconnect);
    m_reconnect = 0;
    m_reconnectDelay.reset();
    m_job.cancel();
    // For example, a sender started as generation 4 finds 5 here, so its queued readings and its
    // outcome no longer match.
    ++m_generation; // whatever the sender still says belongs to a stream that is over
    m_current.reset();
    m_stream.endStream();
    setMessage({});
    Q_EMIT changed();
}

void LiveStreamSession::startSender(qint64 fromFrame)
{
    if (!m_current)
        return;
    const StreamConfig& config = m_stream.config();
    LiveStreamSendRequest request;
    request.programme = *m_current;
    request.startFrame = fromFrame;
    request.ingest = config.rtmpURL;
    request.streamKey = config.streamKey;
    request.size = frameSize(config.resolution);
    // Settings outside the range are pulled to its edge: a rate of 0 becomes 1 and 240 becomes
    // 120. Below, 6 Mbps becomes 6,000,000 bit/s, and an audio setting of 16 is raised to 32,
    // giving 32,000 bit/s.
    request.frameRate = int(std::clamp<qint64>(config.frameRate, 1, 120));
    request.videoBitrate = qint64(std::clamp(config.videoBitrateMbps, 0.1, 100.0) * 1e6);
    request.audioBitrate = int(std::clamp<qint64>(config.audioBitrate, 32, 512) * 1000);
    request.latency = config.latency;
    request.clock = m_pacing;
    m_resumeFrame = fromFrame;
    // Each connection gets its own number, captured by value in the callbacks below.
    const quint64 generation = ++m_generation;
    const QPointer<LiveStreamSession> guard(this);
    m_job = m_jobs.start([request = std::move(request), guard, generation](JobContext& job) {
        return LiveStreamSender::run(
            request,
            [guard, generation](const LiveStreamReading& reading) {
                // `run` reports on the job's thread, so the reading is queued to the main thread,
                // and the guard and generation are checked there, where the session changes them.
                QMetaObject::invokeMethod(
                    mainThreadContext(),
                    [guard, generation, reading] {
                        if (guard && guard->m_generation == generation)
                            guard->onReading(reading);
                    },
                    Qt::QueuedConnection);
            },
            job.cancelFlag());
    });
    FutureThen::onLater(m_job.future(), this, [this, generation](const LiveStreamSendOutcome& outcome) {
        if (generation == m_generation)
            onEnded(outcome);
    });
    Q_EMIT changed();
}

void LiveStreamSession::onReading(const LiveStreamReading& reading)
{
    if (!m_stream.isLive())
        return;
    // The first reading is the sign that a connection works. A connection that breaks before
    // giving one leaves the attempt count alone, so the delays keep growing.
    if (m_attempt > 0 || !m_connectedOnce) {
        // Connected (again): the next drop starts the schedule from its first delay.
        m_attempt = 0;
        m_connectedOnce = true;
        setMessage({});
    }
    // The sender counts from zero on each connection: 12 pictures lost earlier plus 3 now are
    // reported as 15.
    m_stream.report(reading.bitrateMbps, m_droppedBefore + reading.droppedFrames, reading.health);
}

void LiveStreamSession::onEnded(const LiveStreamSendOutcome& outcome)
{
    if (!m_stream.isLive())
        return;
    using Ending = LiveStreamSendOutcome::Ending;
    switch (outcome.ending) {
    case Ending::finished:
    case Ending::stopped:
        m_current.reset();
        m_stream.endStream();
        setMessage(outcome.message);
        break;
    case Ending::dropped:
        m_droppedBefore += outcome.droppedFrames;
        // The next connection starts at the frame after the last one sent. A failed attempt leaves
        // this value alone, so later tries start from the same place.
        m_resumeFrame = outcome.nextFrame;
        m_lastProblem = outcome.message;
        m_stream.report(0.0, m_droppedBefore, StreamHealth::dropped);
        if (m_stream.config().reconnectOnDrop) {
            scheduleReconnect();
        } else {
            m_current.reset();
            m_stream.endStream();
            setMessage(outcome.message);
        }
        break;
    case Ending::failed:
        m_lastProblem = outcome.message;
        // The counter is raised before a reconnection starts, so 0 here means the first connection
        // of the broadcast failed, which ends it without a retry.
        if (m_attempt > 0) {
            // A reconnection that did not get through: the next delay.
            m_stream.report(0.0, m_droppedBefore, StreamHealth::dropped);
            scheduleReconnect();
        } else {
            m_current.reset();
            m_stream.endStream();
            setMessage(outcome.message);
        }
        break;
    }
    Q_EMIT changed();
}

void LiveStreamSession::scheduleReconnect()
{
    // With five delays, a drop at count 0 waits 1 s and a failure at count 4 waits 16 s. A failure
    // at count 5 ends the broadcast, after 31 s of waiting in all.
    if (m_attempt >= int(kReconnectDelaysSeconds.size())) {
        m_current.reset();
        m_stream.endStream();
        setMessage(QStringLiteral("The stream ended: it could not reconnect after %1 tries. %2")
                       .arg(kReconnectDelaysSeconds.size())
                       .arg(m_lastProblem));
        return;
    }
    const int delay = kReconnectDelaysSeconds[size_t(m_attempt)];
    m_reconnectDelay = delay;
    setMessage(QStringLiteral("Connection lost. Reconnecting in %1 s…").arg(delay));
    m_scheduler.cancel(m_reconnect);
    m_reconnect = scheduleFor(m_scheduler, qint64(delay) * 1000, this, [this] {
        // The timer has fired, so its id and the countdown are cleared before the new sender
        // starts; `reconnectingIn` then reports nothing waiting.
        m_reconnect = 0;
        m_reconnectDelay.reset();
        ++m_attempt;
        setMessage(QStringLiteral("Reconnecting (try %1 of %2)…").arg(m_attempt).arg(kReconnectDelaysSeconds.size()));
        startSender(m_resumeFrame);
    });
}

void LiveStreamSession::setMessage(const QString& message)
{
    // An unchanged text emits no signal, so callers that must announce other state emit `changed`
    // themselves.
    if (m_message == message)
        return;
    m_message = message;
    Q_EMIT changed();
}

} // namespace oryn
