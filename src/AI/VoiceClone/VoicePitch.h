#pragma once

#include <QList>

#include <optional>
#include <span>

namespace oryn {

/// The fundamental frequency of speech by YIN (de Cheveigné and Kawahara, 2002):
/// the cumulative-mean-normalised difference of 50 ms frames every 20 ms, its
/// first dip below 0.15 refined by a parabola, in 60 … 500 Hz. Frames without a
/// dip or quieter than −45 dBFS are unvoiced. Pure.
namespace VoicePitch {

inline constexpr int kAnalysisRate = 8000;

/// Mono sound at `rate` brought to the analysis rate (libsoxr).
QList<float> toAnalysisRate(std::span<const float> mono, int rate);
/// The F0 of every voiced frame of sound at the analysis rate, in Hz.
QList<double> voicedF0(std::span<const float> mono8k);
/// The median of values; none for an empty list.
std::optional<double> median(QList<double> values);

} // namespace VoicePitch

} // namespace oryn
