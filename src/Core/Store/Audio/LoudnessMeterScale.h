#pragma once

#include <optional>

namespace oryn {

struct LoudnessMeasurement;
struct MeterReading;

/// The rules of the loudness meter view, kept apart from its widget: a bar shows
/// −70…0 LUFS; it is green within 2 LU of the target, red 2 LU or more above it and
/// blue below; a true peak above −1 dBTP is an alarm.
namespace LoudnessMeterScale {

enum class Tone { onTarget, over, under };

inline constexpr double kFloorLUFS = -70.0;

/// Fill of a bar (0…1); an absent value draws an empty bar.
double fill(std::optional<double> lufs);
Tone tone(std::optional<double> lufs, double targetLUFS);
bool truePeakAlarm(double truePeakDBFS);

/// What a tap measured since its loudness reset, as the view's measurement: none
/// before anything was played; values the meter could not work out yet read as the
/// floor; the loudness range is not a number (the tap does not measure it).
std::optional<LoudnessMeasurement> fromReading(const MeterReading& reading);

} // namespace LoudnessMeterScale

} // namespace oryn
