/*
 * Remembers the ids of the open project and its assets, and calls JobRegistry::cancelEverywhere
 * for owner ids that have gone. Two store signals drive it: a timeline change is checked against
 * the clips the timeline still holds, a project change against the remembered ids. Both handlers
 * read the store when the signal arrives, so they rely on it holding the new state by then.
 */
#include "Core/Store/OwnedJobsCanceller.h"

#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineChange.h"
#include "Platform/Foundation/JobRegistry.h"

#include <QSet>

namespace oryn {

OwnedJobsCanceller::OwnedJobsCanceller(EditorStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    if (store.project())
        m_projectID = store.project()->id;
    // The first project change needs a set to compare with, so it is filled before the signals are
    // connected.
    m_assetIDs = assetIDs();
    connect(&store, &EditorStore::timelineChanged, this, &OwnedJobsCanceller::onTimelineChanged);
    connect(&store, &EditorStore::projectChanged, this, &OwnedJobsCanceller::onProjectChanged);
}

OwnedJobsCanceller::~OwnedJobsCanceller()
{
    // Works from the remembered ids alone, without reading m_store.
    cancelProject();
}

QSet<QString> OwnedJobsCanceller::assetIDs() const
{
    QSet<QString> ids;
    if (m_store.project())
        for (const MediaAsset& asset : m_store.project()->mediaAssets)
            ids.insert(asset.id);
    return ids;
}

void OwnedJobsCanceller::cancelProject()
{
    if (!m_projectID.isEmpty())
        JobRegistry::cancelEverywhere(m_projectID);
    for (const QString& assetID : std::as_const(m_assetIDs))
        JobRegistry::cancelEverywhere(assetID);
}

void OwnedJobsCanceller::onTimelineChanged(const QString& timelineID, const TimelineChange& change)
{
    if (change.unsharedClipCount() == 0)
        return;
    QSet<QString> gone = change.clipIDs();
    if (gone.isEmpty() || !m_store.project())
        return;
    const Project& project = *m_store.project();
    const Timeline* changed = nullptr;
    for (const Timeline& timeline : project.timelines)
        if (timeline.id == timelineID)
            changed = &timeline;
    // The id may belong to a compound timeline, kept in a separate container that can be absent.
    if (!changed && project.compoundTimelines) {
        const auto found = project.compoundTimelines->find(timelineID);
        if (found != project.compoundTimelines->end())
            changed = &*found;
    }
    if (!changed)
        return;
    // The changed clips the timeline still holds stay; the others were removed.
    for (const ClipList* list : {&changed->primaryStoryline, &changed->connectedClips})
        for (const Clip& clip : *list)
            gone.remove(clip.id);
    for (const QString& clipID : std::as_const(gone))
        JobRegistry::cancelEverywhere(clipID);
}

void OwnedJobsCanceller::onProjectChanged()
{
    const QString now = m_store.project() ? m_store.project()->id : QString();
    QSet<QString> assets = assetIDs();
    // With {a, b} remembered and {b, c} held now, a is cancelled and {b, c} remembered.
    if (now == m_projectID) {
        // The same project: only the assets it no longer holds go.
        for (const QString& assetID : std::as_const(m_assetIDs))
            if (!assets.contains(assetID))
                JobRegistry::cancelEverywhere(assetID);
    } else {
        // Has to run before either remembered value is replaced, since it reads both.
        cancelProject();
        m_projectID = now;
    }
    m_assetIDs = std::move(assets);
}

} // namespace oryn
