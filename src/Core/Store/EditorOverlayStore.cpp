#include "Core/Store/EditorOverlayStore.h"

#include "Core/Store/EditorStore.h"

#include <algorithm>
#include <cmath>

namespace oryn {

EditorOverlayStore::EditorOverlayStore(QObject* parent)
    : QObject(parent)
{
}

EditorOverlayStore& EditorOverlayStore::of(EditorStore& store)
{
    if (auto* found = store.findChild<EditorOverlayStore*>(QString(), Qt::FindDirectChildrenOnly))
        return *found;
    auto* made = new EditorOverlayStore(&store);
    made->m_store = &store;
    connect(&store, &EditorStore::timelineChanged, made, &EditorOverlayStore::followDocument);
    connect(&store, &EditorStore::projectChanged, made, &EditorOverlayStore::followDocument);
    connect(&store, &EditorStore::selectedTimelineIDChanged, made, &EditorOverlayStore::followDocument);
    return *made;
}

void EditorOverlayStore::setMasterVolume(double volume)
{
    if (!std::isfinite(volume))
        return;
    const double v = std::clamp(volume, 0.0, 2.0);
    if (v == m_masterVolume)
        return;
    m_masterVolume = v;
    Q_EMIT changed();
}

void EditorOverlayStore::rememberSilencedClipVolumes(const QString& role, QHash<QString, double> volumes)
{
    m_silenced.insert(role, std::move(volumes));
}

void EditorOverlayStore::setSilenceResults(QList<SilenceDetectionResult> results)
{
    m_silenceTimeline = m_store && !results.isEmpty() ? m_store->currentTimeline() : std::nullopt;
    if (results == m_silenceResults)
        return;
    m_silenceResults = std::move(results);
    Q_EMIT changed();
}

void EditorOverlayStore::followDocument()
{
    if (m_silenceResults.isEmpty() || !m_store || m_store->currentTimeline() == m_silenceTimeline)
        return;
    m_silenceResults.clear();
    m_silenceTimeline.reset();
    Q_EMIT silenceResultsOutdated();
    Q_EMIT changed();
}

void EditorOverlayStore::setSilenceApproved(const QString& id, bool approved)
{
    // One notice once the rows are set: a listener may replace the rows, which
    // must not happen while they are walked.
    bool touched = false;
    for (SilenceDetectionResult& r : m_silenceResults) {
        if (r.id == id && r.approved != approved) {
            r.approved = approved;
            touched = true;
        }
    }
    if (touched)
        Q_EMIT changed();
}

void EditorOverlayStore::setBeatSyncBPM(double bpm)
{
    if (!std::isfinite(bpm))
        return;
    const double v = std::clamp(bpm, 40.0, 300.0);
    if (v == m_bpm)
        return;
    m_bpm = v;
    Q_EMIT changed();
}

void EditorOverlayStore::setBeatSyncMusicClipID(const QString& clipID)
{
    if (clipID == m_musicClipID)
        return;
    m_musicClipID = clipID;
    Q_EMIT changed();
}

} // namespace oryn
