#pragma once

#include "AI/Provider/AIDraftVersion.h"
#include "AI/Provider/AIModelRegistry.h"

#include <QDateTime>
#include <QFuture>

class QThreadPool;

namespace oryn {

struct AIFullStudioDraftRequest;

/// The in-house draft provider: wraps a local plan into a proposed, unevaluated
/// draft. `kind` is recorded in the drafts it makes; `registry` travels with the
/// provider and is not consulted when a draft is made.
struct InHouseLocalAIProvider {
    ORYNAIProviderKind kind = ORYNAIProviderKind::inHouseLocal;
    AIModelRegistry registry = AIModelRegistry::initialInHouse();

    /// Plans on `pool` (owned by the caller, who waits for it at shutdown) and
    /// finishes with the draft; never fails.
    QFuture<AIDraftVersion> generateDraft(const AIFullStudioDraftRequest& request, QThreadPool& pool) const;

    /// The same draft, made at once and stamped with `now`.
    AIDraftVersion makeDraft(const AIFullStudioDraftRequest& request, const QDateTime& now) const;

    bool operator==(const InHouseLocalAIProvider&) const = default;
};

} // namespace oryn
