#pragma once

namespace oryn {

/// Loudness of a stretch of sound after EBU R128: momentary (400 ms), short-term
/// (3 s) and integrated loudness in LUFS, true peak in dBTP, range in LU. Silence
/// reads -70 LUFS and -inf is never stored (the floor is -120).
struct LoudnessMeasurement {
    double momentaryLUFS = -70;
    double shortTermLUFS = -70;
    double integratedLUFS = -70;
    double truePeakDBFS = -120;
    double loudnessRange = 0;

    bool operator==(const LoudnessMeasurement&) const = default;
};

} // namespace oryn
