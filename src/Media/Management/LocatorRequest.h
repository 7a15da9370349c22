#pragma once

#include "Media/Management/LocatorQuery.h"

#include <QList>
#include <QStringList>

namespace oryn {

/// What one locator run searches for and how.
struct LocatorRequest {
    QList<LocatorQuery> queries;
    /// Folders walked for names; an absent or unreadable one is reported, not fatal.
    QStringList roots;
    /// Off: only the original paths are tested (nothing is walked).
    bool byName = true;
    /// Also the same stem ignoring case, punctuation and take numbers, or a stem
    /// within two edits.
    bool fuzzy = false;
    /// Probe the candidates' headers and keep only those whose fingerprint matches
    /// the query's; files of another name but the same fingerprint are found too.
    bool fingerprint = false;
    int maxDepth = 8;
    qint64 maxEntries = 200000;
    /// Files probed at most in one fingerprint run.
    int maxProbes = 2000;
};

} // namespace oryn
