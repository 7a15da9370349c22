/*
 * Sends both buttons through the same PanelApply::forwardThenClose call with the panel's flag, so
 * applying and rejecting differ only in the function handed on.
 */
#include "Panels/DraftReviewCallbacks.h"

#include "Panels/PanelApply.h"

namespace oryn {

void DraftReviewCallbacks::applyAll(const PanelApplyContext& context, const std::function<void()>& applyPendingDraft)
{
    PanelApply::forwardThenClose(context, QLatin1String(flag), applyPendingDraft);
}

void DraftReviewCallbacks::rejectAll(const PanelApplyContext& context, const std::function<void()>& rejectPendingDraft)
{
    PanelApply::forwardThenClose(context, QLatin1String(flag), rejectPendingDraft);
}

} // namespace oryn
