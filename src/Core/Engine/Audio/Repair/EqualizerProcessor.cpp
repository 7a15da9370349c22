/*
 * Runs interleaved audio in place through a series of biquads. The constructor just stores the
 * bands; prepare() turns them into filters, because coefficients depend on the sample rate. It has
 * to run before process(), which otherwise finds no filters and leaves the samples unchanged.
 */
#include "Core/Engine/Audio/Repair/EqualizerProcessor.h"

namespace oryn {

EqualizerProcessor::EqualizerProcessor(QList<ORYNEQBand> bands)
    : m_bands(std::move(bands))
{
}

BiquadDesign EqualizerProcessor::designOf(const ORYNEQBand& band)
{
    using Shape = BiquadDesign::Shape;
    using Unit = BiquadDesign::WidthUnit;
    BiquadDesign d;
    d.frequency = band.frequency;
    d.gainDB = band.gainDB;
    d.width = band.bandwidth;
    d.widthUnit = Unit::octaves;
    switch (band.filterType) {
    case ORYNEQFilterType::parametric: d.shape = Shape::peaking; break;
    case ORYNEQFilterType::lowPass:
    case ORYNEQFilterType::highPass:
        d.shape = band.filterType == ORYNEQFilterType::lowPass ? Shape::lowPass : Shape::highPass;
        // Pass and shelf shapes replace the width copied above, and its unit too, since the same
        // number means something else as octaves, Q or slope.
        d.width = 0.7071067811865476;
        d.widthUnit = Unit::q;
        break;
    case ORYNEQFilterType::bandPass: d.shape = Shape::bandPass; break;
    case ORYNEQFilterType::bandStop: d.shape = Shape::notch; break;
    case ORYNEQFilterType::lowShelf:
    case ORYNEQFilterType::highShelf:
        d.shape = band.filterType == ORYNEQFilterType::lowShelf ? Shape::lowShelf : Shape::highShelf;
        d.width = 1.0;
        d.widthUnit = Unit::slope;
        break;
    }
    return d;
}

void EqualizerProcessor::prepare(const AudioProcessSetup& setup)
{
    // Without this, a second prepare() would append the bands again and apply each of them twice.
    m_filters.clear();
    for (const ORYNEQBand& band : m_bands) {
        if (band.bypass)
            continue;
        Biquad& filter = m_filters.emplace_back(designOf(band).coefficients(setup.sampleRate));
        filter.prepare(setup.channels);
    }
}

void EqualizerProcessor::process(float* interleaved, int frames)
{
    // Each filter works on the output of the one before, so cuts in dB add up where bands overlap.
    for (Biquad& filter : m_filters)
        filter.process(interleaved, frames);
}

void EqualizerProcessor::reset()
{
    for (Biquad& filter : m_filters)
        filter.reset();
}

} // namespace oryn
