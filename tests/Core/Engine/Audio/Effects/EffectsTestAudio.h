#pragma once
// Signals and measurements for the effect tests.

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Models/CodableValue.h"
#include "Core/Models/Effects/Effect.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace oryn::test {

/// Runs interleaved stereo `samples` through `processor` in blocks of `block` frames.
inline void runStereo(AudioProcessor& processor, std::vector<float>& samples, int block = 512)
{
    processor.prepare({48000, 2, block});
    const int frames = int(samples.size() / 2);
    for (int at = 0; at < frames; at += block)
        processor.process(samples.data() + size_t(at) * 2, std::min(block, frames - at));
}

inline std::vector<float> stereoSine(double amplitude, double hz, int frames)
{
    std::vector<float> out(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i)
        out[size_t(2 * i)] = out[size_t(2 * i + 1)] =
            float(amplitude * std::sin(2 * std::numbers::pi * hz * i / 48000));
    return out;
}

/// Deterministic white noise in ±amplitude, both channels different.
inline std::vector<float> stereoNoise(double amplitude, int frames, unsigned seed = 1)
{
    std::vector<float> out(size_t(frames) * 2);
    unsigned s = seed * 2654435761u + 1;
    for (float& v : out) {
        s = s * 1664525u + 1013904223u;
        v = float(amplitude * (double(s >> 8) / double(1 << 24) * 2.0 - 1.0));
    }
    return out;
}

/// RMS level of one channel over [from, to) frames, in dB.
inline double channelDB(const std::vector<float>& x, int channel, qint64 from, qint64 to)
{
    double sum = 0;
    for (qint64 i = from; i < to; ++i)
        sum += double(x[size_t(2 * i + channel)]) * x[size_t(2 * i + channel)];
    return 10 * std::log10(sum / double(std::max<qint64>(to - from, 1)) + 1e-30);
}

/// The gain in dB of a stereo processor at `hz`, from a sine of `amplitude`
/// measured after the first half second.
template <class Make>
double gainAt(const Make& make, double hz, double amplitude = 0.01)
{
    auto processor = make();
    std::vector<float> x = stereoSine(amplitude, hz, 48000);
    runStereo(*processor, x);
    return channelDB(x, 0, 24000, 48000) - 20 * std::log10(amplitude / std::sqrt(2.0));
}

/// An effect of `type` whose "settingsJSON" holds `record`.
template <class Record>
Effect storedEffect(EffectType type, const Record& record)
{
    Effect e;
    e.type = type;
    e.parameters.insert(QStringLiteral("settingsJSON"), CodableValue(QString::fromUtf8(*encodeJson(toJson(record)))));
    return e;
}

inline std::vector<float> toVector(const QList<float>& list)
{
    return std::vector<float>(list.begin(), list.end());
}

} // namespace oryn::test
