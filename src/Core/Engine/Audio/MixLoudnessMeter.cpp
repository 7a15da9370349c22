#include "Core/Engine/Audio/MixLoudnessMeter.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>

namespace oryn {

struct MixLoudnessMeter::State {
    ebur128_state* meter = nullptr;
    int channels = 2;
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
    d->meter =
        ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(sampleRate),
                     EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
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
    if (d->meter && frames > 0)
        ebur128_add_frames_float(d->meter, interleaved, size_t(frames));
}

LoudnessMeasurement MixLoudnessMeter::measurement() const
{
    LoudnessMeasurement m;
    if (!d->meter)
        return m;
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
    double peak = 0;
    for (int c = 0; c < d->channels; ++c) {
        double p = 0;
        if (ebur128_true_peak(d->meter, unsigned(c), &p) == EBUR128_SUCCESS)
            peak = std::max(peak, p);
    }
    m.truePeakDBFS = peak > 0 ? floor(20 * std::log10(peak), -120) : -120;
    return m;
}

} // namespace oryn
