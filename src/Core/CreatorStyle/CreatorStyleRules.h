#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace oryn {

/// How a creator style profile's measures turn into concrete edit values when
/// the style is applied to a timeline. Pure functions.
struct CreatorStyleRules {
    /// Fade length of ducked music, in frames.
    static constexpr qint64 kDuckingFadeFrames = 6;
    /// Length written into each style transition, in frames.
    static constexpr double kTransitionFrames = 6.0;

    /// Volume of music under dialogue: more music presence keeps more music
    /// (above 0.6: 0.35; above 0.3: 0.25; else 0.15).
    static double duckingMusicVolume(double musicPresence);
    /// Linear volume for a loudness target in dB, 0 dB at -18 dB, kept within 0.5
    /// to 1.0. None for NaN, so no clip is ever given a NaN volume.
    static std::optional<double> loudnessTargetVolume(double loudnessTargetDB);
    /// "Cool" below -0.3, "Warm" above 0.3, else (the bounds and NaN included) "Neutral".
    static QString toneWord(double colorWarmth);
    /// The transition effect style for a preferred transition: "crossfade",
    /// "flash_frame" or "dip_to_black"; none for "cut" and anything else.
    static std::optional<QString> transitionStyle(const QString& preferredTransition);
};

} // namespace oryn
