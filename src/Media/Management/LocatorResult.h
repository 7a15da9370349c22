#pragma once

#include "Media/Management/LocatorCandidate.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace oryn {

/// The candidates of each query key, best first, and how the walk went.
struct LocatorResult {
    QHash<QString, QList<LocatorCandidate>> candidates;
    qint64 entriesVisited = 0;
    /// The entry cap was reached before every folder was seen.
    bool truncated = false;
    bool cancelled = false;
    /// Roots that do not exist or cannot be listed.
    QStringList unreadableRoots;

    /// The best candidate of `key`, if any.
    const LocatorCandidate* best(const QString& key) const;
};

} // namespace oryn
