#pragma once

#include "AI/Learning/TrainingConfig.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QMap>

#include <optional>

namespace oryn {

enum class TrainingJobStatus { pending, running, completed, failed, cancelled };

template <>
struct EnumTraits<TrainingJobStatus> {
    static constexpr std::array<EnumCase<TrainingJobStatus>, 5> cases{{
        {TrainingJobStatus::pending, "pending"},
        {TrainingJobStatus::running, "running"},
        {TrainingJobStatus::completed, "completed"},
        {TrainingJobStatus::failed, "failed"},
        {TrainingJobStatus::cancelled, "cancelled"},
    }};
};

/// One submitted training job; a ledger entry, trained by whoever reports on it.
struct TrainingJob {
    QString id;
    TrainingConfig config;
    QString submittedAt;
    std::optional<QString> startedAt;
    std::optional<QString> completedAt;
    TrainingJobStatus status = TrainingJobStatus::pending;
    std::optional<QString> cloudJobID;
    QMap<QString, double> evalMetrics;
    /// The approval the job was submitted under; an approval makes one job.
    std::optional<QString> approvalRecordID;
    std::optional<QString> outputModelVersionID;
    bool rawFootageIncluded = false;

    bool operator==(const TrainingJob&) const = default;

    static constexpr auto fields()
    {
        using R = TrainingJob;
        return std::tuple{field("id", &R::id),
                          field("config", &R::config),
                          field("submittedAt", &R::submittedAt),
                          field("startedAt", &R::startedAt),
                          field("completedAt", &R::completedAt),
                          field("status", &R::status),
                          field("cloudJobID", &R::cloudJobID),
                          field("evalMetrics", &R::evalMetrics),
                          field("approvalRecordID", &R::approvalRecordID),
                          field("outputModelVersionID", &R::outputModelVersionID),
                          field("rawFootageIncluded", &R::rawFootageIncluded)};
    }
};

Json toJson(const TrainingJob& job);
JsonStatus fromJson(const Json& j, TrainingJob& out);

/// One progress report on a job.
struct TrainingJobStatusUpdate {
    QString jobID;
    TrainingJobStatus status = TrainingJobStatus::pending;
    QMap<QString, double> evalMetrics;
    std::optional<QString> outputModelVersionID;
};

/// What a submission needs before it is requested.
struct TrainingReadiness {
    bool datasetReady = false;
    bool minEntriesMet = false;
    bool noRawFootage = true;
    bool operator==(const TrainingReadiness&) const = default;
};

} // namespace oryn
