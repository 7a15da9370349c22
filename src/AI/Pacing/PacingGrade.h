#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct PerceptionGraph;
struct Timeline;

/// One cut position of a graded timeline.
struct PacingBeat {
    enum class CutType { hard, dissolve, wipe, aiSuggested };

    QString id;
    double timeSeconds = 0;
    CutType cutType = CutType::hard;
    /// The cut's strength, 0.1…1, drawn as its bar's height.
    double barHeight = 1;

    bool operator==(const PacingBeat&) const = default;
};

/// One 30-second window of a graded timeline.
struct PacingZone {
    enum class ZoneRating { tooFast, onTarget, tooSlow };

    QString id;
    double startSeconds = 0;
    double endSeconds = 0;
    /// Twice the beats inside: every zone counts as half a minute.
    double cutsPerMinute = 0;
    ZoneRating rating = ZoneRating::onTarget;

    bool operator==(const PacingZone&) const = default;
};

/// How densely a timeline is cut, graded against a target cut rate: the beats
/// (the perception graph's, else one per storyline clip), 30-second zones rated
/// against the target, the overall and peak rates and a rhythm score. Pure; any
/// thread.
struct PacingGrade {
    QList<PacingBeat> beats;
    QList<PacingZone> zones;
    double overallCPM = 0;
    double targetCPM = 6.0;
    double peakCPM = 0;
    double rhythmScore = 0;

    static PacingGrade of(const std::optional<Timeline>& timeline, const std::optional<PerceptionGraph>& graph,
                          double targetCPM);
    /// "Too Fast", "On Target", "Too Slow".
    static QString ratingLabel(PacingZone::ZoneRating rating);
};

} // namespace oryn
