/*
 * Turns a list of style-match snapshots, oldest first, into ready-made texts, colours and chart
 * points for two blocks: the weekly trend and the creator's evolution. Both of() factories need at
 * least two snapshots, compare the newest score with the seventh from the end and share trend()
 * for the arrow and colour. The weekly model looks at the last 14 snapshots, the evolution model
 * at the whole list. The line() functions later scale the stored values to a given drawing area.
 */
#include "AI/Controls/WeeklyStyleTrendModel.h"
#include "AI/Controls/CreatorEvolutionModel.h"

#include "AI/Controls/TimelineMeasures.h"
#include "Core/Learning/StyleMatchSnapshot.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace oryn {

using namespace Qt::StringLiterals;

namespace {

// A change of at most 0.04 either way counts as level: 0.70 to 0.73 gives the flat arrow, 0.70 to
// 0.75 the rising one.
void trend(double delta, QString& arrow, QColor& color)
{
    if (delta > 0.04)
        arrow = u"\u2191"_s, color = ZODColor::accent();
    else if (delta < -0.04)
        arrow = u"\u2193"_s, color = ZODColor::destructive();
    else
        arrow = u"\u2192"_s, color = ZODColor::textSecondary();
}

double stepOf(qsizetype n, double w)
{
    // Five values across a width of 100 lie 25 apart; the floor of 1 keeps a single value from
    // dividing by zero.
    return w / static_cast<double>(std::max<qsizetype>(n - 1, 1));
}

/// The calendar date a stored date-time names: its first ten characters.
QDate dateOf(const QString& stamp, QDate fallback)
{
    const QDate date = QDate::fromString(stamp.left(10), Qt::ISODate);
    return date.isValid() ? date : fallback;
}

} // namespace

std::optional<WeeklyStyleTrendModel> WeeklyStyleTrendModel::of(const QList<StyleMatchSnapshot>& snapshots)
{
    const QList<StyleMatchSnapshot> recent = snapshots.size() <= 14 ? snapshots : snapshots.mid(snapshots.size() - 14);
    const qsizetype n = recent.size();
    if (n < 2)
        return std::nullopt;
    WeeklyStyleTrendModel m;
    m.count = n;
    QList<double> cpms;
    for (const StyleMatchSnapshot& s : recent) {
        m.scores.append(s.matchScore);
        cpms.append(s.cutsPerMin);
    }
    m.now = m.scores.last();
    // Snapshots are counted here, not dates: ten of them compare index 9 with index 3, and fewer
    // than seven compare with the first.
    m.weekAgo = n >= 7 ? m.scores.at(n - 7) : m.scores.first();
    trend(m.now - m.weekAgo, m.arrow, m.color);
    m.headline = u"%1 %2 match"_s.arg(m.arrow, percentText(m.now));

    // The most frequent id; among equally frequent ones the first seen in the window.
    QHash<QString, qsizetype> counts;
    QString winner;
    qsizetype best = 0;
    for (const StyleMatchSnapshot& s : recent)
        ++counts[s.closestCreatorId];
    // Walking the window instead of the hash keeps ties in a fixed order: for a, b, b, a both
    // count 2, and the strict comparison leaves a as the winner.
    for (const StyleMatchSnapshot& s : recent) {
        const qsizetype c = counts.value(s.closestCreatorId);
        if (c > best) {
            best = c;
            winner = s.closestCreatorId;
        }
    }
    m.closestName = winner.replace(u'_', u' ');

    const auto [lo, hi] = std::minmax_element(cpms.cbegin(), cpms.cend());
    // The floor of 1 keeps small wobbles small: rates 10 and 10.5 become 0 and 0.5, while 10, 12
    // and 15 become 0, 0.4 and 1.
    const double span = std::max(*hi - *lo, 1.0);
    for (double cpm : cpms)
        m.normalisedCPM.append((cpm - *lo) / span);
    m.summary = u"%1 \u00B7 %2 now vs %3 7 days ago"_s.arg(CountText::of(n, u"session"))
                    .arg(percentText(m.now), percentText(m.weekAgo));
    return m;
}

