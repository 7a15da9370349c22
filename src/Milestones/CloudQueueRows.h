#pragma once

#include "Core/Store/CloudJob.h"

#include <QColor>
#include <QList>
#include <QString>

namespace oryn {

/// One row of the cloud queue panel, worked out from a job.
struct CloudQueueRow {
    QString id;
    QString icon;
    QString kindLabel;
    QString payloadHint;
    /// The status's raw value in upper case: "RUNNING".
    QString statusLabel;
    /// The kind icon's and the status label's colour.
    QColor statusColor;
    bool showsProgress = false;
    double progress = 0;
    bool offersCancel = false;
};

namespace CloudQueueRows {

CloudQueueRow row(const CloudJob& job);
QList<CloudQueueRow> rows(const QList<CloudJob>& jobs);
/// "3 jobs" ("1 job"): every status counts.
QString subtitle(qsizetype jobCount);
QString kindIcon(CloudJobKind kind);
QString kindLabel(CloudJobKind kind);

} // namespace CloudQueueRows

} // namespace oryn
