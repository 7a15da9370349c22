#include "AI/Learning/TrainingPipeline.h"

#include "AI/Learning/DatasetStore.h"
#include "AI/Learning/ModelUpdateApprovals.h"
#include "AI/Learning/ModelVersionStore.h"
#include "AI/Learning/ModelVersioningSystem.h"
#include "AI/Learning/TrainingPipelineStore.h"
#include "Core/Store/Approvals/ApprovalCenter.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QUuid>

#include <algorithm>

namespace oryn {

TrainingPipeline::TrainingPipeline(TrainingPipelineStore& jobs, ApprovalCenter& approvals, ModelVersionStore& versions,
                                   const DatasetStore& dataset)
    : m_jobs(jobs)
    , m_approvals(approvals)
    , m_versions(versions)
    , m_dataset(dataset)
{
}

TrainingPipeline TrainingPipeline::shared()
{
    return TrainingPipeline(TrainingPipelineStore::shared(), ApprovalCenter::shared(), ModelVersionStore::shared(),
                            DatasetStore::shared());
}

std::optional<QString> TrainingPipeline::requestSubmit(const TrainingConfig& config, bool rawFootageIncluded)
{
    if (config.datasetExportID.isEmpty())
        return std::nullopt;
    Json payload = Json::object();
    payload["action"] = "trainSubmit";
    payload["modelKind"] = toJson(rawValue(config.baseModelKind));
    payload["datasetExportID"] = toJson(config.datasetExportID);
    payload["rawFootageIncluded"] = rawFootageIncluded;
    // The whole configuration, so that the job made later is the one approved.
    payload["configuration"] = toJson(config);
    const QString detail = QStringLiteral("Dataset: ") + config.datasetExportID + QStringLiteral(". Epochs: ")
        + QString::number(config.epochs) + QStringLiteral(". LR: ")
        + TrainingConfig::learningRateText(config.learningRate) + QStringLiteral(".");
    return ModelUpdateApprovals::request(m_approvals,
                                         QStringLiteral("Submit training job: ") + rawValue(config.baseModelKind),
                                         detail, payload, QString::fromLatin1(kFeatureKey), m_jobs.now());
}

std::optional<TrainingJob> TrainingPipeline::applySubmit(const TrainingConfig& config, const QString& approvalRecordID)
{
    const auto payload =
        ModelUpdateApprovals::approvedPayload(m_approvals, approvalRecordID, QString::fromLatin1(kFeatureKey));
    if (!payload || m_jobs.usesApproval(approvalRecordID))
        return std::nullopt;
    const auto approved = payload->find("configuration");
    TrainingConfig approvedConfig;
    if (approved == payload->end() || !fromJson(*approved, approvedConfig) || !(approvedConfig == config))
        return std::nullopt;
    const auto raw = payload->find("rawFootageIncluded");
    TrainingJob job;
    job.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    job.config = config;
    job.submittedAt = IsoDate::toString(m_jobs.now());
    job.status = TrainingJobStatus::pending;
    job.approvalRecordID = approvalRecordID;
    // Anything but an explicit false counts as raw footage.
    job.rawFootageIncluded = raw == payload->end() || !raw->is_boolean() || raw->get<bool>();
    m_jobs.add(job);
    return job;
}

void TrainingPipeline::updateStatus(const TrainingJobStatusUpdate& update)
{
    m_jobs.updateStatus(update);
}

void TrainingPipeline::cancelJob(const QString& jobID)
{
    m_jobs.cancel(jobID);
}

std::optional<QString> TrainingPipeline::requestGraduation(const QString& jobID, const QString& reason)
{
    const auto job = m_jobs.job(jobID);
    if (!job || job->status != TrainingJobStatus::completed || !job->outputModelVersionID)
        return std::nullopt;
    return ModelVersioningSystem(m_versions, m_approvals).requestActivation(*job->outputModelVersionID, reason);
}

TrainingReadiness TrainingPipeline::readinessCheck() const
{
    const qint64 ready = m_dataset.summary().readyForExport;
    TrainingReadiness readiness;
    readiness.datasetReady = ready > 0;
    readiness.minEntriesMet = ready >= kMinEntriesForTraining;
    readiness.noRawFootage =
        std::ranges::none_of(m_jobs.jobs(), [](const TrainingJob& j) { return j.rawFootageIncluded; });
    return readiness;
}

} // namespace oryn
