/*
 * Plays a stretch of a clip through its time map by reading source samples into scratch and
 * interpolating between them. `read` cuts the block into pieces whose source range fits the
 * scratch, and the voice provides that scratch in the size `scratchFrames` gives.
 */
#include "Core/Engine/Audio/MappedVoiceRead.h"

#include "Core/Engine/Audio/AudioClipSource.h"
#include "Core/Engine/Timeline/ClipTimeMap.h"

#include <algorithm>
#include <cmath>

namespace oryn::MappedVoiceRead {

namespace {

// Below this speed the picture holds; the sound of a held frame is silence.
constexpr double kHeld = 1e-3;

} // namespace

int scratchFrames(int maxBlock)
{
    // A block of 512 gives 1028 frames, enough for double speed in one read: 511 steps of 2
    // samples plus 2 are 1024.
    return std::max(maxBlock, 1) * 2 + 4;
}

void read(AudioClipSource& source, const ClipTimeMap& map, double framesPerSample, qint64 offset, int n, float* scratch,
          int scratchSize, float* out)
{
    const double samplesPerFrame = 1.0 / framesPerSample;
    int i = 0;
    while (i < n) {
        // As many samples as one read of the scratch covers.
        const double p0 = map.sourceFrameAt(double(offset + i) * framesPerSample) * samplesPerFrame;
        // Both ends are tracked because the map may run backwards or turn within a piece.
        double low = p0, high = p0;
        // A piece holds at least one sample, so the loop moves on at any speed.
        int end = i + 1;
        while (end < n) {
            const double p = map.sourceFrameAt(double(offset + end) * framesPerSample) * samplesPerFrame;
            const double l = std::min(low, p), h = std::max(high, p);
            if (std::floor(h) - std::floor(l) + 2 > scratchSize)
                break;
            low = l;
            high = h;
            ++end;
        }
        const qint64 from = qint64(std::floor(low));
        // The extra 2 cover the last position and its right neighbour: 100.2 to 105.7 reads frames
        // 100 to 106, which is 7.
        const int span = int(std::min<qint64>(qint64(std::floor(high)) - from + 2, scratchSize));
        source.read(from, span, scratch);
        for (int k = i; k < end; ++k) {
            const double t = double(offset + k) * framesPerSample;
            if (std::abs(map.velocityAt(t)) < kHeld) {
                out[2 * k] = out[2 * k + 1] = 0.0f;
                continue;
            }
            const double pos = map.sourceFrameAt(t) * samplesPerFrame - double(from);
            const int j = std::clamp(int(std::floor(pos)), 0, std::max(span - 2, 0));
            const float w = float(std::clamp(pos - double(j), 0.0, 1.0));
            out[2 * k] = scratch[2 * j] + (scratch[2 * j + 2] - scratch[2 * j]) * w;
            out[2 * k + 1] = scratch[2 * j + 1] + (scratch[2 * j + 3] - scratch[2 * j + 1]) * w;
        }
        i = end;
    }
}

} // namespace oryn::MappedVoiceRead
