#pragma once

#include "AI/Director/CollaborationEvent.h"
#include "AI/Director/StageOwnership.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace oryn {

/// An AI director session shared by several people: who takes part, who owns each
/// stage, and what happened.
struct AIDirectorSession {
    QString id;
    QString projectID;
    QString productionPlanID;
    QDateTime createdAt;
    /// The creator first.
    QList<Collaborator> collaborators;
    /// In the order the stages were given.
    QList<StageOwnership> stageOwnerships;
    QList<CollaborationEvent> events;
    bool isActive = false;
    bool operator==(const AIDirectorSession&) const = default;
};

} // namespace oryn
