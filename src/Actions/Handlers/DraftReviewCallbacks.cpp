#include "Actions/Handlers/DraftReviewCallbacks.h"

#include "Actions/Apply/PanelApply.h"
#include "Core/Store/EditorStore.h"

#include <QHash>

namespace oryn {

namespace {

struct Binding {
    DraftReviewCallbacks::ApplyAccepted apply;
    std::function<void()> reject;
};

// Main thread only, like the stores it is keyed by.
QHash<const EditorStore*, Binding>& bindings()
{
    static QHash<const EditorStore*, Binding> bound;
    return bound;
}

} // namespace

void DraftReviewCallbacks::bind(EditorStore& store, ApplyAccepted apply, std::function<void()> reject)
{
    const bool known = bindings().contains(&store);
    bindings().insert(&store, {std::move(apply), std::move(reject)});
    if (!known)
        QObject::connect(&store, &QObject::destroyed, [key = &store] { bindings().remove(key); });
}

DraftReviewCallbacks::ApplyAccepted DraftReviewCallbacks::boundApply(const EditorStore& store)
{
    return bindings().value(&store).apply;
}

std::function<void()> DraftReviewCallbacks::boundReject(const EditorStore& store)
{
    return bindings().value(&store).reject;
}

void DraftReviewCallbacks::applyAll(const PanelApplyContext& context, const std::function<void()>& applyPendingDraft)
{
    PanelApply::forwardThenClose(context, QLatin1String(flag), applyPendingDraft);
}

void DraftReviewCallbacks::rejectAll(const PanelApplyContext& context, const std::function<void()>& rejectPendingDraft)
{
    PanelApply::forwardThenClose(context, QLatin1String(flag), rejectPendingDraft);
}

} // namespace oryn
