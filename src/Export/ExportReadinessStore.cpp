/*
 * Runs the readiness checks as one cancellable job and keeps the result for a panel to show. A run
 * takes a plan drawn from the editor store, measures it in the job slot and hands the measurements
 * to publish, which turns them into checks. A fix reads those checks and measurements, changes the
 * document or queues a render, and then starts another run, so no fix edits the list itself. The
 * running, complete and progress fields move together, and changed() follows once they are
 * consistent.
 */
#include "Export/ExportReadinessStore.h"

#include "Core/Services/RenderQueue.h"
#include "Export/BackgroundRenderJobs.h"
#include "Export/ExportReadinessFixes.h"
#include "Export/ExportReadinessPlan.h"
#include "Export/ExportReadinessRules.h"
#include "Export/RenderCache.h"

#include <algorithm>

namespace oryn {

ExportReadinessStore::ExportReadinessStore(EditorStore& store, JobRegistry* jobs, MetadataSource metadata,
                                           QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_metadata(std::move(metadata))
    , m_runs(jobs ? *jobs : JobRegistry::shared())
    , m_renderCacheFolder(RenderCache::defaultFolder())
{
    m_runs.setProgressHandler([this](float fraction) {
        m_progress = fraction;
        Q_EMIT changed();
    });
}

ExportReadinessStore::~ExportReadinessStore() = default;

void ExportReadinessStore::setRenderCache(RenderQueue* queue, const QString& folder)
{
    // Nothing is run or announced here: the new queue and folder take effect at the next runChecks
    // or "Render Now".
    m_renderQueue = queue;
    m_renderCacheFolder = folder;
}

void ExportReadinessStore::setCategoryFilter(std::optional<ReadinessCheckCategory> category)
{
    if (m_filter == category)
        return;
    m_filter = category;
    Q_EMIT changed();
}

qsizetype ExportReadinessStore::errorCount() const
{
    return std::count_if(m_checks.cbegin(), m_checks.cend(),
                         [](const ReadinessCheck& c) { return c.failed() && c.severity == ReadinessSeverity::error; });
}

qsizetype ExportReadinessStore::warningCount() const
{
    return std::count_if(m_checks.cbegin(), m_checks.cend(), [](const ReadinessCheck& c) {
        return c.failed() && c.severity == ReadinessSeverity::warning;
    });
}

qsizetype ExportReadinessStore::passedCount() const
{
    return std::count_if(m_checks.cbegin(), m_checks.cend(), [](const ReadinessCheck& c) { return c.passed; });
}

qsizetype ExportReadinessStore::notCheckedCount() const
{
    return std::count_if(m_checks.cbegin(), m_checks.cend(), [](const ReadinessCheck& c) { return !c.checked; });
}

QList<ReadinessCheck> ExportReadinessStore::filteredChecks() const
{
    if (!m_filter)
        return m_checks;
    QList<ReadinessCheck> shown;
    for (const ReadinessCheck& c : m_checks)
        if (c.category == *m_filter)
            shown.append(c);
    return shown;
}

void ExportReadinessStore::runChecks()
{
    runChecks(ExportReadinessPlan::of(m_store, m_metadata ? m_metadata() : std::nullopt, m_renderCacheFolder));
}

void ExportReadinessStore::runChecks(const ExportReadinessPlan& plan)
{
    m_running = true;
    m_complete = false;
    m_progress = 0;
    // With the list empty, the counts read zero and autoFix finds no check until publish fills it
    // again. m_measured keeps the previous run's values meanwhile.
    m_checks.clear();
    Q_EMIT changed();
    // The plan is copied into the job, so the caller's plan may go out of scope while the run is
    // still measuring.
    m_runs.start(
        [plan](JobContext& job) {
            const auto cancel = job.cancelFlag();
            return plan.measure([&job](double fraction) { job.setProgress(float(fraction)); }, *cancel);
        },
        [this](const ExportReadinessMeasurements& measured) { publish(measured); });
}

void ExportReadinessStore::cancelChecks()
{
    m_runs.cancel();
    if (!m_running)
        return;
    // The list stays empty and m_complete stays false after a cancel, because runChecks reset both
    // when the run began.
    m_running = false;
    Q_EMIT changed();
}

void ExportReadinessStore::publish(const ExportReadinessMeasurements& measured)
{
    m_measured = measured;
    m_checks = ExportReadinessRules::build(measured);
    m_running = false;
    m_complete = true;
    m_progress = 1;
    Q_EMIT changed();
}

bool ExportReadinessStore::autoFix(const QString& checkID)
{
    const auto it =
        std::find_if(m_checks.cbegin(), m_checks.cend(), [&](const ReadinessCheck& c) { return c.id == checkID; });
    // Both optionals are dereferenced below, so the label and the measurements must be present
    // before going on.
    if (it == m_checks.cend() || !it->failed() || !it->autoFixable || !it->fixLabel || !m_measured)
        return false;
    // Starts as a failure with no text, so a label that matches no branch, or "Normalize" without
    // a measured loudness, returns false and clears the notice.
    std::expected<QString, QString> done = std::unexpected(QString());
    // Refers to text inside m_checks, so it must not be read once runChecks has cleared the list.
    const QString& fix = *it->fixLabel;
    if (fix == u"Normalize" && m_measured->delivery.mixLoudness)
        done = ExportReadinessFixes::normalize(m_store, m_measured->delivery.mixLoudness->integratedLUFS,
                                               ExportReadinessRules::kTargetLUFS);
    else if (fix == u"Auto-assign")
        done = ExportReadinessFixes::autoAssignRoles(m_store);
    else if (fix == u"Letterbox All")
        done = ExportReadinessFixes::letterbox(m_store, m_measured->mismatchedClipIDs);
    else if (fix == u"Render Now")
        done = renderNow();
    m_notice = done ? *done : done.error();
    if (!done) {
        Q_EMIT changed();
        return false;
    }
    // The run emits changed() itself, which also announces the new notice. After "Render Now" this
    // run happens with the render just queued; the handler in renderNow starts another when it
    // ends.
    runChecks();
    return true;
}

std::expected<QString, QString> ExportReadinessStore::renderNow()
{
    // One render at a time: a non-empty id means an earlier one has not ended, and this text
    // becomes the notice.
    if (!m_pendingRender.isEmpty())
        return std::unexpected(QStringLiteral("The timeline is being rendered."));
    RenderQueue& queue = m_renderQueue ? *m_renderQueue : RenderQueue::shared();
    BackgroundRenderJobs::install(queue);
    auto job = BackgroundRenderJobs::renderRange(m_store, false, m_renderCacheFolder, BackgroundRenderSettings{});
    if (!job)
        return std::unexpected(job.error());
    const QString id = queue.add(std::move(*job));
    if (id.isEmpty())
        return std::unexpected(QStringLiteral("The render queue is open in another ORYN window."));
    // The id is stored and the handler connected before the queue starts, so a render that ends at
    // once is still noticed.
    m_pendingRender = id;
    connect(&queue, &RenderQueue::jobEnded, this, [this, &queue](const QString& ended) {
        const RenderQueueJob* j = queue.job(ended);
        // The signal also arrives for other jobs, and a paused render has not finished, so in both
        // cases the handler stays connected.
        if (ended != m_pendingRender || (j && j->state == RenderJobState::paused))
            return;
        m_pendingRender.clear();
        // Without this, the next "Render Now" would add a second handler beside this one.
        disconnect(&queue, &RenderQueue::jobEnded, this, nullptr);
        if (j && j->state == RenderJobState::failed)
            m_notice = QStringLiteral("The render failed: ") + j->error;
        // Runs after success and failure alike. runChecks leaves m_notice alone, so the failure
        // text stays visible.
        runChecks();
    });
    queue.start();
    return QStringLiteral("Rendering the timeline in the background…");
}

} // namespace oryn
