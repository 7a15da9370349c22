#include "Media/Viewer/ViewerAudio.h"

#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Engine/PlaybackEngine.h"
#include "Platform/Audio/AudioOutput.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/CompositionRenderer.h"

#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace oryn {

static_assert(ViewerAudio::kSampleRate == CompositionAudioRenderer::kSampleRate);
static_assert(ViewerAudio::kChannelCount == CompositionAudioRenderer::kChannelCount);

namespace {
constexpr int kBlockFrames = 2048;
// Sound further than this from the picture's clock is started again at the playhead.
constexpr qint64 kMaxDriftFrames = ViewerAudio::kSampleRate / 4;
} // namespace

struct ViewerAudio::Shared {
    QMutex mutex;
    QWaitCondition wake;
    // Guarded by mutex.
    bool stop = false;
    quint64 generation = 0;
    quint64 sourceGeneration = 0;
    std::shared_ptr<const Composition> source;
    std::shared_ptr<const TimelineSoundSnapshot> sound;
    QString filePath;
    std::vector<float> buffer;
    size_t head = 0; // first unread sample in buffer
    qint64 renderPosition = 0;
    bool ended = false;
    bool filledAnnounced = false;
    qint64 played = 0;

    // Decoder-only state (one decoder at a time).
    quint64 rendererSourceGeneration = ~quint64(0);
    std::unique_ptr<CompositionAudioRenderer> renderer;
    std::unique_ptr<TimelineAudioMix> mix;
    std::vector<float> mixBlock;

    qint64 availableFrames() const { return static_cast<qint64>(buffer.size() - head) / kChannelCount; }

    void clear()
    {
        buffer.clear();
        head = 0;
    }

    /// Hands out up to `frames` frames and writes them to the meter tap; any thread.
    qint64 pull(float* out, qint64 frames)
    {
        qint64 n = 0;
        {
            QMutexLocker lock(&mutex);
            n = std::min(frames, availableFrames());
            if (n > 0) {
                const auto* from = buffer.data() + head;
                std::copy(from, from + n * kChannelCount, out);
                head += static_cast<size_t>(n * kChannelCount);
                if (head >= buffer.size() / 2) {
                    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(head));
                    head = 0;
                }
                played += n;
                wake.wakeAll();
            }
        }
        if (n > 0)
            AudioMeterTap::shared().write(out, n, kChannelCount, kSampleRate);
        return n;
    }

    void announceFilled(ViewerAudio* owner)
    {
        if (filledAnnounced)
            return;
        filledAnnounced = true;
        QMetaObject::invokeMethod(owner, &ViewerAudio::bufferFilled, Qt::QueuedConnection);
    }

    void decode(quint64 run, ViewerAudio* owner)
    {
        for (;;) {
            std::shared_ptr<const Composition> src;
            std::shared_ptr<const TimelineSoundSnapshot> snd;
            QString path;
            quint64 srcGeneration = 0;
            qint64 position = 0;
            {
                QMutexLocker lock(&mutex);
                while (!stop && run == generation && !ended && availableFrames() >= kBufferFrames) {
                    announceFilled(owner);
                    wake.wait(&mutex);
                }
                if (stop || run != generation)
                    return;
                if (ended) {
                    announceFilled(owner);
                    return;
                }
                src = source;
                snd = sound;
                path = filePath;
                srcGeneration = sourceGeneration;
                position = renderPosition;
            }
            if (srcGeneration != rendererSourceGeneration) {
                rendererSourceGeneration = srcGeneration;
                renderer.reset();
                mix.reset();
                if (snd) {
                    TimelineAudioMix::Input input;
                    input.timeline = &snd->timeline;
                    input.assetPaths = snd->assetPaths;
                    input.post = &snd->post;
                    input.settings.purpose = TimelineAudioMixSettings::Purpose::playback;
                    if (auto made = TimelineAudioMix::make(std::move(input))) {
                        mix = std::move(*made);
                        mix->prepare(kBlockFrames);
                        mixBlock.assign(size_t(kBlockFrames) * kChannelCount, 0.0f);
                    }
                } else {
                    Composition composition = src ? *src : Composition::forFile(path);
                    if (!composition.audioTracks.isEmpty())
                        renderer = std::make_unique<CompositionAudioRenderer>(std::move(composition));
                }
            }
            const qint64 end = mix ? mix->frameCount() : renderer ? renderer->frameCount() : 0;
            if (position >= end) {
                QMutexLocker lock(&mutex);
                if (run == generation)
                    ended = true;
                continue;
            }
            const int count = static_cast<int>(std::min<qint64>(kBlockFrames, end - position));
            QList<float> samples;
            if (mix)
                mix->render(position, count, mixBlock.data());
            else
                samples = renderer->render(position, count);
            QMutexLocker lock(&mutex);
            if (run != generation)
                return;
            if (mix)
                buffer.insert(buffer.end(), mixBlock.begin(), mixBlock.begin() + qsizetype(count) * kChannelCount);
            else
                buffer.insert(buffer.end(), samples.begin(), samples.end());
            renderPosition = position + count;
        }
    }
};

