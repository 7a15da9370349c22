#include "Media/Viewer/ViewerPlayer.h"

#include "Core/Engine/PlaybackEngine.h"
#include "Media/Viewer/ViewerAudio.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/CompositionRenderer.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <optional>

namespace oryn {

struct ViewerPlayer::Shared {
    struct Request {
        quint64 generation = 0;
        std::shared_ptr<const Composition> source;
        QString filePath;
        qint64 frame = 0;
        double frameRate = 30;
        bool original = false;
        bool scopes = false;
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

    ViewerFrame render(const Request& r)
    {
        if (r.generation != rendererGeneration || !video) {
            rendererGeneration = r.generation;
            composition = r.source ? r.source : std::make_shared<const Composition>(Composition::forFile(r.filePath));
            video = std::make_unique<CompositionVideoRenderer>(*composition);
            ungraded.reset();
        }
        ViewerFrame out;
        out.frame = r.frame;
        const double seconds = static_cast<double>(r.frame) / r.frameRate;
        const MediaTime time = MediaTime::fromSeconds(seconds, 90000);
        out.picture = video->renderFrame(time);
        if (r.original) {
            if (!ungraded) {
                Composition plain = *composition;
                plain.videoComposition.sourceFrameHandler = nullptr;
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
}

ViewerPlayer::~ViewerPlayer()
{
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->stop = true;
        m_shared->pending.reset();
    }
    m_pool.waitForDone();
}

void ViewerPlayer::setSource(std::shared_ptr<const Composition> source,
                             std::shared_ptr<const TimelineSoundSnapshot> sound)
{
    if (source == m_source && sound == m_sound && m_filePath.isEmpty())
        return;
    m_source = std::move(source);
    m_sound = std::move(sound);
    m_filePath.clear();
    m_audio->setSource(m_source, m_sound);
    sourceChanged();
}

void ViewerPlayer::setSourceFile(const QString& filePath)
{
    if (!m_source && filePath == m_filePath)
        return;
    m_source.reset();
    m_sound.reset();
    m_filePath = filePath;
    if (filePath.isEmpty())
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
    Shared::Request request{m_generation,         m_source,        m_filePath,   m_engine.playheadFrame(),
                            m_engine.frameRate(), m_wantsOriginal, m_wantsScopes};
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
