#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <array>

namespace oryn {

/// A clip's pitch and formant shift, stored on its "pitch_shift" effect.
///
/// JSON: all seven keys in field order, the algorithm as its raw text; reading
/// needs every key with a value of its type and one of the four raw texts. The
/// record keeps any value it is given; the processor refuses a shift beyond two
/// octaves.
struct PitchShiftSettings {
    enum class PitchAlgorithm { highQuality, efficient, voice, music };

    bool enabled = false;
    double semitones = 0.0;
    double cents = 0.0;
    double formantShift = 0.0; ///< octaves, used while formants are not preserved
    bool preserveFormants = true;
    PitchAlgorithm algorithm = PitchAlgorithm::highQuality;
    bool speedCompensate = false; ///< on a retimed clip, hear only the set shift

    bool operator==(const PitchShiftSettings&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("enabled", &PitchShiftSettings::enabled),
                          field("semitones", &PitchShiftSettings::semitones),
                          field("cents", &PitchShiftSettings::cents),
                          field("formantShift", &PitchShiftSettings::formantShift),
                          field("preserveFormants", &PitchShiftSettings::preserveFormants),
                          field("algorithm", &PitchShiftSettings::algorithm),
                          field("speedCompensate", &PitchShiftSettings::speedCompensate)};
    }

    /// The whole shift in semitones.
    double totalSemitones() const { return semitones + cents / 100.0; }
};

template <>
struct EnumTraits<PitchShiftSettings::PitchAlgorithm> {
    static constexpr std::array<EnumCase<PitchShiftSettings::PitchAlgorithm>, 4> cases{{
        {PitchShiftSettings::PitchAlgorithm::highQuality, "High Quality"},
        {PitchShiftSettings::PitchAlgorithm::efficient, "Efficient"},
        {PitchShiftSettings::PitchAlgorithm::voice, "Voice Optimized"},
        {PitchShiftSettings::PitchAlgorithm::music, "Music Optimized"},
    }};
};

Json toJson(const PitchShiftSettings& settings);
JsonStatus fromJson(const Json& j, PitchShiftSettings& out);

} // namespace oryn
