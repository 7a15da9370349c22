#pragma once

#include <QList>
#include <QPointF>

namespace oryn {

struct EQBand;

/// The equaliser plot: 20 Hz … 20 kHz on a log axis across the width, +24 dB at
/// the top to -24 dB at the bottom. The curve is what the bands' filters do: the
/// summed gain of their biquads, computed from the same coefficients the
/// processor runs.
namespace EQPlot {

inline constexpr double kSampleRate = 48000.0;

/// Frequencies below 20 Hz sit at the left edge; above 20 kHz beyond the right.
double xOfFrequency(double frequency, double width);
/// 20 × 1000^(x / width), unclamped.
double frequencyOfX(double x, double width);
double yOfDB(double dB, double height);
double dBOfY(double y, double height);

/// The summed gain in dB of the enabled bands at `frequency`; 0 when none is.
double responseDB(const QList<EQBand>& bands, double frequency, double sampleRate = kSampleRate);

/// One point per whole unit of width (⌊width⌋ + 1 points, at least 2).
QList<QPointF> curve(const QList<EQBand>& bands, double width, double height, double sampleRate = kSampleRate);

} // namespace EQPlot

} // namespace oryn
