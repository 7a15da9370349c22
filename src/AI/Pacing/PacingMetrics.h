#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct Clip;
struct LearningThresholds;
struct Timeline;

/// How even the clip lengths of a storyline are: the pacing coach's verdict. Pure.
struct PacingMetrics {
    double averageSeconds = 0;
    /// 1 is perfectly even; 0 for a coefficient of variation of 1.5 or more.
    double score = 1;
    /// "Consistent", "Variable", "Erratic", or "—" for no clips.
    QString label = QStringLiteral("—");
    QColor color;
    /// The coefficient of variation × 100, rounded half away from zero.
    qint64 cvPercent = 0;

    /// Over `clips` at `fps` (below 1 counts as 1).
    static PacingMetrics of(const QList<Clip>& clips, double fps);
    /// "Consistent" from 0.7, "Variable" from 0.4, else "Erratic".
    static QString labelFor(double score);
    /// The colour of the variation figure: green below 30 %, gold up to 69 %, red above.
    static QColor variationColor(qint64 cvPercent);
    /// A creator style's pacing multiplier on the score's scale: (m − 0.7) / 0.9 in 0…1;
    /// none without a label or thresholds.
    static std::optional<double> styleTargetScore(const QString& overrideLabel,
                                                  const std::optional<LearningThresholds>& override);
    /// The storyline's clips without gaps, in order; empty without a timeline.
    static QList<Clip> storylineClips(const std::optional<Timeline>& timeline);
};

} // namespace oryn
