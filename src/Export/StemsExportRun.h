#pragma once

#include "Export/ORYNStemsExporter.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <functional>

class QObject;

namespace oryn {

class EditorStore;
class JobRegistry;

/// Where a stems export run reports and what it closes when it ends.
struct StemsExportReport {
    /// Lives as long as the requester; the report is dropped once it is gone.
    QObject* guard = nullptr;
    std::function<void(const QString& message)> reportDone; ///< every stem written
    std::function<void(const QString& message)> reportFailures; ///< some stems failed
    std::function<void()> closePanel;
};

/// Writes one file per given stem of the store's timeline into the folder, one after
/// another as a job, as the movie export hears the timeline (muted roles and lanes
/// silent, through the timeline's mixer), then reports on it ("Exported N stems to Folder." or, with
/// failures, "Exported N stems; M failed." as a warning) and closes the panel. Without
/// a timeline it does nothing and the panel stays open. Returns at once; the future
/// ends after the report.
namespace StemsExportRun {

QFuture<void> start(EditorStore& store, JobRegistry& jobs, const StemsExportReport& report,
                    const QList<AudioStem>& stems, StemFormat format, const QString& outputDir);

/// As start(), over the given timeline instead of the store's current one (the
/// store still gives the media).
QFuture<void> startWith(EditorStore& store, JobRegistry& jobs, const StemsExportReport& report,
                        const Timeline& timeline, const QList<AudioStem>& stems, StemFormat format,
                        const QString& outputDir);

} // namespace StemsExportRun

} // namespace oryn
