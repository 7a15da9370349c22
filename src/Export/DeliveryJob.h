#pragma once

#include "Export/DeliveryJobStatus.h"
#include "Export/DeliveryPreset.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace oryn {

/// One delivery of the delivery queue: a render queue export in one of the
/// delivery presets, as the panel shows it.
struct DeliveryJob {
    QString id;
    QString name;
    DeliveryPreset preset = DeliveryPreset::youtube1080;
    DeliveryJobStatus status = DeliveryJobStatus::queued;
    double progress = 0;
    std::optional<QDateTime> startTime;
    std::optional<QDateTime> endTime;
    /// The file the delivery writes.
    QString outputPath;
    /// The programme's length in seconds.
    qint64 estimatedSeconds = 0;
    /// The finished file's size, measured, in megabytes (0 until it exists).
    qint64 fileSizeMB = 0;
    QString errorMessage;

    bool operator==(const DeliveryJob&) const = default;
};

} // namespace oryn
