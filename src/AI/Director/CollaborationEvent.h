/*
 * Defines what a shared director session can log and the shape of one log record. Each enumerator
 * is tied to its display text through EnumTraits, and a record is a plain value that carries its
 * own copy of who acted, so it can be kept in several lists at once.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

namespace oryn {

enum class CollaborationEventType {
    joined,
    left,
    claimedStage,
    releasedStage,
    completedStage,
    approved,
    rejected,
    commented,
    conflictRaised,
    conflictResolved,
    overrideUsed
};

template <>
struct EnumTraits<CollaborationEventType> {
    using E = CollaborationEventType;
    // The size is written out, so a new enumerator needs its own row and a larger count here.
    static constexpr std::array<EnumCase<E>, 11> cases{{
        {E::joined, "Joined"},
        {E::left, "Left"},
        {E::claimedStage, "Claimed Stage"},
        {E::releasedStage, "Released Stage"},
        {E::completedStage, "Completed Stage"},
        {E::approved, "Approved"},
        {E::rejected, "Rejected"},
        {E::commented, "Commented"},
        {E::conflictRaised, "Conflict Raised"},
        {E::conflictResolved, "Conflict Resolved"},
        {E::overrideUsed, "Override Used"},
    }};
};

/// One entry of a directed session's log.
struct CollaborationEvent {
    QString id;
    QDateTime timestamp;
    QString collaboratorID;
    // The name at the time of the event; renaming the participant later does not alter it.
    QString collaboratorName;
    CollaborationEventType eventType = CollaborationEventType::joined;
    /// None for a join.
    std::optional<QString> stageID;
    QString description;
    bool operator==(const CollaborationEvent&) const = default;
};

} // namespace oryn
