#pragma once

#include "AI/Director/ProductionStageRunner.h"
#include "Core/Models/AI/PerceptionGraph.h"

#include <QFuture>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace oryn {

class EditorStore;
struct Timeline;

/// The bodies of the eighteen production stages.
///
/// Every body reads the store's current timeline when it starts (never a value taken
/// at launch) and edits it only through the stage's agent. A stage of one intent fails
/// with the agent's message when the intent fails, so the runner's criticality
/// decides; a stage of several intents goes on past a failed one with a "degraded"
/// warning and counts only the changes that stayed applied (a failed intent undoes
/// itself alone). Counts are what the stage measurably changed: clips that moved or
/// changed range, markers added, clips the agent names.
namespace ProductionStageBodies {

/// Builds the perception graph of `timeline`, the store's current one, off the GUI
/// thread; `cancel` stops it early.
using GraphBuilder = std::function<QFuture<PerceptionGraph>(const Timeline& timeline, const EditorStore& store,
                                                            std::shared_ptr<std::atomic<bool>> cancel)>;

/// All eighteen bodies; the ingest stage builds its graph with `graphs` (the shared
/// agent's graph source when none) and publishes it in the store.
ProductionStageRunner::StageBodies all(GraphBuilder graphs = {});

/// The one transition type of a run: from the style DNA's intro style when the plan
/// has one, otherwise from the production style.
QString transitionType(const ProductionPlan& plan);
/// 0 frames for "cut", 6 for "flash", 15 for the others.
qint64 transitionFrames(const QString& type);
/// The loudness the audio mix aims at: the DNA's, kept within -70…0 LUFS, or -16.
double loudnessTarget(const ProductionPlan& plan);

StageBody transitionDesign();
StageBody colorGrade();
StageBody audioMix();
StageBody titleGraphics();

} // namespace ProductionStageBodies

} // namespace oryn
