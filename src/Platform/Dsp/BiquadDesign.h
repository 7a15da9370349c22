#pragma once

#include "Platform/Dsp/BiquadCoefficients.h"

namespace oryn {

/// One filter of the audio cookbook (R. Bristow-Johnson's formulas).
///
/// `width` is read by `widthUnit`: a quality factor, a bandwidth in octaves between
/// the -3 dB (or half-gain) points, or a shelf slope (1 = steepest without overshoot).
/// Every value is clamped before use, so stored settings that are NaN, infinite or
/// out of range still give a stable filter: the frequency to 10 Hz … 0.45 × the
/// sample rate, the gain to ±30 dB, a Q to 0.025 … 40, octaves to 0.01 … 8, a
/// slope to 0.01 … 1.
struct BiquadDesign {
    enum class Shape { peaking, lowPass, highPass, bandPass, notch, lowShelf, highShelf };
    enum class WidthUnit { q, octaves, slope };
    /// How a shelf moves between its two levels: the cookbook's transition term
    /// 2·√A·α, or that of the classic bass and treble tone controls, √(2A)·α,
    /// which is gentler for the same slope (the two agree at 0 dB).
    enum class ShelfForm { cookbook, toneControl };

    Shape shape = Shape::peaking;
    double frequency = 1000.0; ///< Hz: centre, or corner of a pass or shelf
    double gainDB = 0.0; ///< peaking and shelves only
    double width = 0.7071067811865476;
    WidthUnit widthUnit = WidthUnit::q;
    ShelfForm shelfForm = ShelfForm::cookbook;

    bool operator==(const BiquadDesign&) const = default;

    /// The coefficients at `sampleRate` (Hz; clamped to 1 … 1,000,000).
    BiquadCoefficients coefficients(double sampleRate) const;
};

} // namespace oryn
