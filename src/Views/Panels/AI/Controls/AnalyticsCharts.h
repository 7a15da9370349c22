#pragma once

#include <QList>
#include <QWidget>

#include <optional>

namespace oryn {

struct EngagementCurveModel;
struct NarrativeArcPhase;
struct RetentionZone;
struct StyleMatchSnapshot;

/// The learning analytics' charts, drawn with QPainter over the cards' models.
namespace AnalyticsCharts {

QWidget* sparkline(const QList<StyleMatchSnapshot>& snapshots, QWidget* parent);
QWidget* narrativeBars(const QList<NarrativeArcPhase>& phases, QWidget* parent);
QWidget* retentionStrip(const QList<RetentionZone>& zones, QWidget* parent);
QWidget* engagementCurve(const EngagementCurveModel& model, QWidget* parent);
/// The weekly trend's match line and dashed cut-rate line.
QWidget* weeklyTrend(const QList<double>& scores, const QList<double>& cutRates, QWidget* parent);
/// The creator evolution's score line against the target.
QWidget* evolution(const QList<double>& scores, QWidget* parent);
/// A horizontal bar `height` high filled to `fraction` of its width.
QWidget* bar(double fraction, const QColor& fill, int height, QWidget* parent, bool gradient = false);

} // namespace AnalyticsCharts

} // namespace oryn
