#pragma once

#include "Platform/Dsp/BiquadCoefficients.h"

namespace oryn {

namespace BiquadResponse {

/// The gain in dB of one second-order section for a steady sine at `frequency`
/// (Hz) at `sampleRate` (Hz): 20 log10 |H(e^jw)|. A response of zero reads as
/// -300 dB, never as minus infinity.
double magnitudeDB(const BiquadCoefficients& c, double frequency, double sampleRate);

} // namespace BiquadResponse

} // namespace oryn
