#include "Core/Engine/Audio/Repair/DeClipProcessor.h"

#include "Core/Engine/Audio/AudioProcessSetup.h"

#include <algorithm>
#include <cmath>

namespace oryn {

void DeClipProcessor::prepareRepair(const AudioProcessSetup& setup)
{
    m_maxRun = std::max(kMinRun, setup.sampleRate / 200);
}

void DeClipProcessor::repairBlock(float* ring, int)
{
    // Runs that start in the block; the next block is there for their ends.
    for (int i = kBlock; i < 2 * kBlock;) {
        if (std::fabs(ring[i]) < kClipLevel) {
            ++i;
            continue;
        }
        int end = i;
        while (end < 3 * kBlock - 2 && std::fabs(ring[end]) >= kClipLevel
               && std::signbit(ring[end]) == std::signbit(ring[i]))
            ++end;
        const int run = end - i;
        if (run >= kMinRun && run <= m_maxRun && i >= 2 && end + 1 < 3 * kBlock) {
            // Lagrange cubic through (i-2), (i-1), (end), (end+1).
            const double xs[4] = {double(i - 2), double(i - 1), double(end), double(end + 1)};
            const double ys[4] = {ring[i - 2], ring[i - 1], ring[end], ring[end + 1]};
            for (int k = i; k < end; ++k) {
                double v = 0.0;
                for (int a = 0; a < 4; ++a) {
                    double term = ys[a];
                    for (int b = 0; b < 4; ++b)
                        if (a != b)
                            term *= (k - xs[b]) / (xs[a] - xs[b]);
                    v += term;
                }
                // Never pull a clipped sample back below the clip level.
                const float clipped = ring[k];
                const float redrawn = float(v);
                ring[k] = std::fabs(redrawn) > std::fabs(clipped) && std::signbit(redrawn) == std::signbit(clipped)
                    ? redrawn
                    : clipped;
            }
            ++m_repaired;
        }
        i = end;
    }
}

} // namespace oryn
