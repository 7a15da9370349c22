#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

namespace oryn {

struct StyleMatchSnapshot;

/// One change cell of the creator evolution block.
struct EvolutionDeltaCell {
    QString label;
    QString text;
    QColor color;
    static EvolutionDeltaCell make(const QString& label, double from, double to, bool invert);
};

/// The creator evolution block: the whole stored history's match against the
/// 0.85 target, its trend, the first-to-last change of cut rate and loudness and
/// a projection of the days left to the target.
struct CreatorEvolutionModel {
    static constexpr double kTarget = 0.85;
    QList<double> scores;
    double current = 0;
    double prev7 = 0;
    QString arrow;
    QColor color;
    QString headline;
    QString daysToTarget;
    QList<EvolutionDeltaCell> cells;
    QString footer;

    /// `today` stands in for a date that does not read.
    static std::optional<CreatorEvolutionModel> of(const QList<StyleMatchSnapshot>& snapshots,
                                                   QDate today = QDate::currentDate());
    static QString daysToTargetText(const QList<StyleMatchSnapshot>& snapshots, QDate today);
    /// The score line's points in an area `w` by `h` (2 points inside each edge).
    static QList<QPointF> line(const QList<double>& values, double w, double h);
    static double levelY(double value, double h) { return h - (h - 4) * value - 2; }
};

} // namespace oryn
