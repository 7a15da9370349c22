#pragma once

#include "Core/Models/Timeline.h"

#include <QDateTime>
#include <QString>

namespace oryn {

/// One crash-recovery copy of a timeline, as read back from its file.
struct RecoverySnapshot {
    /// Absolute path of the snapshot file it was read from.
    QString url;
    /// The file's modification time (not the number in its name).
    QDateTime savedAt;
    Timeline timeline;
};

} // namespace oryn
