#pragma once

#include <QList>
#include <QString>

namespace oryn {

/// The outcome of one AI edit, shown to the user.
struct AIEditResult {
    bool success = false;
    QString appliedCommandName;
    QList<QString> affectedClipIDs;
    QList<QString> skippedClipIDs;
    QString message;

    bool operator==(const AIEditResult&) const = default;
};

} // namespace oryn
