#pragma once

#include <QString>
#include <QStringList>

namespace oryn {

/// Short coaching tips for one aspect of a cut that is off its target style: tips
/// written for 18 of the curated archetypes, and a generic set for every other
/// profile. Metric keys: "pacing", "audio", "hook", "broll", "color".
///
/// The tables are built once on first use; any thread may ask.
struct CreatorCoachingEngine {
    /// Closeness at or above which a metric needs no coaching.
    static constexpr double kOnTargetScore = 0.85;

    /// At most two tips for `metric` of the profile with `profileID`, given how close
    /// the cut is (1 on target, 0 far off): none when `score` is not below
    /// kOnTargetScore (NaN included) or the metric key is unknown; the profile's own
    /// tips when it has them, otherwise the generic ones, never a mix.
    static QStringList tips(const QString& profileID, const QString& metric, double score);
};

} // namespace oryn
