#include "Media/Viewer/ViewerAudio.h"

#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Core/Engine/Audio/MixMeterTaps.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Models/Audio/AudioPostModel.h"
#include "Platform/Audio/AudioOutput.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/CompositionRenderer.h"

#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace oryn {

static_assert(ViewerAudio::kSampleRate == CompositionAudioRenderer::kSampleRate);
static_assert(ViewerAudio::kChannelCount == CompositionAudioRenderer::kChannelCount);

namespace {
constexpr int kBlockFrames = 2048;
// Sound further than this ahead of the picture's clock is started again at the
// playhead. The device plays on its own thread while a held-up main thread delays
// the picture's ticks, which then catch up at once: a hold-up shorter than this,
// plus what the device holds, is no reason to hear anything twice.
constexpr qint64 kMaxAheadFrames = ViewerAudio::kSampleRate * 3 / 4;
// Sound further than this behind the picture (an output that went without for a
// while) skips on to where the picture is; what was decoded ahead is kept.
constexpr qint64 kMaxLagFrames = ViewerAudio::kSampleRate / 20;
// The ring holds the decode-ahead plus what the meters have not seen yet.
constexpr qint64 kRingFrames = 2 * ViewerAudio::kBufferFrames + 4 * kBlockFrames;
// How long the decoder rests when the ring is full before it looks again, where
// a device or a holder takes the sound (they never wake it). Taken on the clock, the
// sound leaves the ring on the main thread, which wakes the decoder when it has
// taken the ring below its fill: then it waits for that, not for the time.
constexpr int kRestMs = 5;
constexpr int kRunShift = 48;
constexpr quint64 kPositionMask = (quint64(1) << kRunShift) - 1;

quint64 pack(quint64 run, qint64 position)
{
    return (run << kRunShift) | (quint64(position) & kPositionMask);
}
quint64 runOf(quint64 state)
{
    return state >> kRunShift;
}
qint64 positionOf(quint64 state)
{
    return qint64(state & kPositionMask);
}
} // namespace

struct ViewerAudio::Shared {
    // Between the main thread and the decoder; the output never takes it.
    QMutex mutex;
    QWaitCondition wake;
    bool stop = false;
    quint64 generation = 0;
    quint64 sourceGeneration = 0;
    std::shared_ptr<const Composition> source;
    std::shared_ptr<const TimelineSoundSnapshot> sound;
    std::shared_ptr<const AudioPostModel> mixer;
    QString filePath;
    qint64 renderPosition = 0;
    bool ended = false;
    bool filledAnnounced = false;
    /// The playing timeline mix; the decoder swaps it, the main thread posts levels to it.
    std::shared_ptr<TimelineAudioMix> mix;
    std::shared_ptr<MixMeterTaps> taps = MixMeterTaps::shared();

    // The ring: the decoder writes, one output reads, no lock. `writeState` packs the
    // run (a flush starts a new one) and the frames written; a write of a run that
    // was flushed meanwhile is dropped by its compare-and-swap.
    std::vector<float> ring = std::vector<float>(size_t(kRingFrames) * kChannelCount, 0.0f);
    std::atomic<quint64> writeState{0};
    std::atomic<qint64> runStart{0}; ///< frames written when the current run began
    std::atomic<qint64> readPosition{0}; ///< frames handed out (the output's)
    std::atomic<qint64> played{0}; ///< frames the output took in this run, sound or silence
    /// Frames the main thread asks the output to skip (packed with their run): the
    /// output fell behind the picture.
    std::atomic<quint64> skipRequest{0};
    /// Where the output wants to read next (packed with its run): its read position
    /// and the frames it still owes. The decoder renders from there on.
    std::atomic<quint64> readerTarget{0};
    qint64 owed = 0; ///< the output's: frames it played silence for, skipped as they come
    std::atomic<bool> meterOnDecoder{false}; ///< a device reads: the decoder feeds the tap
    /// Only the main thread takes the sound, on the engine's clock, and it wakes the
    /// decoder when it has taken the ring below its fill (see `takenOnClock`).
    std::atomic<bool> pulledOnClock{false};
    quint64 readerRun = 0; ///< the output's

