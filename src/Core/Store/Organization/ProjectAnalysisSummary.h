#pragma once

#include "Core/Learning/LearningThresholds.h"
#include "Core/Models/AI/PerceptionGraph.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace oryn {

class EditorStore;

/// The rules of the project analysis panel, apart from its widgets: the overall
/// score, the checklist and its fix commands, the suggested fixes, the style
/// alignment against the learning threshold override, and the shot, subject and
/// scene lists. Pure functions of the perception graph.
namespace ProjectAnalysisSummary {

/// One export readiness row: it passes or offers "Fix →" with its command.
struct AnalysisChecklistRow {
    QString label;
    bool passes = false;
    QString command;
};

/// One suggested fix button.
struct AnalysisFixSuggestion {
    QString label;
    QString icon;
    QString command;
};

/// How far the scores sit from the style's targets (0 to 1 each, overall their mean).
struct AnalysisStyleAlignment {
    double pacing = 0.5;
    double audio = 0.5;
    double colour = 0.5;
    double overall = 0.5;
};

/// How a shot block is drawn, by its tags: "hard_cut" before "dark" before "bright".
enum class ShotTone { hardCut, dark, bright, plain };

/// The mean of the four quality scores.
double overall(const PerceptionQualitySummary& q);
/// Pacing, Audio, Color, Framing with their scores and symbols, in tile order.
QList<std::pair<QString, std::pair<double, QString>>> tiles(const PerceptionQualitySummary& q);
QList<AnalysisChecklistRow> checklist(const PerceptionQualitySummary& q);
/// Whether the suggested fixes show: any of the four scores below 0.5.
bool showsFixes(const PerceptionQualitySummary& q);
/// One fix per score below 0.5 (pacing, audio, colour, framing).
QList<AnalysisFixSuggestion> fixes(const PerceptionQualitySummary& q);
/// Without thresholds every measure is 0.5.
AnalysisStyleAlignment alignment(const PerceptionQualitySummary& q, const std::optional<LearningThresholds>& target);

ShotTone shotTone(const PerceptionShot& shot);
/// The frames the strip spans: the last shot's end, at least 1.
qint64 stripLength(const QList<PerceptionShot>& shots);
bool isCurrentShot(const PerceptionShot& shot, qint64 currentFrame);
/// Each distinct label with its count, in ascending label order.
QList<std::pair<QString, qsizetype>> subjectGroups(const QList<PerceptionSubject>& subjects);
/// "m:ss" of `frame` at `frameRate` (truncated to whole frames per second, at
/// least 1; 30 without a timeline).
QString frameLabel(qint64 frame, std::optional<double> frameRate);

/// Starts the store's project analysis of the current timeline with the project's
/// media and the store's transcript words (so transcript features keep them);
/// false, and nothing happens, without a current timeline or project.
bool analyzeProject(EditorStore& store);

/// The scene rows the list shows: the first six.
constexpr qsizetype kListedScenes = 6;

} // namespace ProjectAnalysisSummary

} // namespace oryn
