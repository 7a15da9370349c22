/*
 * Evaluates a section's transfer function at one point of the unit circle and returns its gain in
 * decibels.
 */
#include "Platform/Dsp/BiquadResponse.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace oryn {

double BiquadResponse::magnitudeDB(const BiquadCoefficients& c, double frequency, double sampleRate)
{
    const double w = 2.0 * std::numbers::pi * frequency / std::max(sampleRate, 1.0);
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    const std::complex<double> num = c.b0 + c.b1 * z1 + c.b2 * z2;
    const std::complex<double> den = 1.0 + c.a1 * z1 + c.a2 * z2;
    // The floor avoids division by zero when a pole lies exactly at this frequency.
    const double magnitude = std::abs(num) / std::max(std::abs(den), 1e-300);
    // NaN coefficients, for example, read as 0 dB.
    if (!std::isfinite(magnitude))
        return 0.0;
    return 20.0 * std::log10(std::max(magnitude, 1e-15));
}

} // namespace oryn
