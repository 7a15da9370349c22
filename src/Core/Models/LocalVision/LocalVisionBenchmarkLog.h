#pragma once

#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

namespace oryn {

/// One pipeline run with teacher outputs, measured against the human's timeline.
struct LocalVisionBenchmarkRecord {
    QString recordedAtISO8601;
    double topKAgreement = 0;
    double inHouseEditDelta = 0;
    double teacherEditDelta = 0;
    bool inHouseBetterOrEqual = false;
    qint64 humanOutcomeCount = 0;
};

/// "vision_benchmark_log.json": the records, oldest first.
struct LocalVisionBenchmarkLog {
    QString schemaVersion = QStringLiteral("vision-benchmark-v1");
    QList<LocalVisionBenchmarkRecord> records;
};

/// The takeover gate's verdict.
struct LocalVisionTakeoverStatus {
    bool shouldTakeOver = false;
    QString reason;
    qint64 qualifiedSessions = 0;
    qint64 consecutivePassCount = 0;
};

/// A summary of the log on disk with the gate's verdict on it.
struct LocalVisionBenchmarkSummary {
    qint64 sampleCount = 0;
    double topKAverage = 0;
    double inHouseMedianEditDelta = 0;
    double teacherMedianEditDelta = 0;
    LocalVisionTakeoverStatus latestTakeoverStatus;
};

Json toJson(const LocalVisionBenchmarkRecord& value);
JsonStatus fromJson(const Json& j, LocalVisionBenchmarkRecord& out);
Json toJson(const LocalVisionBenchmarkLog& value);
JsonStatus fromJson(const Json& j, LocalVisionBenchmarkLog& out);
Json toJson(const LocalVisionTakeoverStatus& value);
JsonStatus fromJson(const Json& j, LocalVisionTakeoverStatus& out);

} // namespace oryn
