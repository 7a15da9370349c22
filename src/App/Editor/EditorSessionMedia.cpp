// Background media work of an open session and the follow-ups of an open.

#include "App/Editor/EditorSession.h"

#include "App/Editor/RatedMediaFiles.h"
#include "App/Editor/SessionReadouts.h"

#include "AI/Controls/LearnFromTimeline.h"
#include "Core/CreatorStyle/StyleDNAMetrics.h"
#include "Core/Engine/Analysis/ClipQualityAnalyzer.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Learning/StyleMatchHistoryStore.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Media/ClipPreviewPictures.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/MainThreadContext.h"
#include "Platform/Media/InstalledFontFamily.h"

#include <QPointer>
#include <QUrl>

namespace oryn {

void EditorSession::rebuildClipPreview(qint64 mutationCount)
{
    const auto clip = SessionReadouts::selectedClip(*this);
    const auto url = SessionReadouts::viewerAssetURL(*this);
    if (clip && url)
        m_clipPreview->rebuild(clip->id, *url, clip->details().effects, mutationCount, m_playbackEngine->frameRate());
    else
        m_clipPreview->reset();
}

void EditorSession::scheduleBackgroundQualityScan()
{
    const auto timeline = m_store->currentTimeline();
    const auto& project = m_store->project();
    if (!timeline || !project)
        return;
    QList<Clip> candidates;
    const auto& reports = m_store->analysis().clipQualityReports();
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& clip : *list)
            if (!ClipKind::isGap(clip.type) && clip.assetId && !reports.contains(clip.id))
                candidates.append(clip);
    if (candidates.isEmpty())
        return;
    runQualityScanStep(std::move(candidates), project->mediaAssets);
}

void EditorSession::runQualityScanStep(QList<Clip> candidates, QList<MediaAsset> assets)
{
    // One clip at a time: find the next one with media, rate it off the main
    // thread, store the report, go on with the rest. A clip of a file rated already
    // takes the file's report; those are stored together, at most a batch a turn.
    // Media that gave no report is not tried again until the file changes.
    QList<ClipQualityReport> taken;
    QHash<QString, RatedMediaFiles::Stamp> stamps; // each file looked at once a turn
    const auto stampOf = [&stamps](const QString& path) {
        auto found = stamps.find(path);
        if (found == stamps.end())
            found = stamps.insert(path, RatedMediaFiles::stampOf(path));
        return *found;
    };
    const auto storeTaken = [&] {
        if (taken.isEmpty())
            return;
        auto reports = m_store->analysis().clipQualityReports();
        for (const ClipQualityReport& report : std::as_const(taken))
            reports.insert(report.id, report);
        m_store->analysis().setClipQualityReports(std::move(reports));
        taken.clear();
    };
    while (!candidates.isEmpty()) {
        const Clip clip = candidates.takeFirst();
        const auto asset =
            std::find_if(assets.cbegin(), assets.cend(), [&](const MediaAsset& a) { return a.id == *clip.assetId; });
        if (asset == assets.cend() || asset->filePath.isEmpty())
            continue;
        const QString path = asset->filePath;
        const RatedMediaFiles::Stamp stamp = stampOf(path);
        if (m_ratedMedia->isUnmeasurable(path, stamp))
            continue;
        if (auto report = m_ratedMedia->reportFor(path, stamp, clip.id)) {
            taken.append(std::move(*report));
            if (taken.size() < kQualityReportsPerTurn)
                continue;
            storeTaken();
            m_background.append(FutureThen::onLater(
                QtFuture::makeReadyFuture(), mainThreadContext(),
                [self = QPointer(this), candidates = std::move(candidates), assets = std::move(assets)]() mutable {
                    if (self)
                        self->runQualityScanStep(std::move(candidates), std::move(assets));
                }));
            return;
        }
        storeTaken();
        QFuture<std::optional<ClipQualityReport>> rated = m_services.clipQualityAnalyzer
            ? m_services.clipQualityAnalyzer(clip.id, path)
            : ClipQualityAnalyzer::analyze(clip.id, path);
        m_background.append(FutureThen::onLater(rated, mainThreadContext(),
                                                [self = QPointer(this), clipID = clip.id, path, stamp, candidates,
                                                 assets](std::optional<ClipQualityReport> report) mutable {
                                                    if (!self)
                                                        return;
                                                    if (report) {
                                                        auto reports = self->m_store->analysis().clipQualityReports();
                                                        reports.insert(clipID, *report);
                                                        self->m_store->analysis().setClipQualityReports(
                                                            std::move(reports));
                                                        self->m_ratedMedia->rated(path, stamp, *report);
                                                    } else {
                                                        self->m_ratedMedia->unmeasurable(path, stamp);
                                                    }
                                                    self->runQualityScanStep(std::move(candidates), std::move(assets));
                                                }));
        return;
    }
    storeTaken();
}

