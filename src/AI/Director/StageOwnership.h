/*
 * Defines the record of who owns a stage and how far its approval has come. Owner, status and
 * conflict are separate members that nothing here keeps in step, so code that changes one has to
 * update the others itself.
 */
#pragma once

#include "AI/Director/Collaborator.h"
#include "AI/Director/ConflictState.h"
#include "AI/Director/StageComment.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

enum class StageApprovalStatus { unclaimed, claimed, inProgress, pendingReview, approved, conflicted };

template <>
struct EnumTraits<StageApprovalStatus> {
    using S = StageApprovalStatus;
    static constexpr std::array<EnumCase<S>, 6> cases{{
        {S::unclaimed, "Unclaimed"},
        {S::claimed, "Claimed"},
        {S::inProgress, "In Progress"},
        {S::pendingReview, "Pending Review"},
        {S::approved, "Approved"},
        {S::conflicted, "Conflicted"},
    }};
};

/// Who owns one production stage of a session, and its approvals, comments and
/// conflict.
struct StageOwnership {
    QString id;
    QString stageID;
    QString stageName;
    std::optional<Collaborator> owner;
    /// Participant ids.
    QList<QString> approvedBy;
    // A new record starts unclaimed, which matches its empty owner, approvals and conflict.
    StageApprovalStatus status = StageApprovalStatus::unclaimed;
    QList<StageComment> comments;
    std::optional<ConflictState> conflictState;
    // List order counts: the same approvals in a different order make two records unequal.
    bool operator==(const StageOwnership&) const = default;
};

} // namespace oryn
