#pragma once

#include "Panels/PanelApplyContext.h"

#include <functional>

namespace oryn {

/// The AI draft review panel's two buttons: each hands the pending draft to the
/// assistant's own step (applying or rejecting it, with its undo step and message)
/// and then closes the panel, whatever that step did. Without a step bound the
/// button only closes the panel.
struct DraftReviewCallbacks {
    static constexpr const char* flag = "showAIDraftReviewPanel";

    static void applyAll(const PanelApplyContext& context, const std::function<void()>& applyPendingDraft);
    static void rejectAll(const PanelApplyContext& context, const std::function<void()>& rejectPendingDraft);
};

} // namespace oryn
