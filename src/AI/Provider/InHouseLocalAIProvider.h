#pragma once

#include "AI/Provider/AIDraftVersion.h"
#include "AI/Provider/AIModelRegistry.h"

#include "Platform/Foundation/Job.h"

#include <QDateTime>

namespace oryn {

class JobRegistry;
struct AIFullStudioDraftRequest;

/// The in-house draft provider: wraps a local plan into a proposed, unevaluated
/// draft. `kind` is recorded in the drafts it makes; `registry` travels with the
/// provider and is not consulted when a draft is made.
struct InHouseLocalAIProvider {
    ORYNAIProviderKind kind = ORYNAIProviderKind::inHouseLocal;
    AIModelRegistry registry = AIModelRegistry::initialInHouse();

    /// Plans as a job of `jobs` and finishes with the draft; never fails. A store
    /// that asks for drafts starts `makeDraft` through its own `JobSlot` instead.
    Job<AIDraftVersion> generateDraft(const AIFullStudioDraftRequest& request, JobRegistry& jobs) const;

    /// The same draft, made at once and stamped with `now`.
    AIDraftVersion makeDraft(const AIFullStudioDraftRequest& request, const QDateTime& now) const;

    bool operator==(const InHouseLocalAIProvider&) const = default;
};

} // namespace oryn
