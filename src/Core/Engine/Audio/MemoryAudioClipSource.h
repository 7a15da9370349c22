#pragma once

#include "Core/Engine/Audio/AudioClipSource.h"

#include <QList>

namespace oryn {

/// Sound already decoded (48 kHz interleaved stereo): generated tones, a decoded
/// take. Reading copies and never allocates.
class MemoryAudioClipSource : public AudioClipSource {
public:
    explicit MemoryAudioClipSource(QList<float> interleavedStereo);
    void read(qint64 position, int count, float* out) override;

private:
    QList<float> m_samples;
};

} // namespace oryn
