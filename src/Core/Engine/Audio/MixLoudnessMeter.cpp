/*
 * Feeds each block of interleaved sound to two meters: libebur128 for the loudness values and
 * their range, and a TruePeakMeter for the peak, which takes one plane per channel. `add` gathers
 * into both, and `measurement` reads out what has gathered so far. If libebur128 cannot make its
 * state, the peak meter is not made either: `add` then does nothing and `measurement` returns a
 * default LoudnessMeasurement.
 */
#include "Core/Engine/Audio/MixLoudnessMeter.h"

#include "Core/Engine/Audio/TruePeakMeter.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

namespace oryn {

namespace {
// Frames deinterleaved at a time for the true-peak meter.
constexpr int kTruePeakFrames = 4096;
} // namespace

struct MixLoudnessMeter::State {
    ebur128_state* meter = nullptr;
    int channels = 2;
    // The library's own true peak oversamples every sample of every block and costs
    // more than the rest of the measurement; this meter gives the same peak (the
    // same interpolator) and skips the blocks that cannot raise it.
    std::optional<TruePeakMeter> truePeak;
    // One stretch of kTruePeakFrames per channel, back to back, sized in the constructor; `planes`
    // points into it.
    std::vector<float> planar;
    std::vector<std::span<const float>> planes;
    ~State()
    {
        if (meter)
            ebur128_destroy(&meter);
    }
};

MixLoudnessMeter::MixLoudnessMeter(int channels, int sampleRate)
    : d(std::make_unique<State>())
{
    d->channels = channels;
    d->meter = ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(sampleRate),
                            EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA);
    if (d->meter) {
        d->truePeak.emplace(channels, sampleRate);
        d->planar.resize(size_t(kTruePeakFrames) * size_t(std::max(channels, 1)));
        d->planes.resize(size_t(std::max(channels, 0)));
    }
    // Channel 3, the LFE, is marked unused so it adds nothing to the loudness; `add` still hands
    // its plane to the true-peak meter.
    if (d->meter && channels == 6) {
        const int map[6] = {EBUR128_LEFT,   EBUR128_RIGHT,         EBUR128_CENTER,
                            EBUR128_UNUSED, EBUR128_LEFT_SURROUND, EBUR128_RIGHT_SURROUND};
        for (unsigned c = 0; c < 6; ++c)
            ebur128_set_channel(d->meter, c, map[c]);
    }
}

MixLoudnessMeter::~MixLoudnessMeter() = default;

void MixLoudnessMeter::add(const float* interleaved, int frames)
{
    if (!d->meter || frames <= 0)
        return;
    ebur128_add_frames_float(d->meter, interleaved, size_t(frames));
    const size_t ch = size_t(d->channels);
    // 10000 frames take passes of 4096, 4096 and 1808. Each plane starts at a multiple of
    // kTruePeakFrames even in a short pass, so the span's length `n` keeps out samples left from
    // the pass before.
    for (int at = 0; at < frames; at += kTruePeakFrames) {
        const size_t n = size_t(std::min(kTruePeakFrames, frames - at));
        const float* from = interleaved + size_t(at) * ch;
        for (size_t c = 0; c < ch; ++c) {
            float* plane = d->planar.data() + c * size_t(kTruePeakFrames);
            for (size_t i = 0; i < n; ++i)
                plane[i] = from[i * ch + c];
            d->planes[c] = std::span<const float>(plane, n);
        }
        d->truePeak->add(d->planes);
    }
}

LoudnessMeasurement MixLoudnessMeter::measurement() const
{
    LoudnessMeasurement m;
    if (!d->meter)
        return m;
    // libebur128 gives minus infinity for silence, which `std::isfinite` turns into the floor.
    const auto floor = [](double v, double lowest) { return std::isfinite(v) ? std::max(v, lowest) : lowest; };
    double value = 0;
    if (ebur128_loudness_momentary(d->meter, &value) == EBUR128_SUCCESS)
        m.momentaryLUFS = floor(value, -70);
    if (ebur128_loudness_shortterm(d->meter, &value) == EBUR128_SUCCESS)
        m.shortTermLUFS = floor(value, -70);
    if (ebur128_loudness_global(d->meter, &value) == EBUR128_SUCCESS)
        m.integratedLUFS = floor(value, -70);
    if (ebur128_loudness_range(d->meter, &value) == EBUR128_SUCCESS)
        m.loudnessRange = floor(value, 0);
    const double peak = d->truePeak ? d->truePeak->peak() : 0.0;
    // A peak of 0.5 gives about -6.02; zero skips the logarithm and reads -120.
    m.truePeakDBFS = peak > 0 ? floor(20 * std::log10(peak), -120) : -120;
    return m;
}

} // namespace oryn
