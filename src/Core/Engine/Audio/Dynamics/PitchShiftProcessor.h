#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Audio/Dynamics/PitchShiftSettings.h"

#include <memory>

namespace oryn {

struct Effect;
class RubberBandPitchShifter;

/// A clip's pitch shift on librubberband, at the clip's length.
///
/// High Quality and Music run the finer engine, Efficient the faster one; Voice
/// or `preserveFormants` keep the formants where they were, otherwise
/// `formantShift` moves them by 2^shift. With `speedCompensate` on a clip played
/// at `playbackRate` (whose speed change raises the pitch by that ratio) the
/// shifter takes that back, so only the set shift is heard.
class PitchShiftProcessor : public AudioProcessor {
public:
    static constexpr double kMaxSemitones = 24.0;

    PitchShiftProcessor(const PitchShiftSettings& settings, double playbackRate = 1.0);
    ~PitchShiftProcessor() override;

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    int latencyFrames() const override;
    void reset() override;

    /// The frequency ratio the shifter runs.
    double pitchScale() const;

    /// "pitch_shift": the record in "settingsJSON" (else "semitones", "cents" and
    /// "formantShift" over the defaults), and "playbackRate", the clip's speed,
    /// which the mix adds. Null for a record that does not read, one that is off
    /// or has no shift to make, and a shift beyond ±24 semitones or not finite.
    static std::unique_ptr<AudioProcessor> make(const Effect& effect);

private:
    PitchShiftSettings m_settings;
    double m_playbackRate = 1.0;
    std::unique_ptr<RubberBandPitchShifter> m_shifter;
};

} // namespace oryn