void EditorSession::runExportReadinessCheck()
{
    const auto timeline = m_store->currentTimeline();
    if (!timeline)
        return;
    std::optional<ExportReadinessChecker::Perception> perception;
    if (const auto& graph = m_store->analysis().perceptionGraph())
        perception = ExportReadinessChecker::perceptionOf(*graph);
    m_readinessIssues = ExportReadinessChecker::check(*timeline, perception, m_store->analysis().clipQualityReports(),
                                                      m_store->mediaAssets(), &InstalledFontFamily::isInstalled);
    const auto errors = std::count_if(m_readinessIssues.cbegin(), m_readinessIssues.cend(), [](const auto& issue) {
        return issue.severity == ExportReadinessChecker::Severity::error;
    });
    // A project with nothing on its timeline yet has nothing to export: that is no
    // issue to announce on opening (Export says so when it is asked for).
    const bool anyClip = std::any_of(timeline->primaryStoryline.begin(), timeline->primaryStoryline.end(),
                                     [](const Clip& c) { return !ClipKind::isGap(c.type); });
    if (errors >= 1 && anyClip)
        showStatus(CountText::of(errors, u"export issue") + QStringLiteral(" found — check Export panel."),
                   WorkspaceActionTone::blocked);
}

void EditorSession::runContentTypeSuggestion()
{
    const auto& project = m_store->project();
    if (!project)
        return;
    LearningModuleStore& modules =
        m_services.learningModules ? *m_services.learningModules : LearningModuleStore::shared();
    // Only what the project's name says is offered: a guess from the timeline's
    // length alone would name a kind of content nothing looked at.
    if (const auto suggested = modules.suggestModuleFromName(project->name);
        suggested && suggested->key != modules.activeModuleKey())
        showStatus(QStringLiteral("Suggested content type for \"%1\": %2 — set in AI Controls.")
                       .arg(project->name, suggested->displayName),
                   WorkspaceActionTone::success);

    const auto timeline = m_store->currentTimeline();
    if (!timeline)
        return;
    // Measured as Learn from Timeline measures it, warmth from the shots when they are known.
    const auto& graph = m_store->analysis().perceptionGraph();
    const StyleDNAMetrics metrics = LearnFromTimeline::measuredStyle(*timeline, graph ? &*graph : nullptr);
    const auto ranked = modules.rankModules(metrics.pacing, metrics.loudness, metrics.bRoll, metrics.colorWarmth);
    StyleMatchSnapshot snapshot;
    snapshot.dateISO8601 = IsoDate::toString(QDateTime::currentDateTimeUtc());
    snapshot.moduleKey = ranked.isEmpty() ? modules.activeModuleKey() : ranked.first().module.key;
    snapshot.matchScore = ranked.isEmpty() ? 0 : ranked.first().matchScore;
    // No curated creator library is installed yet, so there is no closest creator.
    snapshot.closestCreatorId = QString();
    snapshot.cutsPerMin = metrics.pacing * 120;
    snapshot.loudnessDB = -(metrics.loudness * 18 + 8);
    (m_services.styleMatchHistory ? *m_services.styleMatchHistory : StyleMatchHistoryStore::shared()).record(snapshot);
}

} // namespace oryn
