#pragma once

#include <QString>
#include <QStringList>

namespace oryn {

/// What one production stage did: the line shown as its result, the number of
/// changes it made to the timeline and its warnings.
struct StageRunResult {
    QString summary;
    int changesApplied = 0;
    QStringList warnings;

    bool operator==(const StageRunResult&) const = default;
};

} // namespace oryn
