#pragma once

#include <QString>

namespace oryn {

/// One accepted generation job as the media-generation panel lists it: the texts
/// and the mark or bar at its end, derived from the job the client holds.
struct MediaJobRow {
    enum class Phase { running, finished, failed };

    QString id;
    /// The job's kind, or "Job" when it has none.
    QString title;
    /// The job's status message, or its status; "Timed out" once the panel gave up
    /// following it.
    QString subtitle;
    Phase phase = Phase::running;
    /// 0-100, for the bar of a running job.
    int progressPercent = 0;

    bool operator==(const MediaJobRow&) const = default;
};

} // namespace oryn
