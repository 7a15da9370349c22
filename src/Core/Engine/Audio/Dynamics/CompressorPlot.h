#pragma once

#include <QList>
#include <QPointF>

namespace oryn {

struct CompressorSettings;

/// The compressor's transfer plot: input -60 … 0 dB left to right, output
/// -60 … 0 dB bottom to top, drawn from the processor's own static curve.
namespace CompressorPlot {

double xOfInput(double inputDB, double width);
double yOfOutput(double outputDB, double height);

/// ⌊width⌋ + 1 points (at least 2) from -60 to 0 dB input.
QList<QPointF> curve(const CompressorSettings& settings, double width, double height);

} // namespace CompressorPlot

} // namespace oryn
