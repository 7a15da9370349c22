#pragma once

#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/History/BackupProject.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

/// One backup to make: the project, its current timeline and what started it.
struct BackupRequest {
    BackupProject project;
    std::optional<Timeline> timeline;
    /// "Manual", or the trigger's text.
    QString trigger = QStringLiteral("Manual");
    /// The media files the timeline uses, copied beside the backup when the
    /// configuration includes media.
    QStringList mediaPaths;
    /// Why the window that asks writes nothing for its project (it is open
    /// read-only); none when it writes. Another window of this process may be the
    /// project's writer, so the package alone does not tell.
    std::optional<QString> readOnly;
};

} // namespace oryn
