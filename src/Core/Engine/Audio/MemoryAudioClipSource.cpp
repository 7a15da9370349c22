/*
 * Serves blocks from samples held in memory, with silence wherever the request lies outside them.
 */
#include "Core/Engine/Audio/MemoryAudioClipSource.h"

#include <algorithm>
#include <cstring>

namespace oryn {

MemoryAudioClipSource::MemoryAudioClipSource(QList<float> interleavedStereo)
    : m_samples(std::move(interleavedStereo))
{
}

void MemoryAudioClipSource::read(qint64 position, int count, float* out)
{
    std::fill(out, out + qsizetype(count) * 2, 0.0f);
    const qint64 frames = m_samples.size() / 2;
    // Reading 8 frames at −3 copies frames 0 to 4 behind 3 silent ones.
    const qint64 from = std::max<qint64>(position, 0);
    const qint64 to = std::min<qint64>(position + count, frames);
    if (from >= to)
        return;
    const float* data = m_samples.constData();
    std::memcpy(out + (from - position) * 2, data + from * 2, size_t(to - from) * 2 * sizeof(float));
}

} // namespace oryn
