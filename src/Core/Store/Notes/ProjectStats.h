#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// Figures of the open project, computed from it (never sample values).
struct ProjectStats {
    /// The current timeline's stored length in seconds (0 at a rate of 0).
    double totalDurationSeconds = 0;
    /// The same length in frames, which the duration chip reads as the toolbar does.
    qint64 totalDurationFrames = 0;
    /// Storyline and connected clips of the current timeline, gaps included.
    qint64 clipCount = 0;
    /// The audio lanes the timeline shows: distinct lanes below the storyline that hold clips.
    qint64 audioTrackCount = 0;
    /// The project's media files on disk, in decimal gigabytes; absent until measured.
    std::optional<double> diskUsageGB;
    /// Rendered share from 0 to 1, and the segments still to render; absent
    /// while nothing tracks rendered segments.
    std::optional<double> renderProgress;
    std::optional<qint64> unrenderedSegments;
    double frameRate = 0;
    /// "<width>×<height>", or empty when the project has no frame size.
    QString resolution;

    bool operator==(const ProjectStats&) const = default;
};

} // namespace oryn
