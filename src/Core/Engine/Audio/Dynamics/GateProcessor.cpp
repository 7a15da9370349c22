#include "Core/Engine/Audio/Dynamics/GateProcessor.h"

#include "Core/Engine/Audio/Repair/EffectParameters.h"
#include "Core/Models/CodableValue.h"
#include "Core/Models/Effect.h"
#include "Platform/Foundation/JsonCodec.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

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
    m_delay.assign(size_t(m_lookAhead) * size_t(m_channels), 0.0f);
    reset();
}

void GateProcessor::reset()
{
    std::fill(m_delay.begin(), m_delay.end(), 0.0f);
    m_delayPos = 0;
    m_open = false;
    m_holdLeft = 0;
    m_gain = m_rangeGain;
    m_reductionDB = 0.0f;
}

void GateProcessor::process(float* interleaved, int frames)
{
    const double threshold = fromDB(m_s.thresholdDB);
    const double closeBelow = fromDB(m_s.thresholdDB - m_s.hysteresis);
    const bool expander = m_s.mode == GateMode::expander;
    double lowest = 1.0;
    for (int i = 0; i < frames; ++i) {
        float* frame = interleaved + size_t(i) * size_t(m_channels);
        double peak = 0.0;
        for (int c = 0; c < m_channels; ++c) {
            if (!std::isfinite(frame[c]))
                frame[c] = 0.0f;
            peak = std::max(peak, double(std::fabs(frame[c])));
        }
        if (peak >= threshold) {
            m_open = true;
            m_holdLeft = m_holdFrames;
        } else if (m_open && peak < closeBelow) {
            if (m_holdLeft > 0)
                --m_holdLeft;
            else
                m_open = false;
        }
        double target = 1.0;
        if (!m_open) {
            if (expander) {
                const double levelDB = 20.0 * std::log10(std::max(peak, 1e-10));
                const double cut = std::max((levelDB - m_s.thresholdDB) * (m_s.ratio - 1.0), m_s.rangeDB);
                target = std::min(1.0, fromDB(cut));
            } else {
                target = m_rangeGain;
            }
        }
        const double k = target > m_gain ? m_attack : m_release;
        m_gain = target + k * (m_gain - target);
        if (m_gain < 1e-30)
            m_gain = 0.0;
        lowest = std::min(lowest, m_gain);

        const auto gain = float(m_gain);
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
    m_reductionDB = float(20.0 * std::log10(std::max(lowest, 1e-10)));
}

std::unique_ptr<AudioProcessor> GateProcessor::make(const Effect& effect)
{
    GateSettings settings;
    const auto it = effect.parameters.constFind(QStringLiteral("settingsJSON"));
    if (it != effect.parameters.constEnd()) {
        const QString* text = it->asString();
        if (!text)
            return nullptr;
        auto parsed = parseJson(text->toUtf8());
        if (!parsed || !fromJson(*parsed, settings))
            return nullptr;
    } else {
        settings.thresholdDB = EffectParameters::number(effect, QStringLiteral("thresholdDB"), -40.0, -100.0, 0.0);
        settings.rangeDB = EffectParameters::number(effect, QStringLiteral("rangeDB"), -80.0, -100.0, 0.0);
    }
    if (!settings.enabled || settings.mode == GateMode::ducker)
        return nullptr;
    return std::make_unique<GateProcessor>(settings);
}

} // namespace oryn
