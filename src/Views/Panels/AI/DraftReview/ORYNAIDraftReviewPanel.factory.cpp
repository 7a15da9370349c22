/*
 * Builds the review panel from the store's pending draft and connects its decisions to the store's
 * draft callbacks. The lambdas hold copies of the bound callbacks and of the close function, so
 * they do not refer back to the context passed to the factory.
 */
#include "Views/Panels/AI/DraftReview/ORYNAIDraftReviewPanel.h"
#include "AI/Provider/AILearningConsentState.h"
#include "Actions/Handlers/DraftReviewCallbacks.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Creator/UserStyleProfiler.h"

ORYN_PANEL_FACTORY(ORYNAIDraftReviewPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAIDraftReviewPanel"), [](const PanelContext& c) -> QWidget* {
        // Without a pending draft the panel opens on an empty plan.
        const AIEditPlan plan = c.store.analysis().pendingAIDraft().value_or(AIEditPlan{});
        AIDraftReviewActions actions;
        const auto close = c.close;
        // If nothing is bound, onApplyAll stays an empty function.
        if (const DraftReviewCallbacks::ApplyAccepted apply = DraftReviewCallbacks::boundApply(c.store))
            actions.onApplyAll = [apply, close](const QList<AIEditOperation>& accepted) {
                // The callback takes ids, so plan order and duplicates end here.
                QSet<QString> ids;
                for (const AIEditOperation& operation : accepted)
                    ids.insert(operation.id());
                // Nothing accepted is handled by the panel (its Apply is off then).
                apply(ids);
                if (close)
                    close();
            };
        if (const std::function<void()> reject = DraftReviewCallbacks::boundReject(c.store))
            actions.onRejectAll = [reject, close] {
                reject();
                if (close)
                    close();
            };
        actions.onClose = close;
        // Loaded on every call, so a consent change counts while the panel is open.
        actions.learningAllowed = [] { return AILearningConsentStore::load() == AILearningConsentState::agreed; };
        return new ORYNAIDraftReviewPanel(plan, actions, LearningModuleStore::shared(), UserStyleProfiler::shared());
    });
}
