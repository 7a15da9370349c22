#pragma once

#include "AI/Learning/TrainingJob.h"

#include <QString>

#include <optional>

namespace oryn {

class ApprovalCenter;
class DatasetStore;
class ModelVersionStore;
class TrainingPipelineStore;

/// Approval-gated submission of training jobs, their status reports, and the
/// request to activate a finished job's output version.
///
/// A submission's approval payload carries the whole configuration and whether the
/// data includes raw footage; `applySubmit` makes a job only with the configuration
/// that was approved, and only once per approval.
class TrainingPipeline {
public:
    static constexpr const char* kFeatureKey = "in-house-training-pipeline";
    static constexpr qint64 kMinEntriesForTraining = 1000;

    TrainingPipeline(TrainingPipelineStore& jobs, ApprovalCenter& approvals, ModelVersionStore& versions,
                     const DatasetStore& dataset);
    static TrainingPipeline shared();

    /// None when the configuration names no dataset export.
    std::optional<QString> requestSubmit(const TrainingConfig& config, bool rawFootageIncluded = false);
    std::optional<TrainingJob> applySubmit(const TrainingConfig& config, const QString& approvalRecordID);
    void updateStatus(const TrainingJobStatusUpdate& update);
    void cancelJob(const QString& jobID);
    /// The activation request of a completed job's registered output version.
    std::optional<QString> requestGraduation(const QString& jobID, const QString& reason);
    TrainingReadiness readinessCheck() const;

private:
    TrainingPipelineStore& m_jobs;
    ApprovalCenter& m_approvals;
    ModelVersionStore& m_versions;
    const DatasetStore& m_dataset;
};

} // namespace oryn
