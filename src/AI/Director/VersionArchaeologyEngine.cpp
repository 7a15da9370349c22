/*
 * Appends each captured timeline to an in-memory history and, from the second capture on, diffs
 * the two newest snapshots and publishes the result. Each signal follows the change it reports, so
 * a listener reads the new value.
 */
#include "AI/Director/VersionArchaeologyEngine.h"

#include "Core/Models/Timeline/Timeline.h"

namespace oryn {

VersionArchaeologyEngine::VersionArchaeologyEngine(QObject* parent)
    : QObject(parent)
{
}

VersionArchaeologyEngine::~VersionArchaeologyEngine() = default;

VersionArchaeologyEngine& VersionArchaeologyEngine::shared()
{
    static VersionArchaeologyEngine engine;
    return engine;
}

void VersionArchaeologyEngine::captureSnapshot(const Timeline& timeline, const QString& label,
                                               const std::optional<QString>& stage)
{
    m_snapshots.append(TimelineSnapshot::capture(timeline, label, m_nextVersion, stage));
    Q_EMIT snapshotsChanged();
    ++m_nextVersion;
    if (m_snapshots.size() < 2)
        return;
    // The two are neighbours, so three captures leave two diffs.
    TimelineDiff diff = TimelineDiff::between(m_snapshots[m_snapshots.size() - 2], m_snapshots.last());
    m_diffHistory.append(diff);
    Q_EMIT diffHistoryChanged();
    m_activeDiff = std::move(diff);
    Q_EMIT activeDiffChanged();
}

} // namespace oryn
