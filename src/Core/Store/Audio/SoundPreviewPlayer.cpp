#include "Core/Store/Audio/SoundPreviewPlayer.h"

#include "Platform/Audio/AudioOutput.h"
#include "Platform/Foundation/Scheduler.h"

#include <algorithm>

namespace oryn {

SoundPreviewPlayer::SoundPreviewPlayer(Scheduler& clock, QObject* parent)
    : QObject(parent)
    , m_clock(&clock)
{
}

SoundPreviewPlayer::~SoundPreviewPlayer()
{
    if (m_poll)
        m_clock->cancel(m_poll);
    m_output.reset();
}

bool SoundPreviewPlayer::play(QList<float> mono)
{
    stop();
    auto shared = std::make_shared<Shared>();
    shared->samples = std::move(mono);
    // The output thread reads the samples it was given and moves the position.
    auto output = AudioOutput::openDefault(kSampleRate, 2, [shared](float* out, qint64 frames) -> qint64 {
        const qint64 at = shared->position.load(std::memory_order_relaxed);
        const qint64 n = std::clamp<qint64>(qint64(shared->samples.size()) - at, 0, frames);
        for (qint64 i = 0; i < n; ++i)
            out[2 * i] = out[2 * i + 1] = shared->samples[at + i];
        shared->position.store(at + n, std::memory_order_relaxed);
        return n;
    });
    if (!output) {
        m_problem = QStringLiteral("No sound output is available to play the preview.");
        Q_EMIT changed();
        return false;
    }
    m_problem.clear();
    m_shared = shared;
    m_output = std::move(output);
    m_output->start();
    m_poll = m_clock->schedule(50, [this] { poll(); });
    Q_EMIT changed();
    return true;
}

void SoundPreviewPlayer::stop()
{
    if (m_poll)
        m_clock->cancel(m_poll);
    m_poll = 0;
    if (!m_output)
        return;
    m_output->stop();
    m_output.reset();
    m_shared.reset();
    Q_EMIT changed();
}

double SoundPreviewPlayer::progress() const
{
    if (!m_shared || m_shared->samples.isEmpty())
        return 0;
    return double(m_shared->position.load(std::memory_order_relaxed)) / double(m_shared->samples.size());
}

void SoundPreviewPlayer::poll()
{
    m_poll = 0;
    if (!m_output)
        return;
    if (progress() >= 1.0) {
        stop();
        Q_EMIT finished();
        return;
    }
    Q_EMIT changed();
    m_poll = m_clock->schedule(50, [this] { poll(); });
}

} // namespace oryn
