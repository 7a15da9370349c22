/*
 * Turns the operations of an AI draft into intents and runs them one at a time.
 * applyPendingDraft() puts the run's state in a shared DraftRun, and runFrom() walks the list,
 * asking intentFor() for each operation and chaining the next step onto the future of the current
 * one. Operations without an intent are counted and passed over, and a failed one does not stop
 * the rest. The counts end up in one status message and in the returned future.
 */
#include "Panels/AIDraftApply.h"

#include "Core/Models/AIEditIntent.h"
#include "Core/Models/AIEditOperation.h"
#include "Core/Models/Effect.h"
#include "Core/Models/PerceptionGraph.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/IntentRunner.h"
#include "Platform/Foundation/Uuid.h"

#include <memory>

namespace oryn {
namespace {

// The single place where intents are made, so each one is told to respect protected regions.
AIEditIntent intent(const QString& name, AIEditType::Payload payload)
{
    AIEditIntent made;
    made.humanReadableName = name;
    made.editType.payload = std::move(payload);
    made.respectProtectedRegions = true;
    return made;
}

/// What one draft run shares between its steps: the operations, the runner, the
/// banner and the counts so far.
struct DraftRun {
    // Neither the store nor the runner is owned here; the runner must stay alive until the last
    // operation has finished.
    EditorStore* store = nullptr;
    IntentRunner* runner = nullptr;
    QList<AIEditOperation> operations;
    std::function<void(const QString&, WorkspaceActionTone)> showStatus;
    AIDraftApply::Report report;
};

// Skips in a loop and returns at the first operation that can run; its continuation calls this
// function again with the next index. For trim, reframe, colour match: index 0 is skipped, index 1
// starts and returns, and index 2 starts once 1 has finished.
QFuture<AIDraftApply::Report> runFrom(const std::shared_ptr<DraftRun>& run, qsizetype index)
{
    for (; index < run->operations.size(); ++index) {
        const AIEditOperation& operation = run->operations.at(index);
        const bool captions = operation.kind() == AIEditOperation::Kind::addCaption;
        // Checked here because intentFor() does not see the timeline and would return a caption
        // intent regardless. It is tested at each step, not once up front.
        if (captions && !run->store->currentTimeline()) {
            ++run->report.skipped;
            continue;
        }
        // Without a perception graph the captions intent gets an empty word list; the other kinds
        // ignore the words.
        const auto& graph = run->store->analysis().perceptionGraph();
        const std::optional<AIEditIntent> asked =
            AIDraftApply::intentFor(operation, graph ? graph->transcriptWords : QList<TranscriptWord>{});
        if (!asked) {
            ++run->report.skipped;
            continue;
        }
        // With the store as context, the continuation runs in the store's thread and is dropped if
        // the store is destroyed first. Since the continuation itself returns a future, unwrap()
        // flattens the nested result.
        return run->runner->run(*asked)
            .then(run->store,
                  [run, index](const AIEditResult& result) {
                      ++(result.success ? run->report.applied : run->report.failed);
                      return runFrom(run, index + 1);
                  })
            .unwrap();
    }
    return QtFuture::makeReadyFuture(run->report);
}

} // namespace

std::optional<AIEditIntent> AIDraftApply::intentFor(const AIEditOperation& operation,
                                                    const QList<TranscriptWord>& transcriptWords)
{
    using namespace AIEditKinds;
    // Only the kind matters here: the words come from the transcript, not from the operation.
    if (operation.as<AddCaptionOperation>())
        return intent(QStringLiteral("Generate Captions"), GenerateCaptions{transcriptWords});
    if (const auto* reframe = operation.as<ReframeOperation>())
        return intent(QStringLiteral("Subject Reframe"),
                      SmartReframe{{reframe->clipID}, ReframeSubjectType::automatic});
    if (const auto* match = operation.as<ColorMatchOperation>())
        return intent(QStringLiteral("Color Match"), ColorMatch{match->sourceClipID, match->targetClipIDs});
    if (const auto* clean = operation.as<AudioCleanOperation>())
        return intent(QStringLiteral("Audio Clean"), DenoiseAudio{{clean->clipID}, clean->denoiseAmount});
    if (const auto* transition = operation.as<AddTransitionOperation>())
        return intent(QStringLiteral("Add Transition"),
                      SetTransition{transition->fromClipID, transition->transitionType, transition->durationFrames});
    // The config map holds strings, so the duration is written as text, 90 as "90", while the
    // start frame travels as a number beside it.
    if (const auto* title = operation.as<AddTitleOperation>()) {
        const QMap<QString, QString> config{{QStringLiteral("text"), title->text},
                                            {QStringLiteral("style"), title->style},
                                            {QStringLiteral("durationFrames"), QString::number(title->durationFrames)}};
        return intent(QStringLiteral("Add Title"), AddTitleMotion{config, title->startFrame});
    }
    // runFrom() counts this as skipped, not as failed.
    return std::nullopt;
}

QFuture<AIDraftApply::Report> AIDraftApply::applyPendingDraft(const PanelApplyContext& context,
                                                              const QList<AIEditOperation>& operations,
                                                              IntentRunner& runner)
{
    // The continuations share ownership of the run, so it lives as long as the chain. The
    // operations and the status callback are copied into it, which lets the caller's list change
    // or go away meanwhile.
    auto run = std::make_shared<DraftRun>();
    run->store = &context.store;
    run->runner = &runner;
    run->operations = operations;
    run->showStatus = context.showStatus;
    // Runs after the last operation and hands the counts on unchanged. One applied, one skipped
    // and one failed gives "AI draft: 1 applied, 1 skipped, 1 failed." as a warning; skips alone
    // still count as success, and so does an empty list.
    return runFrom(run, 0).then(&context.store, [run](const Report& report) {
        if (run->showStatus)
            run->showStatus(QStringLiteral("AI draft: ") + QString::number(report.applied)
                                + QStringLiteral(" applied, ") + QString::number(report.skipped)
                                + QStringLiteral(" skipped, ") + QString::number(report.failed)
                                + QStringLiteral(" failed."),
                            report.failed > 0 ? WorkspaceActionTone::warning : WorkspaceActionTone::success);
        return report;
    });
}

Effect AIDraftApply::colorMatchTarget(const QString& sourceClipID)
{
    Effect effect;
    // Each call makes a new id, so call it once per target clip. The effect is only built here;
    // attaching it is up to the caller.
    effect.id = newUuidString();
    effect.type = QStringLiteral("ai_color_match_target");
    effect.enabled = true;
    effect.parameters = {{QStringLiteral("source_clip_id"), CodableValue(sourceClipID)}};
    return effect;
}

} // namespace oryn