    // Decoder-only state (one decoder at a time).
    quint64 rendererSourceGeneration = ~quint64(0);
    std::unique_ptr<CompositionAudioRenderer> renderer;
    std::vector<float> mixBlock = std::vector<float>(size_t(kBlockFrames) * kChannelCount, 0.0f);
    qint64 metered = 0; ///< frames handed to the tap

    /// The output's read position in the current run.
    qint64 readFloor() const { return std::max(readPosition.load(std::memory_order_acquire), runStart.load()); }
    qint64 availableFrames() const { return positionOf(writeState.load(std::memory_order_acquire)) - readFloor(); }

    /// Starts a new run: what was written so far is dropped. Main thread.
    void flush()
    {
        quint64 state = writeState.load();
        quint64 next = 0;
        do {
            runStart.store(positionOf(state));
            next = pack(runOf(state) + 1, positionOf(state));
        } while (!writeState.compare_exchange_weak(state, next));
        played.store(0);
        skipRequest.store(0);
    }

    /// Hands out up to `frames` frames; the tap sees them here unless the decoder feeds
    /// it. An output that plays silence for what it did not get (`fillsSilence`, a
    /// device) owes those frames: they are skipped as they come, so the sound after
    /// a shortfall is heard where the picture is, not late.
    qint64 pull(float* out, qint64 frames, bool fillsSilence)
    {
        const quint64 state = writeState.load(std::memory_order_acquire);
        if (runOf(state) != readerRun) {
            readerRun = runOf(state);
            readPosition.store(std::max(readPosition.load(), runStart.load()), std::memory_order_release);
            owed = 0;
        }
        if (const quint64 request = skipRequest.exchange(0, std::memory_order_acq_rel); runOf(request) == readerRun)
            owed += positionOf(request);
        qint64 from = readPosition.load(std::memory_order_relaxed);
        const qint64 written = positionOf(state);
        if (owed > 0) {
            const qint64 skipped = std::clamp<qint64>(written - from, 0, owed);
            from += skipped;
            owed -= skipped;
        }
        const qint64 n = std::clamp<qint64>(written - from, 0, frames);
        for (qint64 copied = 0; copied < n;) {
            const qint64 at = (from + copied) % kRingFrames;
            const qint64 run = std::min(n - copied, kRingFrames - at);
            std::copy_n(ring.data() + at * kChannelCount, run * kChannelCount, out + copied * kChannelCount);
            copied += run;
        }
        readPosition.store(from + n, std::memory_order_release);
        const qint64 taken = fillsSilence ? frames : n;
        owed += taken - n;
        readerTarget.store(pack(readerRun, from + n + owed), std::memory_order_release);
        played.fetch_add(taken, std::memory_order_relaxed);
        if (n > 0 && !meterOnDecoder.load(std::memory_order_relaxed))
            AudioMeterTap::shared().write(out, n, kChannelCount, kSampleRate);
        return n;
    }

    /// Main thread: the output is `frames` behind the picture; it skips them.
    void skip(qint64 frames)
    {
        // Added to what the output has not taken yet (of this run).
        const quint64 run = runOf(writeState.load());
        quint64 request = skipRequest.load();
        quint64 next = 0;
        do {
            next = pack(run, (runOf(request) == run ? positionOf(request) : 0) + frames);
        } while (!skipRequest.compare_exchange_weak(request, next, std::memory_order_acq_rel));
        played.fetch_add(frames, std::memory_order_relaxed);
    }

    /// Main thread, after the clock took sound: wakes the decoder if the ring has
    /// room for more.
    void takenOnClock();

    /// Gives the tap what the device took since the last look. Decoder thread.
    void feedMeters()
    {
        const qint64 read = readPosition.load(std::memory_order_acquire);
        if (!meterOnDecoder.load(std::memory_order_relaxed) || read <= metered) {
            metered = std::max(metered, read);
            return;
        }
        // The writer never laps unmetered frames (see `freeFrames`).
        for (qint64 at = metered; at < read;) {
            const qint64 slot = at % kRingFrames;
            const qint64 run = std::min(read - at, kRingFrames - slot);
            AudioMeterTap::shared().write(ring.data() + slot * kChannelCount, run, kChannelCount, kSampleRate);
            at += run;
        }
        metered = read;
    }

