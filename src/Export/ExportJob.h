#pragma once

#include "Export/ExportJobStatus.h"

#include <QString>

namespace oryn {

/// One row of the export queue: an export job of the render queue as the panel
/// shows it.
struct ExportJob {
    QString id;
    /// The output's file name.
    QString name;
    /// Codec and picture height ("H.264 1080p").
    QString preset;
    /// The programme's running time ("4:12").
    QString duration;
    /// The finished file's measured size, "—" until it exists.
    QString fileSize;
    ExportJobStatus status = ExportJobStatus::queued;
    /// Per cent, 0 to 100.
    double progress = 0;
    /// Why a failed job failed.
    QString error;

    bool operator==(const ExportJob&) const = default;
};

} // namespace oryn
