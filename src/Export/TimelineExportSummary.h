#pragma once

#include <QStringList>

namespace oryn {

/// What a finished export wants the user to know besides "done".
struct TimelineExportSummary {
    /// Files that were missing or unreadable, in clip order; their segments were
    /// left out and the rest of the programme was exported.
    QStringList skippedFiles;

    bool operator==(const TimelineExportSummary&) const = default;
};

} // namespace oryn
