#include "Core/Engine/Audio/AudioMeterTap.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

constexpr int kPairCapacity = 160;

struct StateDeleter {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

double decibels(double linear)
{
    return linear > 0 ? 20.0 * std::log10(linear) : -HUGE_VAL;
}

} // namespace

double MeterReading::rmsDB(int c) const
{
    if (c < 0 || c >= kMaxChannels || frames <= 0)
        return -HUGE_VAL;
    return decibels(std::sqrt(sumSquares[size_t(c)] / double(frames)));
}

double MeterReading::peakDB(int c) const
{
    return c < 0 || c >= kMaxChannels ? -HUGE_VAL : decibels(peak[size_t(c)]);
}

struct AudioMeterTap::Accumulator {
    std::mutex mutex;
    bool loudness = false;
    MeterReading reading;
    std::vector<QPointF> ring = std::vector<QPointF>(kPairCapacity);
    qsizetype ringCount = 0;
    qsizetype ringNext = 0;
    std::unique_ptr<ebur128_state, StateDeleter> meter;
    int meterChannels = 0;
    int meterRate = 0;

    void add(const float* samples, qint64 frames, int channels, int rate)
    {
        std::lock_guard lock(mutex);
        if (channels != reading.channels || rate != reading.sampleRate) {
            reading = MeterReading{};
            reading.channels = channels;
            reading.sampleRate = rate;
            ringCount = ringNext = 0;
        }
        const int measured = std::min(channels, MeterReading::kMaxChannels);
        // Keep about a tick's worth of evenly spaced pairs for the goniometer.
        const qint64 stride = std::max<qint64>(1, rate / 2000);
        for (qint64 f = 0; f < frames; ++f) {
            const float* frame = samples + f * channels;
            for (int c = 0; c < measured; ++c) {
                const double v = frame[c];
                reading.sumSquares[size_t(c)] += v * v;
                reading.peak[size_t(c)] = std::max(reading.peak[size_t(c)], std::abs(v));
            }
            const double l = frame[0];
            const double r = channels > 1 ? frame[1] : frame[0];
            reading.sumLR += l * r;
            reading.sumLL += l * l;
            reading.sumRR += r * r;
            if ((reading.frames + f) % stride == 0) {
                ring[size_t(ringNext)] = QPointF(l, r);
                ringNext = (ringNext + 1) % kPairCapacity;
                ringCount = std::min<qsizetype>(ringCount + 1, kPairCapacity);
            }
        }
        reading.frames += frames;
        if (!loudness)
            return;
        if (!meter || meterChannels != channels || meterRate != rate) {
            meter.reset(ebur128_init(unsigned(channels), static_cast<unsigned long>(rate),
                                     EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK
                                         | EBUR128_MODE_HISTOGRAM));
            meterChannels = channels;
            meterRate = rate;
        }
        if (meter)
            ebur128_add_frames_float(meter.get(), samples, size_t(frames));
    }

    MeterReading take()
    {
        std::lock_guard lock(mutex);
        MeterReading out = reading;
        out.pairs.reserve(ringCount);
        for (qsizetype i = 0; i < ringCount; ++i)
            out.pairs.push_back(ring[size_t((ringNext - ringCount + i + kPairCapacity) % kPairCapacity)]);
        if (meter) {
            double value = -HUGE_VAL;
            if (ebur128_loudness_momentary(meter.get(), &value) == EBUR128_SUCCESS)
                out.momentaryLUFS = value;
            if (ebur128_loudness_shortterm(meter.get(), &value) == EBUR128_SUCCESS)
                out.shortTermLUFS = value;
            if (ebur128_loudness_global(meter.get(), &value) == EBUR128_SUCCESS)
                out.integratedLUFS = value;
            for (int c = 0; c < meterChannels; ++c)
                if (ebur128_true_peak(meter.get(), unsigned(c), &value) == EBUR128_SUCCESS)
                    out.truePeak = std::max(out.truePeak, value);
        }
        // The next reading starts empty but remembers the format.
        const int channels = reading.channels;
        const int rate = reading.sampleRate;
        reading = MeterReading{};
        reading.channels = channels;
        reading.sampleRate = rate;
        ringCount = ringNext = 0;
        return out;
    }
};

AudioMeterTap& AudioMeterTap::shared()
{
    static AudioMeterTap tap;
    return tap;
}

AudioMeterTap::AudioMeterTap() = default;
AudioMeterTap::~AudioMeterTap() = default;

void AudioMeterTap::write(const float* interleaved, qint64 frames, int channels, int sampleRate)
{
    if (!interleaved || frames <= 0 || channels <= 0 || sampleRate <= 0
        || m_listenerCount.load(std::memory_order_acquire) == 0)
        return;
    std::vector<std::shared_ptr<Accumulator>> listeners;
    {
        std::lock_guard lock(m_mutex);
        listeners = m_listeners;
    }
    for (const auto& listener : listeners)
        listener->add(interleaved, frames, channels, sampleRate);
}

std::unique_ptr<AudioMeterTap::Listener> AudioMeterTap::listen(bool loudness)
{
    auto accumulator = std::make_shared<Accumulator>();
    accumulator->loudness = loudness;
    {
        std::lock_guard lock(m_mutex);
        m_listeners.push_back(accumulator);
        m_listenerCount.store(int(m_listeners.size()), std::memory_order_release);
    }
    return std::unique_ptr<Listener>(new Listener(*this, std::move(accumulator)));
}

void AudioMeterTap::remove(Accumulator* accumulator)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_listeners, [&](const auto& a) { return a.get() == accumulator; });
    m_listenerCount.store(int(m_listeners.size()), std::memory_order_release);
}

AudioMeterTap::Listener::Listener(AudioMeterTap& tap, std::shared_ptr<Accumulator> accumulator)
    : m_tap(tap)
    , m_accumulator(std::move(accumulator))
{
}

AudioMeterTap::Listener::~Listener()
{
    m_tap.remove(m_accumulator.get());
}

MeterReading AudioMeterTap::Listener::take()
{
    return m_accumulator->take();
}

void AudioMeterTap::Listener::resetLoudness()
{
    std::lock_guard lock(m_accumulator->mutex);
    m_accumulator->meter.reset();
}

} // namespace oryn
