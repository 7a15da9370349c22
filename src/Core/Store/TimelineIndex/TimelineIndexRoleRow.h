#pragma once

#include <QColor>
#include <QString>

namespace oryn {

/// One row of the index's Roles tab.
struct TimelineIndexRoleRow {
    /// What hiddenRoles and the level handler are told ("dialogue" … "unassigned").
    QString key;
    /// The key capitalised, or "Unassigned".
    QString displayName;
    QColor color;
    qint64 count = 0;
    /// The clips' summed length as minutes and seconds ("125:03").
    QString duration;
    bool hidden = false;
    /// 0 … 1 as the role's level shows it.
    double volume = 1.0;

    bool operator==(const TimelineIndexRoleRow&) const = default;
};

} // namespace oryn
