#pragma once

#include <QString>

#include <cstdint>

namespace oryn {

/// Noise that depends only on where and when it is drawn: a clip's id, its frame
/// and the pixel. The viewer and the export draw the same grain, and the grain
/// changes from one frame to the next.
class SeededNoise {
public:
    SeededNoise(const QString& clipID, qint64 frame, quint64 stream = 0);

    /// A uniform number in [0, 1) for the pixel.
    float uniform(int x, int y) const
    {
        return float(mix(quint64(quint32(x)) | (quint64(quint32(y)) << 32)) >> 40) * kUnit;
    }
    /// A number of mean 0 and standard deviation 1 (approximately normal: the sum of
    /// four uniforms, scaled).
    float normal(int x, int y) const
    {
        const quint64 h = mix(quint64(quint32(x)) | (quint64(quint32(y)) << 32));
        // Each piece through a 32-bit int (the same value), which vector code converts.
        const float a = float(int(h & 0xffff)), b = float(int((h >> 16) & 0xffff)), c = float(int((h >> 32) & 0xffff)),
                    d = float(int(h >> 48));
        // Each 16-bit uniform has variance 65536²/12; four of them sum to mean 2·65535.5.
        return (a + b + c + d - 131070.0f) * kNormalScale;
    }

private:
    quint64 mix(quint64 v) const
    {
        // splitmix64 over the pixel key and the seed.
        quint64 z = v ^ m_seed;
        z += 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    static constexpr float kUnit = 1.0f / 16777216.0f;
    // 1 / sqrt(4 · 65536² / 12)
    static constexpr float kNormalScale = 1.0f / 37837.2f;
    quint64 m_seed = 0;
};

} // namespace oryn
