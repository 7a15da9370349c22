#pragma once

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QList>

namespace oryn {

class ClipList;
struct LearningThresholds;

/// The style DNA of a cut: six axes from 0 to 1, measured coarsely from a
/// timeline's clips (no media is opened) or derived from learning thresholds, so
/// what the cut is and what the tuning asks for can be compared.
struct StyleDNAMetrics {
    enum class Dimension { pacing, loudness, bRoll, colorWarmth, hookStrength, speechDuck };

    /// 1 at 120 or more cuts per minute.
    double pacing = 0;
    /// 0 at -8 dB or louder, 1 at -26 dB or quieter.
    double loudness = 0;
    /// Share of video clips that are B-roll.
    double bRoll = 0;
    /// 0.5 is neutral; not measured from clips.
    double colorWarmth = 0.5;
    /// 1 for an opening shot of 0 s, 0 for 60 s or more.
    double hookStrength = 0;
    /// 0 for music held at -6 dB under speech, 1 for -30 dB; not measured from clips.
    double speechDuck = 0.5;

    double value(Dimension dimension) const;

    /// Measured from the clips in the order given, at `fps` (at least 1). Read in
    /// place: a timeline's lists are not copied into a list of clip values.
    static StyleDNAMetrics from(const ClipList& clips, double fps);
    static StyleDNAMetrics from(const LearningThresholds& thresholds);

    bool operator==(const StyleDNAMetrics&) const = default;
};

template <>
struct EnumTraits<StyleDNAMetrics::Dimension> {
    using D = StyleDNAMetrics::Dimension;
    static constexpr std::array<EnumCase<D>, 6> cases{{
        {D::pacing, "pacing"},
        {D::loudness, "loudness"},
        {D::bRoll, "bRoll"},
        {D::colorWarmth, "colorWarmth"},
        {D::hookStrength, "hookStrength"},
        {D::speechDuck, "speechDuck"},
    }};
};

/// 1 minus the mean absolute difference over the six axes, never below 0.
double styleDNAMatchScore(const StyleDNAMetrics& current, const StyleDNAMetrics& target);

} // namespace oryn
