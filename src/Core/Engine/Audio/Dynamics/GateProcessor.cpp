/*
 * Lowers sound according to its own level, or that of a separate key, as a gate, expander or
 * ducker. process and processKeyed both end in run, which for each frame finds the peak, asks
 * targetFor for the wanted gain, smooths towards it and applies it to the sound, delayed if there
 * is look-ahead. prepare converts the settings to frames and linear gains and must precede
 * processing. The open state, hold count, gain and delay line carry over between blocks until
 * reset.
 */
#include "Core/Engine/Audio/Dynamics/GateProcessor.h"

#include "Core/Engine/Audio/Repair/EffectParameters.h"
#include "Core/Models/CodableValue.h"
#include "Core/Models/Effects/Effect.h"
#include "Platform/Foundation/JsonCodec.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// The share of the remaining distance kept per frame, so about 63% of a step is covered after
// `ms`. 10 ms at 48000 Hz is 480 frames and gives exp(-1/480), about 0.998; a time of one frame or
// less gives 0, an immediate jump.
double coefficient(double ms, int rate)
{
    const double frames = ms * 0.001 * rate;
    return frames <= 1.0 ? 0.0 : std::exp(-1.0 / frames);
}

double fromDB(double dB)
{
    return std::pow(10.0, dB / 20.0);
}

} // namespace

GateProcessor::GateProcessor(const GateSettings& settings)
    : m_s(settings.clamped())
{
}

void GateProcessor::prepare(const AudioProcessSetup& setup)
{
    const int rate = std::max(setup.sampleRate, 1);
    m_channels = std::max(setup.channels, 1);
    m_lookAhead = int(std::lround(m_s.lookAheadMs * 0.001 * rate));
    m_holdFrames = int(std::lround(m_s.holdMs * 0.001 * rate));
    m_attack = coefficient(m_s.attackMs, rate);
    m_release = coefficient(m_s.releaseMs, rate);
    m_rangeGain = fromDB(m_s.rangeDB);
    m_threshold = fromDB(m_s.thresholdDB);
    // Closing has its own, lower level: a threshold of -50 dB with a hysteresis of 4 closes only
    // below -54, so a level hovering in between does not make the gate flutter.
    m_closeBelow = fromDB(m_s.thresholdDB - m_s.hysteresis);
    m_delay.assign(size_t(m_lookAhead) * size_t(m_channels), 0.0f);
    // Has to come last, because it takes the starting gain from m_rangeGain.
    reset();
}

void GateProcessor::reset()
{
    std::fill(m_delay.begin(), m_delay.end(), 0.0f);
    m_delayPos = 0;
    m_open = false;
    m_holdLeft = 0;
    // A ducker rests at unity, while the other modes start lowered and rise with the attack.
    m_gain = m_s.mode == GateMode::ducker ? 1.0 : m_rangeGain;
    m_heldTarget = 1.0;
    m_reductionDB = 0.0f;
}

void GateProcessor::process(float* interleaved, int frames)
{
    // The stored key is read as two interleaved channels whatever m_channels is. A ducker without
    // a key gets null and leaves the sound alone; the other modes ignore a stored key.
    if (m_s.mode == GateMode::ducker && m_key)
        run(interleaved, m_key, 2, m_keyFrames, frames);
    else
        run(interleaved, nullptr, 0, 0, frames);
}

void GateProcessor::setKey(const float* key, int frames)
{
    // Only the pointer is kept, so the buffer must stay valid for the process calls that use it.
    m_key = key;
    m_keyFrames = key ? std::max(frames, 0) : 0;
}

// Call it exactly once per frame, as it also counts down the hold. `peak` is a single frame's
// value, so even zero crossings spend hold until a frame at the threshold refills it. Between the
// two levels the count stands still.
double GateProcessor::targetFor(double peak)
{
    const double threshold = m_threshold;
    const double closeBelow = m_closeBelow;
    if (peak >= threshold) {
        m_open = true;
        m_holdLeft = m_holdFrames;
    } else if (m_open && peak < closeBelow) {
        if (m_holdLeft > 0)
            --m_holdLeft;
        else
            m_open = false;
    }
    if (m_s.mode == GateMode::ducker) {
        if (!m_open)
            return m_heldTarget = 1.0;
        // The cut is recomputed only at or above the threshold and otherwise held while open. A
        // key at -20 dB over a -40 dB threshold with ratio 4 gives -20 * 0.75 = -15 dB; a range of
        // -12 would limit that to -12.
        if (peak >= threshold) {
            const double levelDB = 20.0 * std::log10(peak);
            const double cut = std::max(-(levelDB - m_s.thresholdDB) * (1.0 - 1.0 / m_s.ratio), m_s.rangeDB);
            m_heldTarget = fromDB(cut);
        }
        return m_heldTarget;
    }
    if (m_open)
        return 1.0;
    if (m_s.mode == GateMode::expander) {
        // At -60 dB under a -50 dB threshold, ratio 2 lowers by a further 10 dB, never by more
        // than the range. The 1e-10 keeps silence out of the logarithm.
        const double levelDB = 20.0 * std::log10(std::max(peak, 1e-10));
        const double cut = std::max((levelDB - m_s.thresholdDB) * (m_s.ratio - 1.0), m_s.rangeDB);
        return std::min(1.0, fromDB(cut));
    }
    return m_rangeGain;
}

