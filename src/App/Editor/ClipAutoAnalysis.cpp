/*
 * Starts the grade, audio and quality analyses of a clip when it is selected, and lets other code
 * trigger them by clip id. trigger() finds the clip's media path, starts what is neither finished
 * nor running, and emits changed() at once and again as a grade or quality result arrives. Grades
 * stay in this object, while quality reports go into the store's analysis results. The static
 * functions at the end need no instance: they walk a timeline and sum up its clips by asset id.
 */
#include "App/Editor/ClipAutoAnalysis.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/Analysis/ClipQualityAnalyzer.h"
#include "Core/Engine/Analysis/VideoFrameAnalyzer.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Media/ClipAudioAnalysisCache.h"
#include "Platform/Foundation/FutureThen.h"

#include <QPointer>

namespace oryn {

namespace {

/// Every clip in the queries' order: storyline, then connected clips.
template <class Visit>
void eachClip(const std::optional<Timeline>& timeline, Visit visit)
{
    if (!timeline)
        return;
    for (const Clip& c : timeline->primaryStoryline)
        visit(c);
    for (const Clip& c : timeline->connectedClips)
        visit(c);
}

} // namespace

ClipAutoAnalysis::ClipAutoAnalysis(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
    // The clip the inspector shows is analysed once it is selected.
    connect(&session.store(), &EditorStore::selectedClipIDsChanged, this,
            [this] { trigger(SessionReadouts::selectedClipID(m_session)); });
}

ClipAutoAnalysis::~ClipAutoAnalysis()
{
    // The flag was handed to the frame analyses, so setting it tells those still running to stop
    // once nobody is left to take their grade.
    m_cancel->store(true);
}

ClipAutoAnalysis& ClipAutoAnalysis::of(EditorSession& session)
{
    // Keeps one instance per session, found again among its direct children. The session is the
    // new object's parent and so owns and deletes it.
    if (auto* analysis = session.findChild<ClipAutoAnalysis*>(QString(), Qt::FindDirectChildrenOnly))
        return *analysis;
    return *new ClipAutoAnalysis(session, &session);
}

void ClipAutoAnalysis::trigger(const QString& clipID)
{
    if (clipID.isEmpty())
        return;
    EditorStore& store = m_session.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    std::optional<QString> path;
    eachClip(timeline, [&](const Clip& c) {
        // Once a path is found, the remaining clips are passed over. A clip without an asset, or
        // whose asset is gone or has no file, leaves the path empty.
        if (path || c.id != clipID || !c.assetId)
            return;
        // Held in a local so that the iterator below points into a map that outlives the lookup.
        const QMap<QString, MediaAsset> assets = store.mediaAssetDict();
        if (const auto asset = assets.constFind(*c.assetId); asset != assets.constEnd() && !asset->filePath.isEmpty())
            path = asset->filePath;
    });
    // Without media nothing is measured, so nothing is stored.
    if (!path)
        return;

    QPointer<ClipAutoAnalysis> self(this);
    // Both sets are asked because a result may be stored or still on its way; selecting a clip
    // repeatedly while it is analysed starts one job, not several.
    if (!m_grades.contains(clipID) && !m_gradesInFlight.contains(clipID)) {
        m_gradesInFlight.insert(clipID);
        FutureThen::onLater(VideoFrameAnalyzer::analyze(*path, m_cancel), this,
                            [self, clipID](const GradeParams& grade) {
                                if (!self)
                                    return;
                                self->m_gradesInFlight.remove(clipID);
                                self->m_grades.insert(clipID, grade);
                                Q_EMIT self->changed(clipID);
                            });
    }

    ClipAudioAnalysisCache::of(store).request(clipID, *path);

    // Finished reports are looked up in the store, so a clip that already has one there is not
    // measured again.
    if (!store.analysis().clipQualityReports().contains(clipID) && !m_qualityInFlight.contains(clipID)) {
        m_qualityInFlight.insert(clipID);
        FutureThen::onLater(ClipQualityAnalyzer::analyze(clipID, *path, m_session.jobs()), this,
                            [self, clipID](const std::optional<ClipQualityReport>& report) {
                                if (!self)
                                    return;
                                self->m_qualityInFlight.remove(clipID);
                                // Without a report nothing is stored, and since the in-flight mark
                                // is already gone, the next trigger tries again.
                                if (report) {
                                    AnalysisResults& results = self->m_session.store().analysis();
                                    // Copied from the store when the result arrives, not when the
                                    // job started, so reports that other clips gained meanwhile
                                    // are kept.
                                    QMap<QString, ClipQualityReport> reports = results.clipQualityReports();
                                    reports.insert(clipID, *report);
                                    results.setClipQualityReports(std::move(reports));
                                }
                                Q_EMIT self->changed(clipID);
                            });
    }
    // Sent even when no analysis had to start, so a listener can show results that were already
    // there.
    Q_EMIT changed(clipID);
}

QSet<QString> ClipAutoAnalysis::usedTimelineAssetIDs(const std::optional<Timeline>& timeline)
{
    QSet<QString> ids;
    eachClip(timeline, [&](const Clip& c) {
        if (c.assetId)
            ids.insert(*c.assetId);
    });
    return ids;
}

QHash<QString, qsizetype> ClipAutoAnalysis::usedTimelineAssetCounts(const std::optional<Timeline>& timeline)
{
    QHash<QString, qsizetype> counts;
    eachClip(timeline, [&](const Clip& c) {
        // A missing key starts at 0. An asset used by two storyline clips and one connected clip
        // counts 3, and an unused asset has no entry.
        if (c.assetId)
            ++counts[*c.assetId];
    });
    return counts;
}

QHash<QString, QString> ClipAutoAnalysis::usedTimelineAssetColorLabels(const std::optional<Timeline>& timeline)
{
    QHash<QString, QString> labels;
    eachClip(timeline, [&](const Clip& c) {
        const std::optional<QString>& label = c.details().colorLabel;
        // The first labelled clip decides: a red storyline clip wins over a blue connected clip of
        // the same asset. Clips without a label do not take the place.
        if (c.assetId && label && !labels.contains(*c.assetId))
            labels.insert(*c.assetId, *label);
    });
    return labels;
}

QHash<QString, ClipQualityReport>
ClipAutoAnalysis::assetKeyedQualityReports(const std::optional<Timeline>& timeline,
                                           const QMap<QString, ClipQualityReport>& reports)
{
    QHash<QString, ClipQualityReport> byAsset;
    if (reports.isEmpty())
        return byAsset;
    eachClip(timeline, [&](const Clip& c) {
        if (!c.assetId)
            return;
        // Here a later clip replaces an earlier one, so with several measured clips of one asset
        // the report of the last in visiting order remains.
        if (const auto report = reports.constFind(c.id); report != reports.constEnd())
            byAsset.insert(*c.assetId, *report);
    });
    return byAsset;
}

} // namespace oryn
