#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QFuture>
#include <QList>

#include <optional>

namespace oryn {

class IntentRunner;
struct AIEditIntent;
struct AIEditOperation;
struct Effect;
struct TranscriptWord;

/// Applying a reviewed AI draft as one undo step: each operation the agent has an
/// intent for runs through the agent, strictly one after another; markers and
/// effect records are added directly; cuts, trims, moves and export checks are
/// passed over. Everything happens inside one store transaction, so the draft is
/// one step named `stepName`, and the first operation that fails rolls back all
/// the draft did (the agent undoes its own part, the transaction the rest).
struct AIDraftApply {
    struct Report {
        qsizetype applied = 0;
        qsizetype skipped = 0; ///< kinds not carried out, or nothing to run on
        qsizetype failed = 0;
        /// The operation that failed and what the agent said; empty when none did.
        QString failedName;
        QString failedMessage;
        /// Effects put on their clips that no picture node or sound treatment plays
        /// yet: kept, but not counted as applied.
        qsizetype recorded = 0;
        bool operator==(const Report&) const = default;
    };

    /// The intent for one operation; none for a kind the agent has no intent for
    /// (trim, blade, move, effect, marker, export check). Captions take the
    /// perception graph's transcript words.
    static std::optional<AIEditIntent> intentFor(const AIEditOperation& operation,
                                                 const QList<TranscriptWord>& transcriptWords);

    /// Runs the operations in order, each waiting for the one before; then "AI
    /// draft: N applied, S skipped." (`success`), or, when one failed, "AI draft not
    /// applied: <name> failed — <message>" (`warning`) with the timeline as it was.
    /// The future finishes with the counts once the last operation has finished.
    static QFuture<Report> applyPendingDraft(const PanelApplyContext& context, const QList<AIEditOperation>& operations,
                                             IntentRunner& runner,
                                             const QString& stepName = QStringLiteral("Apply AI Draft"));

    /// The marker an in-house colour match leaves on each of its target clips.
    static Effect colorMatchTarget(const QString& sourceClipID);
};

} // namespace oryn
