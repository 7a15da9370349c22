#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

namespace oryn {

struct StyleMatchSnapshot;

/// The weekly style trend block: the last 14 snapshots' match and cut rate, the
/// score against about a week earlier and the creator most often closest.
struct WeeklyStyleTrendModel {
    qsizetype count = 0;
    QList<double> scores;
    /// Cut rates normalised for the chart (0 at the lowest).
    QList<double> normalisedCPM;
    double now = 0;
    double weekAgo = 0;
    QString arrow;
    QColor color;
    /// "↑ 72% match".
    QString headline;
    /// The most frequent closest creator's id, "_" shown as " "; empty: none.
    QString closestName;
    /// "9 sessions · 72% now vs 65% 7 days ago".
    QString summary;

    /// None with fewer than two snapshots.
    static std::optional<WeeklyStyleTrendModel> of(const QList<StyleMatchSnapshot>& snapshots);
    /// A chart line through `values` in an area `w` by `h`.
    static QList<QPointF> line(const QList<double>& values, double w, double h);
};

} // namespace oryn
