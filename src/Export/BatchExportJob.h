#pragma once

#include "Export/BatchJobStatus.h"
#include "Export/ExportPreset.h"

#include <QString>

#include <optional>

namespace oryn {

/// One job of the batch export: a render queue export that waits, held, until
/// the user exports the batch.
struct BatchExportJob {
    QString id;
    QString name;
    std::optional<QString> timelineID;
    std::optional<qint64> rangeIn;
    std::optional<qint64> rangeOut;
    ExportPreset preset = ExportPreset::youtube16x9;
    /// The folder the file goes to, "~" expanded.
    QString destinationPath;
    QString filenamingTemplate;
    /// The file the job writes (the template expanded, made unique).
    QString outputPath;
    BatchJobStatus status = BatchJobStatus::pending;
    double progress = 0;
    QString error;

    bool operator==(const BatchExportJob&) const = default;
};

} // namespace oryn
