#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QSet>
#include <QString>

#include <functional>

namespace oryn {

class EditorStore;

/// The AI draft review panel's two buttons: each hands the pending draft to the
/// assistant's own step (applying or rejecting it, with its undo step and message)
/// and then closes the panel, whatever that step did. Without a step bound the
/// button only closes the panel.
struct DraftReviewCallbacks {
    static constexpr const char* flag = "showAIDraftReviewPanel";

    static void applyAll(const PanelApplyContext& context, const std::function<void()>& applyPendingDraft);
    static void rejectAll(const PanelApplyContext& context, const std::function<void()>& rejectPendingDraft);

    /// Applies the pending draft, only the operations with these ids (all when empty).
    using ApplyAccepted = std::function<void(const QSet<QString>& acceptedIDs)>;
    /// Where the review of `store`'s pending draft hands its decisions: the window
    /// that owns the store binds its own steps here; the binding goes with the store.
    static void bind(EditorStore& store, ApplyAccepted apply, std::function<void()> reject);
    /// The steps bound for `store`; empty functions when none are.
    static ApplyAccepted boundApply(const EditorStore& store);
    static std::function<void()> boundReject(const EditorStore& store);
};

} // namespace oryn