void GateProcessor::processKeyed(float* interleaved, const float* key, int keyChannels, int frames)
{
    // The key must hold at least `frames` frames, as its length is taken to be the signal's.
    run(interleaved, key, keyChannels, frames, frames);
}

void GateProcessor::run(float* interleaved, const float* key, int keyChannels, int keyFrames, int frames)
{
    const bool ducker = m_s.mode == GateMode::ducker;
    if (ducker && (!key || keyChannels < 1)) {
        m_reductionDB = 0.0f;
        return;
    }
    double lowest = 1.0;
    for (int i = 0; i < frames; ++i) {
        float* frame = interleaved + size_t(i) * size_t(m_channels);
        double peak = 0.0;
        for (int c = 0; c < m_channels; ++c) {
            // Written back to the buffer, so a NaN reaches neither the delay line nor the output.
            if (!std::isfinite(frame[c]))
                frame[c] = 0.0f;
            peak = std::max(peak, double(std::fabs(frame[c])));
        }
        // The key replaces the signal's own peak. Frames past the key's end count as silence,
        // which lets the gain recover.
        if (key) {
            peak = 0.0;
            const float* k = key + size_t(i) * size_t(keyChannels);
            for (int c = 0; c < keyChannels && i < keyFrames; ++c)
                if (std::isfinite(k[c]))
                    peak = std::max(peak, double(std::fabs(k[c])));
        }
        const double target = targetFor(peak);
        // A gate opens with the attack; a ducker dips with it.
        const bool attacking = ducker ? target < m_gain : target > m_gain;
        const double coeff = attacking ? m_attack : m_release;
        // From gain 0 towards 1 with a coefficient of 0.9, the steps are 0.1, 0.19 and so on.
        m_gain = target + coeff * (m_gain - target);
        // Ends a decaying tail before it reaches subnormal numbers, which are slow on many
        // processors.
        if (m_gain < 1e-30)
            m_gain = 0.0;
        lowest = std::min(lowest, m_gain);

        const auto gain = float(m_gain);
        // The gain comes from the current frame but is applied to the one m_lookAhead frames
        // older, so it starts moving before the sound that caused it comes out. Each slot must be
        // read before it is overwritten.
        if (m_lookAhead > 0) {
            float* slot = m_delay.data() + size_t(m_delayPos) * size_t(m_channels);
            for (int c = 0; c < m_channels; ++c) {
                const float delayed = slot[c];
                slot[c] = frame[c];
                frame[c] = delayed * gain;
            }
            m_delayPos = (m_delayPos + 1) % m_lookAhead;
        } else {
            for (int c = 0; c < m_channels; ++c)
                frame[c] *= gain;
        }
    }
    // Reports the deepest gain of the block; an empty block gives 0 dB.
    m_reductionDB = float(20.0 * std::log10(std::max(lowest, 1e-10)));
}

std::unique_ptr<AudioProcessor> GateProcessor::make(const Effect& effect)
{
    GateSettings settings;
    const auto it = effect.parameters.constFind(QStringLiteral("settingsJSON"));
    // `settingsJSON` takes precedence over the single parameters. If it is present but unreadable
    // the result is null, not a fallback to them.
    if (it != effect.parameters.constEnd()) {
        const QString* text = it->asString();
        if (!text)
            return nullptr;
        auto parsed = parseJson(text->toUtf8());
        if (!parsed || !fromJson(*parsed, settings))
            return nullptr;
    } else {
        // The effect chain writes "threshold", "attack", "hold" and "release";
        // earlier gates stored "thresholdDB", which still reads.
        const auto number = [&](const char* key, const char* older, double fallback, double lo, double hi) {
            const QString name = QString::fromLatin1(key);
            // The older name is consulted only when the newer key is absent, so the newer one wins
            // if both are stored.
            if (!effect.parameters.contains(name) && older)
                return EffectParameters::number(effect, QString::fromLatin1(older), fallback, lo, hi);
            return EffectParameters::number(effect, name, fallback, lo, hi);
        };
        settings.thresholdDB = number("threshold", "thresholdDB", settings.thresholdDB, -100.0, 0.0);
        settings.rangeDB = number("rangeDB", nullptr, settings.rangeDB, -100.0, 0.0);
        settings.attackMs = number("attack", nullptr, settings.attackMs, 0.01, 1000.0);
        settings.holdMs = number("hold", nullptr, settings.holdMs, 0.0, 5000.0);
        settings.releaseMs = number("release", nullptr, settings.releaseMs, 1.0, 10000.0);
    }
    if (!settings.enabled)
        return nullptr;
    return std::make_unique<GateProcessor>(settings);
}

} // namespace oryn