    qint64 freeFrames(qint64 written) const
    {
        return kRingFrames - (written - std::min(readPosition.load(std::memory_order_acquire), metered));
    }

    /// Under the lock. The notice is dropped on arrival when a seek or a new source
    /// started another run meanwhile: "filled" always speaks of the current run.
    void announceFilled(ViewerAudio* owner, quint64 run)
    {
        if (filledAnnounced)
            return;
        filledAnnounced = true;
        const std::weak_ptr<Shared> self = owner->m_shared;
        QMetaObject::invokeMethod(
            owner,
            [owner, self, run] {
                const std::shared_ptr<Shared> shared = self.lock();
                if (!shared)
                    return;
                {
                    QMutexLocker lock(&shared->mutex);
                    if (run != shared->generation)
                        return;
                }
                Q_EMIT owner->bufferFilled();
            },
            Qt::QueuedConnection);
    }

    /// Makes the sound of the source; a timeline mix goes to `mix` under the lock.
    void build(const std::shared_ptr<const Composition>& src, const std::shared_ptr<const TimelineSoundSnapshot>& snd,
               const std::shared_ptr<const AudioPostModel>& post, const QString& path, ViewerAudio* owner)
    {
        renderer.reset();
        std::shared_ptr<TimelineAudioMix> made;
        if (snd) {
            TimelineAudioMix::Input input;
            input.timeline = &snd->timeline;
            input.assetPaths = snd->assetPaths;
            input.assetFrames = snd->assetFrames;
            input.post = post ? post.get() : &snd->post;
            input.nested = snd->nested;
            input.settings.purpose = TimelineAudioMixSettings::Purpose::playback;
            input.taps = taps;
            if (auto built = TimelineAudioMix::make(std::move(input))) {
                made = std::move(*built);
                made->prepare(kBlockFrames);
                if (const QStringList unreadable = made->report().unreadableFiles; !unreadable.isEmpty())
                    QMetaObject::invokeMethod(
                        owner, [owner, unreadable] { Q_EMIT owner->unreadableSources(unreadable); },
                        Qt::QueuedConnection);
            }
        } else {
            Composition composition = src ? *src : Composition::forFile(path);
            if (!composition.audioTracks.isEmpty())
                renderer = std::make_unique<CompositionAudioRenderer>(std::move(composition));
        }
        QMutexLocker lock(&mutex);
        mix = std::move(made);
    }

    /// Renders the next block from `position` into the ring after what `state` says
    /// is written, and counts it written unless a flush came meanwhile. False when
    /// the run is gone.
    bool writeBlock(quint64 run, quint64 state, qint64 position, qint64 end, TimelineAudioMix* playing)
    {
        const qint64 written = positionOf(state);
        int count = int(std::min<qint64>({kBlockFrames, end - position, freeFrames(written)}));
        if (count <= 0) {
            QMutexLocker lock(&mutex);
            if (!stop && run == generation)
                wake.wait(&mutex, kRestMs);
            return true;
        }
        QList<float> samples;
        const float* block = mixBlock.data();
        if (position < 0) {
            // Before the programme's start (a delayed run at its start): silence.
            count = int(std::min<qint64>(count, -position));
            std::fill_n(mixBlock.data(), size_t(count) * kChannelCount, 0.0f);
        } else if (playing) {
            playing->render(position, count, mixBlock.data());
        } else {
            samples = renderer->render(position, count);
            block = samples.constData();
        }
        for (qint64 copied = 0; copied < count;) {
            const qint64 at = (written + copied) % kRingFrames;
            const qint64 span = std::min(count - copied, kRingFrames - at);
            std::copy_n(block + copied * kChannelCount, span * kChannelCount, ring.data() + at * kChannelCount);
            copied += span;
        }
        QMutexLocker lock(&mutex);
        if (run != generation)
            return false;
        quint64 expected = state;
        // A flush since the state was read makes this write part of a run that is gone.
        if (writeState.compare_exchange_strong(expected, pack(runOf(state), written + count),
                                               std::memory_order_acq_rel))
            renderPosition = position + count;
        return true;
    }

