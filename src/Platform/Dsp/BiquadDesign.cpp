/*
 * Turns a filter description into normalised coefficients for a given sample rate. Inputs are
 * bounded first, then the width in its chosen unit becomes a single alpha term, which the formulas
 * for each shape share. Dividing by a0 at the end gives the form that the filter and the response
 * calculation use.
 */
#include "Platform/Dsp/BiquadDesign.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn {

namespace {

double clampFinite(double v, double lo, double hi, double fallback)
{
    if (!std::isfinite(v))
        return fallback;
    return std::clamp(v, lo, hi);
}

} // namespace

BiquadCoefficients BiquadDesign::coefficients(double sampleRate) const
{
    const double fs = clampFinite(sampleRate, 1.0, 1.0e6, 48000.0);
    // The inner minimums matter at very low rates: at 1 Hz the ceiling is 0.45 Hz, so the lower
    // bound drops to it as well, because std::clamp needs ordered bounds.
    const double f0 = clampFinite(frequency, std::min(10.0, 0.45 * fs), 0.45 * fs, std::min(1000.0, 0.45 * fs));
    const double gain = clampFinite(gainDB, -30.0, 30.0, 0.0);
    const double w0 = 2.0 * std::numbers::pi * f0 / fs;
    const double cosW = std::cos(w0);
    const double sinW = std::sin(w0);
    // A is the square root of the linear gain: 6 dB gives about 1.413, and a peak reaches A
    // squared, about 1.995, at its centre.
    const double A = std::pow(10.0, gain / 40.0);

    double alpha = 0.0;
    switch (widthUnit) {
    case WidthUnit::q: alpha = sinW / (2.0 * clampFinite(width, 0.025, 40.0, 0.7071067811865476)); break;
    case WidthUnit::octaves: {
        const double bw = clampFinite(width, 0.01, 8.0, 1.0);
        // The w0 / sinW factor offsets the bilinear transform's frequency warping. f0 stays
        // between 0 and 0.45 fs, so sinW is above zero.
        alpha = sinW * std::sinh(std::numbers::ln2 / 2.0 * bw * w0 / sinW);
        break;
    }
    case WidthUnit::slope: {
        const double s = clampFinite(width, 0.01, 1.0, 1.0);
        // A slope of 1 cancels the gain-dependent part, leaving alpha at sinW / √2, the same as a
        // Q of 0.7071.
        alpha = sinW / 2.0 * std::sqrt((A + 1.0 / A) * (1.0 / s - 1.0) + 2.0);
        break;
    }
    }

    // At 0 dB A is 1, and the shelf numerators equal their denominators whichever term is chosen,
    // so the response is flat.
    const double shelfTerm = shelfForm == ShelfForm::toneControl ? std::sqrt(2.0 * A) : 2.0 * std::sqrt(A);
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;
    switch (shape) {
    case Shape::peaking:
        b0 = 1.0 + alpha * A;
        b1 = -2.0 * cosW;
        b2 = 1.0 - alpha * A;
        // Multiplying alpha by A above and dividing by it below makes a cut the exact inverse of a
        // boost of the same size.
        a0 = 1.0 + alpha / A;
        a1 = -2.0 * cosW;
        a2 = 1.0 - alpha / A;
        break;
    case Shape::lowPass:
        b0 = (1.0 - cosW) / 2.0;
        b1 = 1.0 - cosW;
        b2 = (1.0 - cosW) / 2.0;
        a0 = 1.0 + alpha;
        a1 = -2.0 * cosW;
        a2 = 1.0 - alpha;
        break;
    case Shape::highPass:
        b0 = (1.0 + cosW) / 2.0;
        b1 = -(1.0 + cosW);
        b2 = (1.0 + cosW) / 2.0;
        a0 = 1.0 + alpha;
        a1 = -2.0 * cosW;
        a2 = 1.0 - alpha;
        break;
    case Shape::bandPass: // constant 0 dB peak gain
        b0 = alpha;
        b1 = 0.0;
        b2 = -alpha;
        a0 = 1.0 + alpha;
        a1 = -2.0 * cosW;
        a2 = 1.0 - alpha;
        break;
    case Shape::notch:
        b0 = 1.0;
        b1 = -2.0 * cosW;
        b2 = 1.0;
        a0 = 1.0 + alpha;
        a1 = -2.0 * cosW;
        a2 = 1.0 - alpha;
        break;
    case Shape::lowShelf: {
        const double k = shelfTerm * alpha;
        b0 = A * ((A + 1.0) - (A - 1.0) * cosW + k);
        b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * cosW);
        b2 = A * ((A + 1.0) - (A - 1.0) * cosW - k);
        a0 = (A + 1.0) + (A - 1.0) * cosW + k;
        a1 = -2.0 * ((A - 1.0) + (A + 1.0) * cosW);
        a2 = (A + 1.0) + (A - 1.0) * cosW - k;
        break;
    }
    case Shape::highShelf: {
        const double k = shelfTerm * alpha;
        b0 = A * ((A + 1.0) + (A - 1.0) * cosW + k);
        b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * cosW);
        b2 = A * ((A + 1.0) + (A - 1.0) * cosW - k);
        a0 = (A + 1.0) - (A - 1.0) * cosW + k;
        a1 = 2.0 * ((A - 1.0) - (A + 1.0) * cosW);
        a2 = (A + 1.0) - (A - 1.0) * cosW - k;
        break;
    }
    }
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

} // namespace oryn
