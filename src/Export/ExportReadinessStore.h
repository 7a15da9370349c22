#pragma once

#include "Core/Store/Notes/ProjectMetadata.h"
#include "Export/ExportReadinessMeasurements.h"
#include "Export/ReadinessCheck.h"
#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>
#include <QString>

#include <expected>
#include <functional>
#include <optional>

namespace oryn {

class EditorStore;
class RenderQueue;
struct ExportReadinessPlan;

/// The export readiness checklist of one open panel: the fifteen checks of the
/// last run with their counts and the category filter. A run measures the current
/// timeline on a worker (the mix's loudness and peak, the programme's black
/// stretches, the files and their headers) with progress, then applies the rules.
/// Nothing is stored. Main thread only; every change emits changed().
///
/// A fix acts on the document as one undo step (Normalize, Auto-assign, Letterbox
/// All) and then runs the checks again: a check passes only when a measurement
/// says so. "Render Now" queues a background render of the whole programme into
/// the render cache and runs the checks again once that render has ended.
class ExportReadinessStore : public QObject {
    Q_OBJECT
public:
    using MetadataSource = std::function<std::optional<ProjectMetadata>()>;

    /// Runs on `jobs` (the shared registry when null); `metadata` reads the
    /// production's stored metadata at each run (none: nothing stored).
    explicit ExportReadinessStore(EditorStore& store, JobRegistry* jobs = nullptr, MetadataSource metadata = {},
                                  QObject* parent = nullptr);
    ~ExportReadinessStore() override;

    /// The render cache the "Render files current" check reads and "Render Now"
    /// renders into, through `queue` (the application's when null). By default the
    /// application's cache; an empty folder leaves the check not checked.
    void setRenderCache(RenderQueue* queue, const QString& folder);
    /// The queued render of "Render Now" not yet ended; empty when there is none.
    const QString& pendingRender() const { return m_pendingRender; }

    const QList<ReadinessCheck>& checks() const { return m_checks; }
    bool isRunning() const { return m_running; }
    bool runComplete() const { return m_complete; }
    double progress() const { return m_progress; }
    const std::optional<ReadinessCheckCategory>& categoryFilter() const { return m_filter; }
    void setCategoryFilter(std::optional<ReadinessCheckCategory> category);
    /// What the last run measured; none before one finished.
    const std::optional<ExportReadinessMeasurements>& measurements() const { return m_measured; }
    /// What the last fix did, or why it did nothing; empty before one.
    const QString& notice() const { return m_notice; }

    /// Failed checks by severity (unmeasured ones count in none), passed checks,
    /// and checks that could not be measured.
    qsizetype errorCount() const;
    qsizetype warningCount() const;
    qsizetype passedCount() const;
    qsizetype notCheckedCount() const;
    QList<ReadinessCheck> filteredChecks() const;

    /// Measures the current timeline of the store; a newer run replaces a running one.
    void runChecks();
    void runChecks(const ExportReadinessPlan& plan);
    void cancelChecks();
    /// Carries out the fix of the failed check with that id, then runs the checks
    /// again; false (with a notice) when there is no such fix or it changed nothing.
    bool autoFix(const QString& checkID);

Q_SIGNALS:
    void changed();

private:
    void publish(const ExportReadinessMeasurements& measured);
    std::expected<QString, QString> renderNow();

    EditorStore& m_store;
    MetadataSource m_metadata;
    JobSlot<ExportReadinessMeasurements> m_runs;
    QList<ReadinessCheck> m_checks;
    bool m_running = false;
    bool m_complete = false;
    double m_progress = 0;
    std::optional<ReadinessCheckCategory> m_filter;
    std::optional<ExportReadinessMeasurements> m_measured;
    QString m_notice;
    RenderQueue* m_renderQueue = nullptr;
    QString m_renderCacheFolder;
    QString m_pendingRender;
};

} // namespace oryn
