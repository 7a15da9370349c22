#pragma once

#include <QString>

namespace oryn {

/// Why an export failed.
struct TimelineExportError {
    enum class Kind { noVideoTrack, exportFailed, emptyTimeline, exportSessionUnavailable, cancelled };
    Kind kind = Kind::exportFailed;
    QString payload; ///< the file path for noVideoTrack, the message for exportFailed

    static TimelineExportError noVideoTrack(const QString& filePath) { return {Kind::noVideoTrack, filePath}; }
    static TimelineExportError exportFailed(const QString& message) { return {Kind::exportFailed, message}; }
    static TimelineExportError emptyTimeline() { return {Kind::emptyTimeline, {}}; }
    static TimelineExportError exportSessionUnavailable() { return {Kind::exportSessionUnavailable, {}}; }
    static TimelineExportError cancelled() { return {Kind::cancelled, {}}; }

    /// The text shown to the user.
    QString description() const;
    bool operator==(const TimelineExportError&) const = default;
};

} // namespace oryn
