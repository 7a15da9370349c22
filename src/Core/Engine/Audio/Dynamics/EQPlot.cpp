/*
 * Converts frequency and gain to plot coordinates and back, and samples the summed response of the
 * bands. For each step across the width, curve goes from x to a frequency, from there to a gain in
 * responseDB, and on to y.
 */
#include "Core/Engine/Audio/Dynamics/EQPlot.h"

#include "Core/Engine/Audio/Dynamics/EQBand.h"
#include "Platform/Dsp/BiquadResponse.h"

#include <algorithm>
#include <cmath>

namespace oryn::EQPlot {

namespace {

const double kLog20 = std::log10(20.0);

} // namespace

double xOfFrequency(double frequency, double width)
{
    // 20 Hz to 20 kHz is three decades, hence the 3: 200 Hz falls at a third of the width. The max
    // keeps zero and negative frequencies out of the logarithm.
    return width * (std::log10(std::max(frequency, 20.0)) - kLog20) / 3.0;
}

double frequencyOfX(double x, double width)
{
    return 20.0 * std::pow(1000.0, x / width);
}

double yOfDB(double dB, double height)
{
    return height * (1.0 - (dB + 24.0) / 48.0);
}

double dBOfY(double y, double height)
{
    return (1.0 - y / height) * 48.0 - 24.0;
}

double responseDB(const QList<EQBand>& bands, double frequency, double sampleRate)
{
    double sum = 0.0;
    // Filters in series multiply their gains, so their decibels add: +6 and -2 give +4.
    for (const EQBand& band : bands)
        if (band.isEnabled)
            sum += BiquadResponse::magnitudeDB(band.design().coefficients(sampleRate), frequency, sampleRate);
    return sum;
}

QList<QPointF> curve(const QList<EQBand>& bands, double width, double height, double sampleRate)
{
    const int n = std::max(1, int(std::floor(std::isfinite(width) ? width : 1.0)));
    // Keeps frequencyOfX from dividing by a zero width.
    const double span = std::max(width, 1.0);
    QList<QPointF> points;
    points.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double x = span * i / n;
        points.append({x, yOfDB(responseDB(bands, frequencyOfX(x, span), sampleRate), height)});
    }
    return points;
}

} // namespace oryn::EQPlot