    void decode(quint64 run, ViewerAudio* owner)
    {
        for (;;) {
            std::shared_ptr<const Composition> src;
            std::shared_ptr<const TimelineSoundSnapshot> snd;
            std::shared_ptr<const AudioPostModel> post;
            QString path;
            quint64 srcGeneration = 0;
            qint64 position = 0;
            feedMeters();
            {
                QMutexLocker lock(&mutex);
                while (!stop && run == generation && !ended && availableFrames() >= kBufferFrames) {
                    announceFilled(owner, run);
                    if (pulledOnClock.load(std::memory_order_relaxed))
                        wake.wait(&mutex);
                    else
                        wake.wait(&mutex, kRestMs);
                    lock.unlock();
                    feedMeters();
                    lock.relock();
                }
                if (stop || run != generation)
                    return;
                if (ended) {
                    announceFilled(owner, run);
                    // The device still plays what is in the ring: its meters follow it.
                    if (!meterOnDecoder.load() || metered >= positionOf(writeState.load()))
                        return;
                    wake.wait(&mutex, kRestMs);
                    continue;
                }
                src = source;
                snd = sound;
                post = mixer;
                path = filePath;
                srcGeneration = sourceGeneration;
                position = renderPosition;
            }
            if (srcGeneration != rendererSourceGeneration) {
                rendererSourceGeneration = srcGeneration;
                build(src, snd, post, path, owner);
            }
            std::shared_ptr<TimelineAudioMix> playing;
            {
                QMutexLocker lock(&mutex);
                playing = mix;
            }
            const qint64 end = playing ? playing->frameCount() : renderer ? renderer->frameCount() : 0;
            if (position >= end) {
                QMutexLocker lock(&mutex);
                if (run == generation)
                    ended = true;
                continue;
            }
            const quint64 state = writeState.load(std::memory_order_acquire);
            const qint64 written = positionOf(state);
            // The output owes more than a block past what is written (it went without):
            // render on from where it will read, not what it will skip.
            if (const quint64 target = readerTarget.load(std::memory_order_acquire);
                runOf(target) == runOf(state) && positionOf(target) - written > kBlockFrames) {
                const qint64 ahead = positionOf(target) - written;
                QMutexLocker lock(&mutex);
                if (run != generation)
                    return;
                quint64 expected = state;
                if (writeState.compare_exchange_strong(expected, pack(runOf(state), written + ahead),
                                                       std::memory_order_acq_rel)) {
                    renderPosition = position + ahead;
                    // The frames jumped over hold nothing to meter.
                    metered = std::max(metered, written + ahead);
                }
                continue;
            }
            if (!writeBlock(run, state, position, end, playing.get()))
                return;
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

const std::shared_ptr<MixMeterTaps>& ViewerAudio::meterTaps() const
{
    return m_shared->taps;
}

void ViewerAudio::setSource(std::shared_ptr<const Composition> source,
                            std::shared_ptr<const TimelineSoundSnapshot> sound)
{
    bool swapOnly = false;
    {
        QMutexLocker lock(&m_shared->mutex);
        if (source == m_shared->source && sound == m_shared->sound && m_shared->filePath.isEmpty())
            return;
        // Another sound of the same timeline while it plays: the decoder swaps the mix
        // in at its next block, the sound goes on.
        swapOnly = m_active && sound && m_shared->sound && source && m_shared->source
            && sound->timeline.id == m_shared->sound->timeline.id && sound->startSample == m_shared->sound->startSample;
        m_shared->source = std::move(source);
        m_shared->sound = std::move(sound);
        m_shared->filePath.clear();
        ++m_shared->sourceGeneration;
        m_shared->wake.wakeAll();
    }
    if (m_active && !swapOnly)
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

void ViewerAudio::setMixer(const AudioPostModel& mixer)
{
    QMutexLocker lock(&m_shared->mutex);
    if (m_shared->mixer && *m_shared->mixer == mixer)
        return;
    m_shared->mixer = std::make_shared<const AudioPostModel>(mixer);
    if (!m_shared->sound)
        return;
    // Levels go straight to the playing mix; anything else builds a new one.
    if (!m_shared->mix || !m_shared->mix->post(mixer)) {
        ++m_shared->sourceGeneration;
        m_shared->wake.wakeAll();
    }
}

bool ViewerAudio::hasDevice() const
{
    return m_output != nullptr;
}

qint64 ViewerAudio::bufferedFrames() const
{
    return m_shared->availableFrames();
}

qint64 ViewerAudio::playedFrames() const
{
    return m_shared->played.load();
}

qint64 ViewerAudio::pull(float* interleaved, qint64 frames)
{
    return m_shared->pull(interleaved, frames, false);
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
        // The callback runs on the device's thread: it only copies from the ring.
        m_output = AudioOutput::openDefault(kSampleRate, kChannelCount, [weak](float* out, qint64 frames) -> qint64 {
            const auto shared = weak.lock();
            return shared ? shared->pull(out, frames, true) : 0;
        });
        m_shared->meterOnDecoder.store(m_output != nullptr);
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
        } else if (const qint64 drift = playedFrames() - (sampleAt(frame) - m_startSample); drift > kMaxAheadFrames) {
            // The output ran ahead of a picture that was held up: the sound the
            // picture shows now was played already, so it starts again from there.
            restart(Restart::keepingTheOutput);
            return;
        } else if (drift < -kMaxLagFrames) {
            // The output fell behind (it was held up): it skips on to the picture,
            // keeping what was decoded ahead. Emptying the ring here would leave a
            // ring that fills slowly never heard.
            m_shared->skip(-drift);
        }
        m_lastFrame = frame;
        return;
    }
    if (frame != m_lastFrame)
        restart();
}

void ViewerAudio::restart(Restart how)
{
    // A seek, a new source or a change of delay drops what the device still holds;
    // a run that only starts the sound again where the picture is plays on.
    if (m_output && how == Restart::droppingTheOutput)
        m_output->stop();
    m_lastFrame = m_engine.playheadFrame();
    m_startSample = sampleAt(m_lastFrame);
    quint64 run = 0;
    {
        QMutexLocker lock(&m_shared->mutex);
        run = ++m_shared->generation;
        m_shared->flush();
        m_shared->renderPosition = m_startSample - m_delayFrames;
        m_shared->ended = false;
        m_shared->filledAnnounced = false;
        m_shared->pulledOnClock.store(!isPulled(), std::memory_order_relaxed);
        m_shared->wake.wakeAll();
    }
    const std::shared_ptr<Shared> shared = m_shared;
    m_pool.start([shared, run, this] {
        // Frames dropped by the flush are never metered.
        shared->metered = std::max(shared->metered, shared->runStart.load());
        shared->decode(run, this);
    });
    if (m_output)
        m_output->start();
}

void ViewerAudio::setOutputDelay(double milliseconds)
{
    const double ms = std::isfinite(milliseconds) ? std::clamp(milliseconds, 0.0, 500.0) : 0.0;
    const qint64 frames = std::llround(ms * kSampleRate / 1000.0);
    if (frames == m_delayFrames)
        return;
    m_delayFrames = frames;
    if (m_active)
        restart();
}

void ViewerAudio::flush()
{
    if (m_output)
        m_output->stop();
    QMutexLocker lock(&m_shared->mutex);
    ++m_shared->generation;
    m_shared->flush();
    m_shared->wake.wakeAll();
}

void ViewerAudio::Shared::takenOnClock()
{
    // Under the lock: the decoder looks at the ring and starts waiting under it, so
    // it either sees what was taken or is already waiting for this.
    QMutexLocker lock(&mutex);
    if (availableFrames() < kBufferFrames)
        wake.wakeAll();
}

void ViewerAudio::consumeOnClock(qint64 fromFrame, qint64 toFrame)
{
    const qint64 frames = sampleAt(toFrame) - sampleAt(fromFrame);
    if (frames <= 0)
        return;
    m_clockBuffer.resize(static_cast<size_t>(frames * kChannelCount));
    m_shared->pull(m_clockBuffer.data(), frames, false);
    m_shared->takenOnClock();
}

} // namespace oryn
