#pragma once

#include "Core/Models/Export/AuditIssue.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
struct MediaAsset;
struct PerceptionGraph;
struct Timeline;
template <class T>
class JobSlot;

/// The video audit panel's store: looks over a timeline's primary storyline for
/// problems that matter before delivery and keeps the findings of the last run.
///
/// A run takes a snapshot of the timeline, the assets, the rate and the perception
/// graph and runs the rule pass (whose file-existence tests may touch slow disks) on
/// a worker of the job registry; the findings are published on the GUI thread, where
/// the store lives. A newer run drops the findings of one still pending, and nothing
/// is published once the store is gone. The audit changes nothing in the project.
class VideoAuditStore : public QObject {
    Q_OBJECT
public:
    struct AuditSummary {
        int errors = 0;
        int warnings = 0;
        int info = 0;
        bool operator==(const AuditSummary&) const = default;
    };

    explicit VideoAuditStore(JobRegistry& jobs, QObject* parent = nullptr);
    ~VideoAuditStore() override;

    const QList<AuditIssue>& issues() const { return m_issues; }
    bool isRunning() const { return m_isRunning; }
    double auditProgress() const { return m_progress; }
    AuditCategory filterCategory() const { return m_filter; }
    void setFilterCategory(AuditCategory category);
    bool showResolved() const { return m_showResolved; }
    void setShowResolved(bool show);
    const QString& status() const { return m_status; }
    const std::optional<QDateTime>& lastRunDate() const { return m_lastRun; }

    /// The findings the panel lists: resolved ones only with `showResolved`, and
    /// only the filter's category unless it is `all`.
    QList<AuditIssue> filtered() const;
    /// The unresolved findings by severity, whatever the filters.
    AuditSummary summary() const;

    /// Starts a run over the given snapshot; returns at once.
    void runAudit(const std::optional<Timeline>& timeline, const QList<MediaAsset>& mediaAssets, double fps,
                  const std::optional<PerceptionGraph>& perceptionGraph);
    void resolveIssue(const QString& id);
    void resolveAll();

    /// The rule pass, in rule order. Touches nothing but the file system's existence
    /// test. The perception scores count only when the graph was built for `timeline`.
    static QList<AuditIssue> buildIssues(const std::optional<Timeline>& timeline, const QList<MediaAsset>& mediaAssets,
                                         double fps, const std::optional<PerceptionGraph>& perceptionGraph);
    /// The frame as the toolbar writes it at the timeline's rate.
    static QString framesToTC(qint64 frame, double fps);

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<JobSlot<QList<AuditIssue>>> m_slot;
    QList<AuditIssue> m_issues;
    bool m_isRunning = false;
    double m_progress = 0;
    AuditCategory m_filter = AuditCategory::all;
    bool m_showResolved = false;
    QString m_status;
    std::optional<QDateTime> m_lastRun;
};

} // namespace oryn
