#pragma once

#include "Core/CreatorStyle/ChannelNiche.h"
#include "Core/Learning/LearningThresholds.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QDateTime>
#include <QString>

#include <array>

namespace oryn {

/// How one creator edits: who the channel is, where the profile came from, and
/// the measures of pacing, cut length, loudness, colour, music, silence, B-roll,
/// subject framing and title cards, with a confidence score.
///
/// A plain value; nothing is held to a range. The ranges in the comments are the
/// ones the profile's producers keep. Every producer sets every field; the
/// initial values here only keep a default-made value well defined.
struct ChannelStyleProfile {
    enum class ProfileSource { curatedLibrary, userAnalyzed };
    enum class AnalysisState { ready, analyzing, empty };

    /// Stable identity; the producer chooses its form ("curated_…", "user_…").
    QString id;
    QString channelName;
    /// By convention with a leading "@"; not checked.
    QString youtubeHandle;
    ChannelNiche niche = ChannelNiche::general;
    QString channelIcon;
    ProfileSource source = ProfileSource::userAnalyzed;
    AnalysisState state = AnalysisState::empty;
    qint64 clipCount = 0;
    /// The distant past for a profile never analysed.
    QDateTime lastAnalyzed = distantPast();
    /// 1 is neutral, above 1 faster.
    double pacingMultiplier = 1;
    double avgCutLengthSecs = 0;
    /// Transition type id at cuts: "cut", "crossfade", "flash", "dip", ...
    QString preferredTransition;
    double loudnessTargetDB = 0;
    /// -1 cool to +1 warm.
    double colorWarmth = 0;
    double saturationBoost = 0;
    /// 0 to 1.
    double contrastLevel = 0;
    /// Share of the material under music, 0 to 1.
    double musicPresence = 0;
    double silenceRatio = 0;
    double bRollFrequency = 0;
    double subjectDensityTarget = 0;
    double titleCardFrequency = 0;
    qint64 analysisCount = 0;
    double confidenceScore = 0;

    /// The date of a profile never analysed: 0001-01-01 00:00:00 UTC (Julian).
    static QDateTime distantPast();

    /// The tuning values this style implies for the AI features. Pure.
    LearningThresholds asLearningThresholds() const;

    /// This profile moved towards `other` by `weight` (limited to 0…1; NaN counts
    /// as 0): the measures blend, the transition is `other`'s from 0.5 on, clip
    /// counts add up, one more analysis is counted and the confidence follows it;
    /// identity and state stay this profile's, the date is `other`'s. Pure.
    ChannelStyleProfile blending(const ChannelStyleProfile& other, double weight) const;

    bool operator==(const ChannelStyleProfile&) const = default;
};

template <>
struct EnumTraits<ChannelStyleProfile::ProfileSource> {
    static constexpr std::array<EnumCase<ChannelStyleProfile::ProfileSource>, 2> cases{{
        {ChannelStyleProfile::ProfileSource::curatedLibrary, "curatedLibrary"},
        {ChannelStyleProfile::ProfileSource::userAnalyzed, "userAnalyzed"},
    }};
};

template <>
struct EnumTraits<ChannelStyleProfile::AnalysisState> {
    static constexpr std::array<EnumCase<ChannelStyleProfile::AnalysisState>, 3> cases{{
        {ChannelStyleProfile::AnalysisState::ready, "ready"},
        {ChannelStyleProfile::AnalysisState::analyzing, "analyzing"},
        {ChannelStyleProfile::AnalysisState::empty, "empty"},
    }};
};

size_t qHash(const ChannelStyleProfile& profile, size_t seed = 0);

/// One object with all 23 keys, in declaration order; `lastAnalyzed` as seconds
/// since 2001-01-01 00:00:00 UTC.
Json toJson(const ChannelStyleProfile& profile);
/// Every key is required; an unknown enumeration string fails the whole profile.
JsonStatus fromJson(const Json& j, ChannelStyleProfile& out);

} // namespace oryn
