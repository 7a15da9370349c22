#pragma once

#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"

#include <QObject>
#include <QStringList>

namespace oryn::test {

/// Listens to every notice of a store, its view state and its analysis results,
/// and keeps their names in order, with the clip ids of each timeline notice, so a
/// test can say exactly what a call told.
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
        QObject::connect(&store, &EditorStore::marksChanged, &m_context, note("marks"));
        QObject::connect(&store, &EditorStore::compoundBreadcrumbChanged, &m_context, note("breadcrumb"));
        QObject::connect(&store, &EditorStore::beatMarkerFramesChanged, &m_context, note("beats"));
        QObject::connect(&store.viewState(), &TimelineViewState::changed, &m_context, note("view"));
        const AnalysisResults* analysis = &store.analysis();
        QObject::connect(analysis, &AnalysisResults::perceptionChanged, &m_context, note("perception"));
        QObject::connect(analysis, &AnalysisResults::pendingAIDraftChanged, &m_context, note("aiDraft"));
        QObject::connect(analysis, &AnalysisResults::lastAIResultChanged, &m_context, note("aiResult"));
        QObject::connect(analysis, &AnalysisResults::roughCutVariantsChanged, &m_context, note("roughCuts"));
        QObject::connect(analysis, &AnalysisResults::transcriptWordsChanged, &m_context, note("transcript"));
        QObject::connect(analysis, &AnalysisResults::silenceRegionsChanged, &m_context, note("silences"));
        QObject::connect(analysis, &AnalysisResults::clipQualityReportsChanged, &m_context, note("quality"));
        QObject::connect(analysis, &AnalysisResults::backgroundTaskStatusChanged, &m_context, note("status"));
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
