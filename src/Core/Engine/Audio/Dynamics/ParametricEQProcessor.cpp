/*
 * Runs sound through one biquad per enabled band, in series, and builds the band lists from an
 * effect's parameters. The factories turn an effect into bands, the constructor drops the disabled
 * ones, and `prepare` designs the filters for the sample rate. Until `prepare` has run there are
 * no filters and `process` leaves the sound unchanged. The response calculation uses the same band
 * design without needing a processor.
 */
#include "Core/Engine/Audio/Dynamics/ParametricEQProcessor.h"

#include "Core/Engine/Audio/Repair/EffectParameters.h"
#include "Core/Models/CodableValue.h"
#include "Core/Models/Effects/Effect.h"
#include "Platform/Dsp/BiquadResponse.h"
#include "Platform/Foundation/JsonCodec.h"

#include <algorithm>

namespace oryn {

ParametricEQProcessor::ParametricEQProcessor(QList<EQBand> bands)
    : m_bands(std::move(bands))
{
    // Disabled bands go here for good, so neither `prepare` nor `process` has to test the flag.
    m_bands.removeIf([](const EQBand& band) { return !band.isEnabled; });
}

void ParametricEQProcessor::prepare(const AudioProcessSetup& setup)
{
    // Without the clear, a second `prepare` would add the bands again and apply each of them
    // twice.
    m_filters.clear();
    m_filters.reserve(size_t(m_bands.size()));
    for (const EQBand& band : m_bands) {
        // The reference is used only within this turn of the loop, as a later emplace_back may
        // move the elements when the vector grows.
        Biquad& filter = m_filters.emplace_back(band.design().coefficients(setup.sampleRate));
        filter.prepare(std::max(setup.channels, 1));
    }
}

void ParametricEQProcessor::process(float* interleaved, int frames)
{
    // Each filter treats the whole block in place before the next one starts, so every band hears
    // the output of the band before it.
    for (Biquad& filter : m_filters)
        filter.process(interleaved, frames);
}

void ParametricEQProcessor::reset()
{
    for (Biquad& filter : m_filters)
        filter.reset();
}

std::optional<QList<EQBand>> ParametricEQProcessor::bandsOf(const Effect& effect)
{
    const auto it = effect.parameters.constFind(QStringLiteral("bands"));
    if (it == effect.parameters.constEnd())
        return std::nullopt;
    Json list;
    // Text is parsed first, while any other value is converted to JSON directly; both then meet
    // the same band reader, so the two stored forms are held to the same rules.
    if (const QString* text = it->asString()) {
        auto parsed = parseJson(text->toUtf8());
        if (!parsed)
            return std::nullopt;
        list = std::move(*parsed);
    } else {
        list = toJson(*it);
    }
    QList<EQBand> bands;
    if (!fromJson(list, bands))
        return std::nullopt;
    return bands;
}

std::unique_ptr<AudioProcessor> ParametricEQProcessor::make(const Effect& effect)
{
    std::optional<QList<EQBand>> bands = bandsOf(effect);
    if (!bands)
        return nullptr;
    return std::make_unique<ParametricEQProcessor>(std::move(*bands));
}

double ParametricEQProcessor::responseDB(const QList<EQBand>& bands, double frequency, double sampleRate)
{
    // Filters in series multiply their magnitudes, which adds their decibels: bands giving +6 dB
    // and -2 dB at this frequency sum to +4 dB. With no enabled band the result is 0 dB. The
    // enabled test is needed here because the list comes straight from the caller, not from
    // `m_bands`.
    double sum = 0;
    for (const EQBand& band : bands) {
        if (band.isEnabled)
            sum += BiquadResponse::magnitudeDB(band.design().coefficients(sampleRate), frequency, sampleRate);
    }
    return sum;
}

QList<EQBand> ParametricEQProcessor::inspectorBands(double low, double lowMid, double mid, double highMid, double high)
{
    using Type = EQBand::BandType;
    const auto band = [](const char* id, Type type, double frequency, double gain) {
        return EQBand{QString::fromLatin1(id), true, type, frequency, gain, 1.0, QStringLiteral("blue")};
    };
    return {band("low", Type::lowShelf, 80.0, low), band("low_mid", Type::bell, 250.0, lowMid),
            band("mid", Type::bell, 1000.0, mid), band("high_mid", Type::bell, 4000.0, highMid),
            band("high", Type::highShelf, 12000.0, high)};
}

QList<EQBand> ParametricEQProcessor::chainBands(double lowGain, double lowFrequency, double midGain,
                                                double midFrequency, double highGain, double highFrequency)
{
    using Type = EQBand::BandType;
    const auto band = [](const char* id, Type type, double frequency, double gain) {
        return EQBand{QString::fromLatin1(id), true, type, frequency, gain, 1.0, QStringLiteral("blue")};
    };
    return {band("low", Type::lowShelf, lowFrequency, lowGain), band("mid", Type::bell, midFrequency, midGain),
            band("high", Type::highShelf, highFrequency, highGain)};
}

std::unique_ptr<AudioProcessor> ParametricEQProcessor::makeInspectorEQ(const Effect& effect)
{
    // The effect chain's three-band EQ shares the type with keys of its own.
    const QStringList chainKeys{QStringLiteral("lowGain"), QStringLiteral("midGain"), QStringLiteral("highGain"),
                                QStringLiteral("lowFreq"), QStringLiteral("midFreq"), QStringLiteral("highFreq")};
    // One of these keys is enough to choose the three-band form, and it wins if the five-band keys
    // are present as well. With "midGain" at 6 alone, the result is a 6 dB bell at 1000 Hz between
    // two shelves at 0 dB.
    if (std::any_of(chainKeys.begin(), chainKeys.end(),
                    [&](const QString& key) { return effect.parameters.contains(key); })) {
        const auto value = [&](const char* key, double fallback, double lo, double hi) {
            return EffectParameters::number(effect, QString::fromLatin1(key), fallback, lo, hi);
        };
        return std::make_unique<ParametricEQProcessor>(
            chainBands(value("lowGain", 0.0, -24.0, 24.0), value("lowFreq", 80.0, 20.0, 20000.0),
                       value("midGain", 0.0, -24.0, 24.0), value("midFreq", 1000.0, 20.0, 20000.0),
                       value("highGain", 0.0, -24.0, 24.0), value("highFreq", 8000.0, 20.0, 20000.0)));
    }
    // Entries of other equalisers share the type with their own keys; those are
    // reported as not heard here rather than played flat.
    const QStringList keys{QStringLiteral("low"), QStringLiteral("low_mid"), QStringLiteral("mid"),
                           QStringLiteral("high_mid"), QStringLiteral("high")};
    // Again a single key is enough: with "low" at 3 alone, the 80 Hz shelf gets 3 dB and the other
    // four bands 0 dB.
    if (std::none_of(keys.begin(), keys.end(), [&](const QString& key) { return effect.parameters.contains(key); }))
        return nullptr;
    const auto gain = [&](const char* key) {
        return EffectParameters::number(effect, QString::fromLatin1(key), 0.0, -24.0, 24.0);
    };
    return std::make_unique<ParametricEQProcessor>(
        inspectorBands(gain("low"), gain("low_mid"), gain("mid"), gain("high_mid"), gain("high")));
}

} // namespace oryn
