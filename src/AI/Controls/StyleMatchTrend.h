#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

namespace oryn {

struct StyleMatchSnapshot;

/// The style-match history block: the trend verdict of the last two of the
/// snapshots and the sparkline's geometry.
struct StyleMatchTrend {
    QString symbol;
    QColor color;
    QString verdict;
    /// "53%" of the newest score.
    QString lastPercent;
    /// "12 sessions".
    QString sessions;

    /// None with fewer than two snapshots.
    static std::optional<StyleMatchTrend> of(const QList<StyleMatchSnapshot>& snapshots);
    /// The sparkline's points in a canvas `w` by `h` (scores limited to 0…1);
    /// none with fewer than two snapshots.
    static QList<QPointF> sparkline(const QList<StyleMatchSnapshot>& snapshots, double w, double h);
};

} // namespace oryn
