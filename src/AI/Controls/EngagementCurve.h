#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

namespace oryn {

class ClipList;

/// What the engagement curve card draws: the predicted share of viewers still
/// watching, one sample per two seconds, and its summary texts.
struct EngagementCurveModel {
    QList<double> samples;
    double length = 0;
    /// "~95% avg retention · 1m 6s".
    QString summary;
    /// "1m10s" or "5s".
    QString endLabel;
    /// The creator's level (0.3…0.95), with a profile.
    std::optional<double> targetLevel;
    /// "— Name target", with a profile.
    QString targetLabel;

    /// Sample i's place in a chart `w` by `h`.
    QPointF point(qsizetype i, double w, double h) const;
    /// The 30-second marker's x.
    double markerX(double w) const;
};

namespace EngagementCurve {

/// None when the card draws nothing (no video, 5 s or less, unmeasurable).
/// `channelName` and `pacingMultiplier` describe the reference profile, if any.
std::optional<EngagementCurveModel> build(const ClipList& clips, double fps,
                                          const std::optional<std::pair<QString, double>>& reference);

} // namespace EngagementCurve

} // namespace oryn
