#pragma once

#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

namespace oryn {

/// Clips kept in sync with each other; only locked groups take effect. The ids
/// need not name clips of the timeline.
struct SyncGroup {
    QString id;
    QString name;
    QList<QString> clipIDs;
    bool locked = false;

    bool operator==(const SyncGroup&) const = default;
};

size_t qHash(const SyncGroup& group, size_t seed = 0);

Json toJson(const SyncGroup& group);
/// Every key is required.
JsonStatus fromJson(const Json& j, SyncGroup& out);

} // namespace oryn
