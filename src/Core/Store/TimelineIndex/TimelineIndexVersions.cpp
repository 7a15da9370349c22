/*
 * Runs a loader as a job and keeps its latest result with a loading flag, announcing each change
 * through one signal once both members are up to date.
 */
#include "Core/Store/TimelineIndex/TimelineIndexVersions.h"

#include "Platform/Foundation/JobSlot.h"

namespace oryn {

TimelineIndexVersions::TimelineIndexVersions(Loader loader, JobRegistry* registry, QObject* parent)
    : QObject(parent)
    , m_loader(std::move(loader))
    , m_job(std::make_unique<JobSlot<QList<IndexedVersion>>>(registry ? *registry : JobRegistry::shared()))
{
}

TimelineIndexVersions::~TimelineIndexVersions() = default;

void TimelineIndexVersions::load(const std::optional<QString>& projectID)
{
    if (!projectID || !m_loader)
        return;
    m_loading = true;
    Q_EMIT changed();
    // Loader and id are captured by value, so the job reads no member of this object while it
    // runs.
    m_job->start([loader = m_loader, id = *projectID](JobContext&) { return loader(id); },
                 [this](QList<IndexedVersion> versions) {
                     m_versions = std::move(versions);
                     m_loading = false;
                     Q_EMIT changed();
                 });
}

void TimelineIndexVersions::cancel()
{
    m_job->cancel();
    if (m_loading) {
        m_loading = false;
        Q_EMIT changed();
    }
}

void TimelineIndexVersions::clear()
{
    m_job->cancel();
    // Read before the reset below, so clearing an already empty, idle list emits nothing.
    const bool had = m_loading || !m_versions.isEmpty();
    m_loading = false;
    m_versions.clear();
    if (had)
        Q_EMIT changed();
}

} // namespace oryn
