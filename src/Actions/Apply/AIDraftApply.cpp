#include "Actions/Apply/AIDraftApply.h"

#include "Core/Engine/Assistive/InHousePlanEdits.h"
#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/AI/AIEditIntent.h"
#include "Core/Models/AI/AIEditOperation.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/IntentRunner.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/Uuid.h"

#include <QPointer>

#include <memory>

namespace oryn {
namespace {

AIEditIntent intent(const QString& name, AIEditType::Payload payload)
{
    return AIEditIntent::named(name, std::move(payload));
}

/// What one draft run shares between its steps: the operations, the runner, the
/// banner and the counts so far.
struct DraftRun {
    QPointer<EditorStore> store;
    IntentRunner* runner = nullptr;
    QList<AIEditOperation> operations;
    QString stepName;
    std::function<void(const QString&, WorkspaceActionTone)> showStatus;
    AIDraftApply::Report report;
};

/// Markers and effect records need no agent: they go straight into the open transaction.
bool applyDirectly(EditorStore& store, const AIEditOperation& operation)
{
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return false;
    AIEditPlan single;
    single.title = operation.as<AddMarkerOperation>() ? QStringLiteral("Add Marker") : QStringLiteral("Add Effect");
    single.operations = {operation};
    const InHousePlanOutcome outcome = InHousePlanEdits::apply(single, *timeline);
    if (outcome.applied == 0)
        return false;
    store.execute(std::make_shared<TimelineSnapshotCommand>(single.title, *timeline, outcome.after, true));
    return true;
}

// Whether a picture node or a sound treatment plays an effect of this type: an
// effect that neither does is recorded on its clip, not applied to its picture.
bool drawnOrHeard(EffectType type)
{
    return EffectNodeRegistry::shared().find(type, EffectNode::Role::effect)
        || AudioEffectRegistry::shared().contains(type);
}

QFuture<AIDraftApply::Report> finish(const std::shared_ptr<DraftRun>& run)
{
    EditorStore* store = run->store;
    if (store) {
        if (run->report.failed > 0 || run->report.applied + run->report.recorded == 0)
            store->rollbackTransaction();
        else
            store->commitTransaction(run->stepName, true);
    }
    return QtFuture::makeReadyFuture(run->report);
}

QFuture<AIDraftApply::Report> runFrom(const std::shared_ptr<DraftRun>& run, qsizetype index)
{
    for (; index < run->operations.size(); ++index) {
        if (!run->store)
            return QtFuture::makeReadyFuture(run->report);
        EditorStore& store = *run->store;
        const AIEditOperation& operation = run->operations.at(index);
        const bool captions = operation.kind() == AIEditOperation::Kind::addCaption;
        if (captions && !store.currentTimeline()) {
            ++run->report.skipped;
            continue;
        }
        if (operation.as<AddMarkerOperation>() || operation.as<ApplyEffectOperation>()) {
            const ApplyEffectOperation* effect = operation.as<ApplyEffectOperation>();
            if (!applyDirectly(store, operation))
                ++run->report.skipped;
            else if (effect && !drawnOrHeard(effect->effectType))
                ++run->report.recorded;
            else
                ++run->report.applied;
            continue;
        }
        const auto& graph = store.analysis().perceptionGraph();
        const std::optional<AIEditIntent> asked =
            AIDraftApply::intentFor(operation, graph ? graph->transcriptWords : QList<TranscriptWord>{});
        if (!asked) {
            ++run->report.skipped;
            continue;
        }
        return FutureThen::flatten(FutureThen::onLater(run->runner->run(*asked), &store,
                                                       [run, index, name = asked->humanReadableName,
                                                        transition = operation.as<AddTransitionOperation>()
                                                            != nullptr](const AIEditResult& result) {
                                                           if (!result.success) {
                                                               ++run->report.failed;
                                                               run->report.failedName = name;
                                                               run->report.failedMessage = result.message;
                                                               return finish(run);
                                                           }
                                                           // A transition that changes no picture is not applied.
                                                           if (transition && result.affectedClipIDs.isEmpty())
                                                               ++run->report.skipped;
                                                           else
                                                               ++run->report.applied;
                                                           return runFrom(run, index + 1);
                                                       }),
                                   &store);
    }
    return finish(run);
}

} // namespace

std::optional<AIEditIntent> AIDraftApply::intentFor(const AIEditOperation& operation,
                                                    const QList<TranscriptWord>& transcriptWords)
{
    using namespace AIEditKinds;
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
    if (const auto* title = operation.as<AddTitleOperation>()) {
        const QMap<QString, QString> config{{QStringLiteral("text"), title->text},
                                            {QStringLiteral("style"), title->style},
                                            {QStringLiteral("durationFrames"), QString::number(title->durationFrames)}};
        return intent(QStringLiteral("Add Title"), AddTitleMotion{config, title->startFrame});
    }
    return std::nullopt;
}

QFuture<AIDraftApply::Report> AIDraftApply::applyPendingDraft(const PanelApplyContext& context,
                                                              const QList<AIEditOperation>& operations,
                                                              IntentRunner& runner, const QString& stepName)
{
    auto run = std::make_shared<DraftRun>();
    run->store = &context.store;
    run->runner = &runner;
    run->operations = operations;
    run->stepName = stepName;
    run->showStatus = context.showStatus;
    // One outer transaction: the agent's edits join it, a failure rolls it back whole.
    context.store.beginTransaction();
    return FutureThen::onLater(runFrom(run, 0), &context.store, [run](const Report& report) {
        if (!run->showStatus)
            return report;
        if (report.failed > 0)
            run->showStatus(
                QStringLiteral("AI draft not applied: ") + report.failedName + QStringLiteral(" failed")
                    + (report.failedMessage.isEmpty() ? QString() : QStringLiteral(" — ") + report.failedMessage),
                WorkspaceActionTone::warning);
        else
            run->showStatus(
                QStringLiteral("AI draft: ") + QString::number(report.applied) + QStringLiteral(" applied, ")
                    + (report.recorded > 0
                           ? QString::number(report.recorded) + QStringLiteral(" recorded without a picture yet, ")
                           : QString())
                    + QString::number(report.skipped) + QStringLiteral(" skipped."),
                WorkspaceActionTone::success);
        return report;
    });
}

Effect AIDraftApply::colorMatchTarget(const QString& sourceClipID)
{
    Effect effect;
    effect.id = newUuidString();
    effect.type = EffectTypeName::aiColorMatchTarget;
    effect.enabled = true;
    effect.parameters = {{QStringLiteral("source_clip_id"), CodableValue(sourceClipID)}};
    return effect;
}

} // namespace oryn
