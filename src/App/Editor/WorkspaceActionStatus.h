#pragma once

#include "Core/Models/Workspace/WorkspaceActionTone.h"

#include <QString>
#include <QUuid>

namespace oryn {

/// One message of the editor's status banner. Every message gets a fresh id, so
/// showing the same text twice makes two different statuses.
struct WorkspaceActionStatus {
    QUuid id = QUuid::createUuid();
    QString message;
    WorkspaceActionTone tone = WorkspaceActionTone::info;

    bool operator==(const WorkspaceActionStatus&) const = default;

    /// Whether a message of this tone clears itself after kAutoDismissMs.
    static bool dismissesItself(WorkspaceActionTone tone)
    {
        return tone == WorkspaceActionTone::success || tone == WorkspaceActionTone::blocked;
    }
    /// Whether the user can close a message of this tone.
    static bool isDismissible(WorkspaceActionTone tone) { return tone != WorkspaceActionTone::running; }
    static constexpr qint64 kAutoDismissMs = 3000;
};

} // namespace oryn