ViewerAudio::ViewerAudio(PlaybackEngine& engine, Output output, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_outputMode(output)
    , m_shared(std::make_shared<Shared>())
{
    m_pool.setMaxThreadCount(1);
    connect(&engine, &PlaybackEngine::changed, this, &ViewerAudio::update);
    connect(&engine, &PlaybackEngine::playheadFrameChanged, this, &ViewerAudio::playheadMoved);
}

ViewerAudio::~ViewerAudio()
{
    m_output.reset();
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->stop = true;
        m_shared->wake.wakeAll();
    }
    m_pool.waitForDone();
}

void ViewerAudio::setSource(std::shared_ptr<const Composition> source,
                            std::shared_ptr<const TimelineSoundSnapshot> sound)
{
    {
        QMutexLocker lock(&m_shared->mutex);
        if (source == m_shared->source && sound == m_shared->sound && m_shared->filePath.isEmpty())
            return;
        m_shared->source = std::move(source);
        m_shared->sound = std::move(sound);
        m_shared->filePath.clear();
        ++m_shared->sourceGeneration;
    }
    if (m_active)
        restart();
    update();
}

void ViewerAudio::setSourceFile(const QString& filePath)
{
    {
        QMutexLocker lock(&m_shared->mutex);
        if (!m_shared->source && filePath == m_shared->filePath)
            return;
        m_shared->source.reset();
        m_shared->sound.reset();
        m_shared->filePath = filePath;
        ++m_shared->sourceGeneration;
    }
    if (m_active)
        restart();
    update();
}

bool ViewerAudio::hasDevice() const
{
    return m_output != nullptr;
}

qint64 ViewerAudio::bufferedFrames() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->availableFrames();
}

qint64 ViewerAudio::playedFrames() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->played;
}

qint64 ViewerAudio::pull(float* interleaved, qint64 frames)
{
    return m_shared->pull(interleaved, frames);
}

qint64 ViewerAudio::sampleAt(qint64 frame) const
{
    return std::llround(static_cast<double>(frame) * kSampleRate / m_engine.frameRate());
}

void ViewerAudio::update()
{
    bool hasSource = false;
    {
        QMutexLocker lock(&m_shared->mutex);
        hasSource = m_shared->source != nullptr || !m_shared->filePath.isEmpty();
    }
    const bool wanted = hasSource && m_engine.isPlaying() && m_engine.playbackRate() == 1.0;
    if (wanted == m_active)
        return;
    m_active = wanted;
    if (!wanted) {
        flush();
        return;
    }
    if (!m_outputOpened && m_outputMode == Output::device) {
        m_outputOpened = true;
        const std::weak_ptr<Shared> weak = m_shared;
        m_output = AudioOutput::openDefault(kSampleRate, kChannelCount, [weak](float* out, qint64 frames) -> qint64 {
            const auto shared = weak.lock();
            return shared ? shared->pull(out, frames) : 0;
        });
    }
    restart();
}

void ViewerAudio::playheadMoved(qint64 frame)
{
    if (!m_active)
        return;
    if (frame == m_lastFrame + 1) {
        if (!isPulled()) {
            consumeOnClock(m_lastFrame, frame);
        } else if (std::llabs(playedFrames() - (sampleAt(frame) - m_startSample)) > kMaxDriftFrames) {
            restart();
            return;
        }
        m_lastFrame = frame;
        return;
    }
    if (frame != m_lastFrame)
        restart();
}

void ViewerAudio::restart()
{
    if (m_output)
        m_output->stop();
    m_lastFrame = m_engine.playheadFrame();
    m_startSample = sampleAt(m_lastFrame);
    quint64 run = 0;
    {
        QMutexLocker lock(&m_shared->mutex);
        run = ++m_shared->generation;
        m_shared->clear();
        m_shared->renderPosition = m_startSample;
        m_shared->ended = false;
        m_shared->filledAnnounced = false;
        m_shared->played = 0;
        m_shared->wake.wakeAll();
    }
    const std::shared_ptr<Shared> shared = m_shared;
    m_pool.start([shared, run, this] { shared->decode(run, this); });
    if (m_output)
        m_output->start();
}

void ViewerAudio::flush()
{
    if (m_output)
        m_output->stop();
    QMutexLocker lock(&m_shared->mutex);
    ++m_shared->generation;
    m_shared->clear();
    m_shared->played = 0;
    m_shared->wake.wakeAll();
}

void ViewerAudio::consumeOnClock(qint64 fromFrame, qint64 toFrame)
{
    const qint64 frames = sampleAt(toFrame) - sampleAt(fromFrame);
    if (frames <= 0)
        return;
    std::vector<float> samples(static_cast<size_t>(frames * kChannelCount));
    m_shared->pull(samples.data(), frames);
}

} // namespace oryn
