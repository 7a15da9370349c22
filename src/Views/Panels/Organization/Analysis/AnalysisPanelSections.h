#pragma once

#include "Core/Learning/LearningThresholds.h"
#include "Core/Models/AI/PerceptionGraph.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace oryn {

/// The result sections of the project analysis panel, each built once from the
/// graph: the overall ring, the score tiles, the style alignment card, the export
/// checklist, the suggested fixes, the shot strip and the subject and scene lists.
/// Controls that send commands go through `hook` (disabled without one).
namespace AnalysisPanelSections {

using CommandHook = std::function<void(const QString& command)>;

/// A section's title: upper case, small, semibold, in the disabled text colour.
QWidget* sectionHeader(const QString& title, QWidget* parent);
QWidget* overallQualityRing(const PerceptionQualitySummary& q, QWidget* parent);
QWidget* qualityScores(const PerceptionQualitySummary& q, QWidget* parent);
QWidget* styleAlignmentSection(const PerceptionQualitySummary& q, const QString& label,
                               const std::optional<LearningThresholds>& target, const CommandHook& hook,
                               QWidget* parent);
QWidget* exportChecklist(const PerceptionQualitySummary& q, const CommandHook& hook, QWidget* parent);
QWidget* fixSuggestionsRow(const PerceptionQualitySummary& q, const CommandHook& hook, QWidget* parent);
/// The strip reads the playhead through `currentFrame` each time it paints.
QWidget* shotTimeline(const QList<PerceptionShot>& shots, std::function<qint64()> currentFrame, QWidget* parent);
QWidget* subjectList(const QList<PerceptionSubject>& subjects, QWidget* parent);
/// `onToggle` gets a row's scene id when it is pressed.
QWidget* sceneList(const QList<PerceptionScene>& scenes, const std::optional<QString>& expandedSceneID,
                   std::optional<double> frameRate, std::function<void(const QString&)> onToggle, QWidget* parent);

} // namespace AnalysisPanelSections

} // namespace oryn
