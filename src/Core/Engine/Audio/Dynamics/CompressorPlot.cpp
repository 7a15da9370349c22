/*
 * Maps decibel levels to plot coordinates and samples the settings' static curve through them,
 * from the same stage settings the processor is given.
 */
#include "Core/Engine/Audio/Dynamics/CompressorPlot.h"

#include "Core/Engine/Audio/Dynamics/CompressorSettings.h"

#include <algorithm>
#include <cmath>

namespace oryn::CompressorPlot {

double xOfInput(double inputDB, double width)
{
    return width * (inputDB + 60.0) / 60.0;
}

double yOfOutput(double outputDB, double height)
{
    return height - height * (outputDB + 60.0) / 60.0;
}

QList<QPointF> curve(const CompressorSettings& settings, double width, double height)
{
    const int n = std::max(1, int(std::floor(std::isfinite(width) ? width : 1.0)));
    QList<QPointF> points;
    points.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        // Dividing by n rather than by the width makes a width of 100.5 still end at exactly 0 dB,
        // on the right edge.
        const double input = double(i) / n * 60.0 - 60.0;
        points.append({xOfInput(input, width), yOfOutput(settings.transferFunction(input), height)});
    }
    return points;
}

} // namespace oryn::CompressorPlot
