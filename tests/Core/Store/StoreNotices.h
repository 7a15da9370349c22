#pragma once

#include "Core/Store/EditorStore.h"

#include <QObject>
#include <QStringList>

namespace oryn::test {

/// Listens to every notice of a store and keeps their names in order, with the
/// clip ids of each timeline notice, so a test can say exactly what a call told.
class StoreNotices {
public:
    explicit StoreNotices(EditorStore& store)
    {
        auto note = [this](const char* name) { return [this, name] { names.append(QString::fromLatin1(name)); }; };
        QObject::connect(&store, &EditorStore::projectChanged, &m_context, note("project"));
        QObject::connect(&store, &EditorStore::timelineChanged, &m_context,
                         [this](const QString& timelineID, const TimelineChange& change) {
                             names.append(QStringLiteral("timeline"));
                             timelineIDs.append(timelineID);
                             lastClipIDs = change.clipIDs();
                         });
        QObject::connect(&store, &EditorStore::selectedTimelineIDChanged, &m_context, note("selectedTimeline"));
        QObject::connect(&store, &EditorStore::selectedClipIDsChanged, &m_context, note("selection"));
        QObject::connect(&store, &EditorStore::playheadFrameChanged, &m_context, note("playhead"));
        QObject::connect(&store, &EditorStore::viewStateChanged, &m_context, note("view"));
        QObject::connect(&store, &EditorStore::analysisChanged, &m_context, note("analysis"));
        QObject::connect(&store, &EditorStore::libraryChanged, &m_context, note("library"));
        QObject::connect(&store, &EditorStore::undoStateChanged, &m_context, note("undoState"));
        QObject::connect(&store, &EditorStore::mutationCountChanged, &m_context, note("mutationCount"));
        QObject::connect(&store, &EditorStore::modifiedChanged, &m_context, note("modified"));
    }

    /// The distinct notice names, in first-seen order.
    QStringList kinds() const
    {
        QStringList result;
        for (const QString& name : names)
            if (!result.contains(name))
                result.append(name);
        return result;
    }
    void clear()
    {
        names.clear();
        timelineIDs.clear();
        lastClipIDs.clear();
    }

    QStringList names;
    QStringList timelineIDs;
    QSet<QString> lastClipIDs;

private:
    QObject m_context;
};

} // namespace oryn::test