QList<QPointF> WeeklyStyleTrendModel::line(const QList<double>& values, double w, double h)
{
    QList<QPointF> points;
    const double step = stepOf(values.size(), w);
    // The y axis points down, so the value is taken from the height: 0.75 in a height of 40 lands
    // at y 10.
    for (qsizetype i = 0; i < values.size(); ++i)
        points.append({step * static_cast<double>(i), h - h * values.at(i)});
    return points;
}

// With invert set a fall is the good direction: -14 to -16 reads "-2.0" in the accent colour. Only
// a negative number brings its own sign, so the plus is added by hand.
EvolutionDeltaCell EvolutionDeltaCell::make(const QString& label, double from, double to, bool invert)
{
    const double delta = to - from;
    const bool good = invert ? delta < 0 : delta > 0;
    return {label, delta >= 0 ? QString::asprintf("+%.1f", delta) : QString::asprintf("%.1f", delta),
            good ? ZODColor::accent() : ZODColor::destructive()};
}

// Extends the straight line between the first and last of the newest seven snapshots up to
// kTarget. A rise of 0.06 over 6 days is 0.01 a day, so a gap of 0.145 gives 14.5, rounded up to
// 15 days.
QString CreatorEvolutionModel::daysToTargetText(const QList<StyleMatchSnapshot>& snapshots, QDate today)
{
    if (snapshots.size() < 4)
        return u"\u2014"_s;
    const QList<StyleMatchSnapshot> window = snapshots.size() > 7 ? snapshots.mid(snapshots.size() - 7) : snapshots;
    const StyleMatchSnapshot& first = window.first();
    const StyleMatchSnapshot& last = window.last();
    const qint64 days = dateOf(first.dateISO8601, today).daysTo(dateOf(last.dateISO8601, today));
    // Snapshots of one day, or dates out of order, count as one day, so the rate never divides by
    // zero or flips its sign.
    const double divisor = static_cast<double>(std::max<qint64>(days, 1));
    // Tested before the rate, so a score at the target is reported even while it is falling.
    if (last.matchScore >= kTarget)
        return u"Target reached!"_s;
    const double rate = (last.matchScore - first.matchScore) / divisor;
    if (rate > 0.001) {
        const double d = std::ceil((kTarget - last.matchScore) / rate);
        // The bound comes before the cast, because converting a double outside the 64-bit range is
        // undefined.
        if (!std::isfinite(d) || d > 1e9)
            return u"Keep editing"_s;
        const qint64 whole = static_cast<qint64>(d);
        return CountText::of(whole, u"day");
    }
    return u"Keep editing"_s;
}

std::optional<CreatorEvolutionModel> CreatorEvolutionModel::of(const QList<StyleMatchSnapshot>& snapshots, QDate today)
{
    if (snapshots.size() < 2)
        return std::nullopt;
    CreatorEvolutionModel m;
    for (const StyleMatchSnapshot& s : snapshots)
        m.scores.append(s.matchScore);
    const qsizetype n = m.scores.size();
    m.current = m.scores.last();
    m.prev7 = n >= 7 ? m.scores.at(n - 7) : m.scores.first();
    trend(m.current - m.prev7, m.arrow, m.color);
    m.headline = u"%1 %2 match"_s.arg(m.arrow, percentText(m.current));
    m.daysToTarget = daysToTargetText(snapshots, today);
    // The cells span the whole history, first snapshot to last, unlike the headline's shorter
    // comparison. Loudness is the inverted one.
    m.cells = {
        EvolutionDeltaCell::make(u"CPM"_s, snapshots.first().cutsPerMin, snapshots.last().cutsPerMin, false),
        EvolutionDeltaCell::make(u"Loudness"_s, snapshots.first().loudnessDB, snapshots.last().loudnessDB, true),
    };
    m.footer = CountText::of(n, u"session") + QStringLiteral(" logged");
    return m;
}

QList<QPointF> CreatorEvolutionModel::line(const QList<double>& values, double w, double h)
{
    QList<QPointF> points;
    const double step = stepOf(values.size(), w);
    // Spacing matches the weekly line; only the height differs, as levelY() places the value.
    for (qsizetype i = 0; i < values.size(); ++i)
        points.append({step * static_cast<double>(i), levelY(values.at(i), h)});
    return points;
}

} // namespace oryn
