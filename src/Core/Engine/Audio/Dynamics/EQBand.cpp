/*
 * Converts a stored equaliser band into a biquad design, supplies the starting bands and passes
 * JSON to RecordJson. EQPlot draws from the same design(), so a change to the mapping here also
 * moves the drawn curve.
 */
#include "Core/Engine/Audio/Dynamics/EQBand.h"

#include "Platform/Foundation/RecordJson.h"

#include <algorithm>
#include <cmath>

namespace oryn {

BiquadDesign EQBand::design() const
{
    BiquadDesign d;
    // 5 Hz is raised to 20, while NaN and infinity become 1000. Gain and q below are handed on as
    // stored.
    d.frequency = std::isfinite(frequency) ? std::clamp(frequency, 20.0, 20000.0) : 1000.0;
    d.gainDB = gain;
    d.width = q;
    d.widthUnit = BiquadDesign::WidthUnit::q;
    // There is no default case: a new band type needs its own, or the design keeps its initial
    // shape.
    switch (type) {
    case BandType::highPass: d.shape = BiquadDesign::Shape::highPass; break;
    case BandType::lowPass: d.shape = BiquadDesign::Shape::lowPass; break;
    case BandType::bell: d.shape = BiquadDesign::Shape::peaking; break;
    case BandType::notch: d.shape = BiquadDesign::Shape::notch; break;
    // Shelves replace the width unit set above, so the same stored q changes meaning when a band's
    // type is switched.
    case BandType::lowShelf:
        d.shape = BiquadDesign::Shape::lowShelf;
        d.widthUnit = BiquadDesign::WidthUnit::slope;
        d.shelfForm = BiquadDesign::ShelfForm::toneControl;
        break;
    case BandType::highShelf:
        d.shape = BiquadDesign::Shape::highShelf;
        d.widthUnit = BiquadDesign::WidthUnit::slope;
        d.shelfForm = BiquadDesign::ShelfForm::toneControl;
        break;
    }
    return d;
}

QList<EQBand> EQBand::defaultBands()
{
    // The ids are fixed, unlike the fresh UUID of a new band: unique within one list, but repeated
    // in other equalisers.
    const auto band = [](const char* id, BandType type, double frequency, double q, const char* color) {
        return EQBand{QString::fromLatin1(id), true, type, frequency, 0.0, q, QString::fromLatin1(color)};
    };
    return {band("b1", BandType::highPass, 80.0, 0.7, "purple"),    band("b2", BandType::lowShelf, 200.0, 1.0, "blue"),
            band("b3", BandType::bell, 800.0, 1.0, "teal"),         band("b4", BandType::bell, 2500.0, 1.0, "green"),
            band("b5", BandType::highShelf, 8000.0, 1.0, "orange"), band("b6", BandType::lowPass, 18000.0, 0.7, "red")};
}

Json toJson(const EQBand& band)
{
    return RecordJson::write(band);
}

JsonStatus fromJson(const Json& j, EQBand& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
