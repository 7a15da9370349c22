#pragma once

#include "Panels/PanelApplyContext.h"

#include <QFuture>
#include <QList>

#include <optional>

namespace oryn {

class IntentRunner;
struct AIEditIntent;
struct AIEditOperation;
struct Effect;
struct TranscriptWord;

/// Applying a reviewed AI draft: each operation the agent has an intent for runs
/// through the agent, strictly one after another; the others are passed over.
struct AIDraftApply {
    struct Report {
        qsizetype applied = 0;
        qsizetype skipped = 0; ///< kinds the agent has no intent for, or nothing to run on
        qsizetype failed = 0;
        bool operator==(const Report&) const = default;
    };

    /// The intent for one operation; none for a kind the agent has no intent for
    /// (trim, blade, move, effect, marker, export check). Captions take the
    /// perception graph's transcript words.
    static std::optional<AIEditIntent> intentFor(const AIEditOperation& operation,
                                                 const QList<TranscriptWord>& transcriptWords);

    /// Runs the operations in order, each waiting for the one before, counting
    /// only the runs that succeeded as applied; then "AI draft: N applied, S
    /// skipped, F failed." (`success`, or `warning` when one failed). The future
    /// finishes with the counts once the last operation has finished.
    static QFuture<Report> applyPendingDraft(const PanelApplyContext& context, const QList<AIEditOperation>& operations,
                                             IntentRunner& runner);

    /// The marker an in-house colour match leaves on each of its target clips.
    static Effect colorMatchTarget(const QString& sourceClipID);
};

} // namespace oryn
