#include "AI/Controls/ThresholdDriftRow.h"
#include "AI/Controls/StyleMatchTrend.h"

#include "AI/Controls/TimelineMeasures.h"
#include "Core/Learning/LearningThresholds.h"
#include "Core/Learning/StyleMatchSnapshot.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"

#include <algorithm>
#include <cmath>

namespace oryn {

using namespace Qt::StringLiterals;

ThresholdDriftRow ThresholdDriftRow::make(const QString& label, double base, double current, const QString& unit)
{
    ThresholdDriftRow row;
    const double delta = current - base;
    row.label = label;
    row.changed = std::fabs(delta) > 0.05;
    row.baseText = QString::asprintf("%.1f", base) + unit;
    row.currentText = QString::asprintf("%.1f", current) + unit;
    row.symbol = delta > 0.5 ? u"arrow.up.right"_s : delta < -0.5 ? u"arrow.down.right"_s : u"minus"_s;
    row.symbolColor = row.changed ? ZODColor::aiPurple() : ZODColor::borderSubtle();
    if (row.changed) {
        row.deltaText = QString::asprintf("%+.2f", delta);
        row.deltaColor = delta > 0 ? ZODColor::accent() : ZODColor::aiPurple();
    }
    return row;
}

QList<ThresholdDriftRow> ThresholdDriftRow::rows(const LearningThresholds& module, const LearningThresholds& override)
{
    return {
        make(u"Pacing"_s, module.cutsPerMinute, override.cutsPerMinute, u"cpm"_s),
        make(u"Loudness"_s, module.loudnessTargetDB, override.loudnessTargetDB, u"dB"_s),
        make(u"Silence"_s, module.silenceDBThreshold, override.silenceDBThreshold, u"dB"_s),
        make(u"B-Roll"_s, module.brollCoverageRatio * 100, override.brollCoverageRatio * 100, u"%"_s),
        make(u"Warmth"_s, module.colorWarmthBias, override.colorWarmthBias, QString()),
    };
}

std::optional<StyleMatchTrend> StyleMatchTrend::of(const QList<StyleMatchSnapshot>& snapshots)
{
    if (snapshots.size() < 2)
        return std::nullopt;
    const double last = snapshots.last().matchScore;
    const double delta = last - snapshots.at(snapshots.size() - 2).matchScore;
    StyleMatchTrend t;
    if (delta > 0.02)
        t.symbol = u"arrow.up.right.circle.fill"_s, t.color = ZODColor::accent(), t.verdict = u"Improving match"_s;
    else if (delta < -0.02)
        t.symbol = u"arrow.down.right.circle.fill"_s, t.color = ZODColor::destructive(),
        t.verdict = u"Diverging from target"_s;
    else
        t.symbol = u"minus.circle.fill"_s, t.color = ZODColor::textDisabled(), t.verdict = u"Stable"_s;
    t.lastPercent = percentText(last);
    t.sessions = CountText::of(snapshots.size(), u"session");
    return t;
}

QList<QPointF> StyleMatchTrend::sparkline(const QList<StyleMatchSnapshot>& snapshots, double w, double h)
{
    QList<QPointF> points;
    const qsizetype n = snapshots.size();
    if (n < 2)
        return points;
    for (qsizetype i = 0; i < n; ++i) {
        const double s = snapshots.at(i).matchScore;
        const double limited = std::isnan(s) ? 0.0 : std::clamp(s, 0.0, 1.0);
        points.append({w * static_cast<double>(i) / static_cast<double>(n - 1), h * (1 - limited)});
    }
    return points;
}

} // namespace oryn
