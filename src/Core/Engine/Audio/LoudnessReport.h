#pragma once

namespace oryn {

/// One offline loudness measurement of a file.
///
/// Sentinels: integrated −99, range 0, truePeak −99 means the file was not measured
/// (no sound, unreadable, nothing decoded); integrated −70, range 0, truePeak −99
/// means nothing rose above the absolute gate (silence, or under one 400 ms block).
struct LoudnessReport {
    static constexpr double kNotMeasured = -99.0;
    static constexpr double kFloor = -70.0;

    double integrated = kNotMeasured; ///< gated integrated loudness, LUFS
    double range = 0; ///< loudness range, LU; never negative
    double truePeak = kNotMeasured; ///< largest 4× oversampled sample of any channel, dBTP
    double momentaryMax = kNotMeasured; ///< loudest 400 ms window, LUFS
    double shortTermMax = kNotMeasured; ///< loudest 3 s window, LUFS

    bool measured() const { return integrated > kNotMeasured; }

    static LoudnessReport notMeasured() { return {}; }
    static LoudnessReport silent() { return {kFloor, 0, kNotMeasured, kFloor, kFloor}; }

    bool operator==(const LoudnessReport&) const = default;
};

} // namespace oryn
