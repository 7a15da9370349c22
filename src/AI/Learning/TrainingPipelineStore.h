#pragma once

#include "AI/Learning/TrainingJob.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class UserDefaults;
template <class T>
class PersistedList;

/// The training jobs, newest first, at most kMaxJobs, kept under
/// "oryn.training.jobs.v1" as one compact JSON array. A job that does not read is
/// logged and kept as stored. Main thread only; every change emits changed().
class TrainingPipelineStore : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kMaxJobs = 100;

    explicit TrainingPipelineStore(UserDefaults& defaults, std::function<QDateTime()> now = {},
                                   QObject* parent = nullptr);
    ~TrainingPipelineStore() override;

    static TrainingPipelineStore& shared();

    const QList<TrainingJob>& jobs() const;
    /// Puts the job first and drops the oldest past kMaxJobs.
    void add(const TrainingJob& job);
    void updateStatus(const TrainingJobStatusUpdate& update);
    /// Cancels a pending or running job.
    void cancel(const QString& jobID);
    std::optional<TrainingJob> job(const QString& jobID) const;
    bool usesApproval(const QString& approvalRecordID) const;

    QDateTime now() const { return m_now(); }

Q_SIGNALS:
    void changed();

private:
    std::function<QDateTime()> m_now;
    std::unique_ptr<PersistedList<TrainingJob>> m_list;
};

} // namespace oryn
