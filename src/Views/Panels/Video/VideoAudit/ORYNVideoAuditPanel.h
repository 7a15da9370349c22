#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class JobRegistry;
class SyncCoalescer;
class VideoAuditStore;
struct AuditIssue;

/// The floating "Video Audit" panel: runs the audit over the current timeline,
/// shows the findings by severity with category filters, and marks them resolved.
/// Thin over its own VideoAuditStore; it changes nothing in the project.
class ORYNVideoAuditPanel : public QWidget {
    Q_OBJECT
public:
    ORYNVideoAuditPanel(EditorStore& editorStore, JobRegistry& jobs, QWidget* parent = nullptr);
    ~ORYNVideoAuditPanel() override;

    VideoAuditStore& auditStore() { return *m_store; }
    /// Runs the audit over the editor's current timeline, project assets, rate and
    /// perception graph.
    void runAudit();
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    void buildSummaryBar(QVBoxLayout* column);
    void buildCategoryChips(QVBoxLayout* column);
    void buildFindings(QVBoxLayout* column);
    void buildActionBar(QVBoxLayout* column);
    void sync();
    QWidget* makeRow(const AuditIssue& issue);

    EditorStore& m_editorStore;
    VideoAuditStore* m_store;
    SyncCoalescer* m_sync;
    QLabel* m_lastRun = nullptr;
    QPushButton* m_run = nullptr;
    QLabel* m_counts[3] = {};
    QPushButton* m_showResolved = nullptr;
    QHBoxLayout* m_chips = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_listArea = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_issueCount = nullptr;
    QPushButton* m_resolveAll = nullptr;
};

} // namespace oryn
