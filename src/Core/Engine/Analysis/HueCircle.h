#pragma once

#include <QList>

namespace oryn::HueCircle {

/// The mean of hues in degrees around the circle, each weighted (saturation, say):
/// 350° and 10° average to 0°, not 180°. Equal weights when all are zero; 0 for
/// no hues. In [0, 360).
double mean(const QList<double>& hues, const QList<double>& weights);
/// The shorter way between two hues, 0…180 degrees.
double distance(double a, double b);
/// The signed turn from `from` to `to`, −180…180 degrees.
double turn(double from, double to);

} // namespace oryn::HueCircle
