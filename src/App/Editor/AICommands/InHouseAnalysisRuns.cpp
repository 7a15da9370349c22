/*
 * Checks the store, copies what the work needs into a background job, and turns the job's result
 * into banner text, store changes and an end signal. One object per router, found or made by of(),
 * holds one job slot for the scan and one for the risks. A scan's normal end, its Stop and its
 * replacement by a newer scan all pass through finishQualityScan, where m_scanning lets just the
 * first of them act. The risk analysis has no such flag: its result goes straight to
 * finishRetentionRisks, which names the top risk and sets the markers.
 */
#include "App/Editor/AICommands/InHouseAnalysisRuns.h"

#include "AI/Learning/YouTubeChannelLearner.h"
#include "App/Editor/AICommands/InHouseCommandReadings.h"
#include "App/Editor/AICommands/InHouseTimelineEdits.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Engine/Analysis/ClipQualityAnalyzer.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JobSlot.h"

#include <cmath>

namespace oryn {

namespace {

using Tone = WorkspaceActionTone;

// A clip scoring exactly this much does not count as needing attention; the comparison is strict.
constexpr double kAttentionBelow = 0.4;

struct ScanItem {
    QString clipID;
    QString path;
};

QString scanningLabel(qint64 clips)
{
    return QStringLiteral("Analyzing %1…").arg(CountText::of(clips, u"clip"));
}

} // namespace

// The router is the QObject parent, so it deletes this object, and m_router stays a valid
// reference for as long as the router lives.
InHouseAnalysisRuns::InHouseAnalysisRuns(InHouseWorkflowRouter& router)
    : QObject(&router)
    , m_router(router)
    , m_measure([](const QString& clipID, const QString& path, const JobContext& job) {
        return ClipQualityAnalyzer::measure(clipID, path, &job);
    })
    , m_scan(std::make_unique<JobSlot<InHouseQualityScanOutcome>>(router.session().jobs()))
    , m_risks(std::make_unique<JobSlot<QList<RetentionRisk>>>(router.session().jobs()))
{
    // The strip's Stop ends the scan it shows.
    connect(&router.session().progress(), &BackgroundProgress::analysisChanged, this, [this] {
        // The signal also comes when the scan itself ends the strip, but finishQualityScan has
        // cleared m_scanning by then. Only a strip that stopped while the scan still counts as
        // running leads to a cancel.
        if (m_scanning && !m_router.session().progress().analysisRunning())
            cancelQualityScan();
    });
}

// Defined here because the header only declares JobSlot, and unique_ptr needs the complete type to
// destroy it.
InHouseAnalysisRuns::~InHouseAnalysisRuns() = default;

// Looks among the router's direct children and creates the object on first use, so later calls
// reach the same slots and the same m_scanning flag.
InHouseAnalysisRuns& InHouseAnalysisRuns::of(InHouseWorkflowRouter& router)
{
    if (auto* runs = router.findChild<InHouseAnalysisRuns*>(QString(), Qt::FindDirectChildrenOnly))
        return *runs;
    return *new InHouseAnalysisRuns(router);
}

double InHouseAnalysisRuns::qualityScore(const ClipQualityReport& report)
{
    // Any exposure other than normal costs 0.55 before the mean is taken. With sharpness 0.3 and
    // stability 0.3, a badly exposed clip scores (0.45 + 0.3 + 0.3) / 3 = 0.35 and needs
    // attention, while a normally exposed one scores about 0.53 and does not.
    const double exposure = report.exposure == ExposureFlag::normal ? 1.0 : 0.45;
    return (exposure + report.sharpness + report.stability) / 3;
}

QString InHouseAnalysisRuns::riskLabel(RetentionRiskReason reason)
{
    return rawValue(reason);
}

// Returns without qualityScanEnded when there is no timeline or no media clip, so a caller must
// not wait for the signal in those cases.
void InHouseAnalysisRuns::startQualityScan()
{
    EditorStore& store = m_router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    const QList<MediaAsset> assets = store.project() ? store.project()->mediaAssets : QList<MediaAsset>{};
    QList<ScanItem> items;
    for (const Clip& clip : timeline->primaryStoryline) {
        if (ClipKind::isGap(clip.type) || !clip.assetId)
            continue;
        // The path stays empty when the asset is not in the project. The clip is kept all the
        // same, so that it is counted as unreadable in the closing message.
        ScanItem item{clip.id, {}};
        for (const MediaAsset& asset : assets)
            if (asset.id == *clip.assetId) {
                item.path = asset.filePath;
                break;
            }
        items.append(item);
    }
    if (items.isEmpty()) {
        m_router.showStatus(QStringLiteral("No media clips on timeline to analyze."), Tone::blocked);
        return;
    }
    // Must come before the new state is set: the cancel runs finishQualityScan, which clears
    // m_scanning and ends the strip, and would otherwise end the new scan's display.
    if (m_scanning)
        cancelQualityScan();
    m_scanning = true;
    m_scanClips = items.size();
    const QString label = scanningLabel(m_scanClips);
    m_router.showStatus(label, Tone::running);
    m_router.session().progress().startAnalysis(label);
    m_scan->setProgressHandler([this, label](float fraction) {
        // Progress that arrives after the scan has ended must not overwrite its closing message.
        if (!m_scanning)
            return;
        m_router.session().progress().setAnalysisProgress(fraction);
        m_router.showStatus(label + QStringLiteral(" %1%").arg(int(fraction * 100)), Tone::running);
    });
    // A local copy lets the job capture the function by value instead of reaching it through this
    // object; a measure set later applies from the next scan.
    const QualityMeasure measure = m_measure;
    m_scan->start(
        [items, measure](JobContext& job) {
            InHouseQualityScanOutcome outcome;
            for (qsizetype i = 0; i < items.size(); ++i) {
                if (job.isCancelled()) {
                    outcome.cancelled = true;
                    return outcome;
                }
                const ScanItem& item = items.at(i);
                const std::optional<ClipQualityReport> report =
                    item.path.isEmpty() ? std::nullopt : measure(item.clipID, item.path, job);
                if (report)
                    outcome.reports.insert(item.clipID, *report);
                else
                    ++outcome.unreadable;
                // Unreadable clips advance the progress too, so with 8 clips the second one brings
                // it to 0.25, shown as 25%.
                job.setProgress(float(i + 1) / float(items.size()));
            }
            // Catches a cancel that came during the last clip, after the loop's final check.
            outcome.cancelled = job.isCancelled();
            return outcome;
        },
        [this](const InHouseQualityScanOutcome& outcome) { finishQualityScan(outcome); });
}

// Ends the scan at once with an empty cancelled outcome instead of waiting for the job to notice
// the cancel.
void InHouseAnalysisRuns::cancelQualityScan()
{
    if (!m_scanning)
        return;
    m_scan->cancel();
    InHouseQualityScanOutcome cancelled;
    cancelled.cancelled = true;
    finishQualityScan(cancelled);
}

void InHouseAnalysisRuns::finishQualityScan(const InHouseQualityScanOutcome& outcome)
{
    if (!m_scanning)
        return;
    // Cleared before the strip is ended, because the analysisChanged handler would otherwise take
    // the change for a Stop and cancel again.
    m_scanning = false;
    BackgroundProgress& strip = m_router.session().progress();
    if (strip.analysisRunning())
        strip.endAnalysis();
    if (outcome.cancelled) {
        m_router.showStatus(QStringLiteral("Quality scan stopped — no reports were changed."), Tone::blocked);
        Q_EMIT qualityScanEnded();
        return;
    }
    AnalysisResults& analysis = m_router.store().analysis();
    // Starts from the stored reports, so clips outside this scan, and clips that could not be read
    // this time, keep the report they had. A clip measured again gets the new one.
    QMap<QString, ClipQualityReport> merged = analysis.clipQualityReports();
    for (auto it = outcome.reports.cbegin(); it != outcome.reports.cend(); ++it)
        merged.insert(it.key(), it.value());
    analysis.setClipQualityReports(std::move(merged));
    // Counts over this scan's reports alone, not over the older ones merged with them.
    qint64 attention = 0;
    for (const ClipQualityReport& report : outcome.reports)
        attention += qualityScore(report) < kAttentionBelow ? 1 : 0;
    const QString unread = outcome.unreadable == 0
        ? QString()
        : QStringLiteral(" %1 could not be read.").arg(CountText::of(outcome.unreadable, u"clip"));
    // Clips needing attention decide the tone before unreadable ones do; the unreadable count is
    // then added to the same message.
    if (attention > 0)
        m_router.showStatus(
            QStringLiteral("Quality scan done — %1 %2 attention.")
                    .arg(CountText::of(attention, u"clip"), CountText::verb(attention, u"needs", u"need"))
                + unread,
            Tone::blocked);
    else if (outcome.unreadable > 0)
        m_router.showStatus(QStringLiteral("Quality scan done — all readable clips look good.") + unread,
                            Tone::warning);
    else
        m_router.showStatus(QStringLiteral("Quality scan done — all clips look good."), Tone::success);
    Q_EMIT qualityScanEnded();
}

void InHouseAnalysisRuns::startRetentionRisks()
{
    EditorStore& store = m_router.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    const std::optional<PerceptionGraph>& graph = store.analysis().perceptionGraph();
    if (!graph) {
        m_router.showStatus(QStringLiteral("Run Analyze Project first for retention analysis."), Tone::blocked);
        return;
    }
    const double rate = std::isfinite(timeline->frameRate) ? timeline->frameRate : 0;
    // A rate that is not finite becomes 0 and then 24; 12 also becomes 24, while 30 stays 30. The
    // same value goes to the analysis and to the time shown in the banner.
    const double fps = std::max(24.0, rate);
    std::optional<ChannelStyleProfile> style;
    const QString overrideLabel = LearningModuleStore::shared().thresholdOverrideLabel();
    for (const ChannelStyleProfile& profile : LocalCreatorStyleLibrary::shared().profiles())
        if (profile.channelName == overrideLabel) {
            // The first profile carrying the override's label is used; with no match the analysis
            // runs with no style.
            style = profile;
            break;
        }
    const YouTubeChannelLearner* learner = &YouTubeChannelLearner::shared();
    // The graph is copied into the job, so the store can replace its own while the analysis runs.
    m_risks->start([learner, graph = *graph, fps,
                    style](JobContext&) { return learner->analyzeRetentionRisks(graph, fps, style); },
                   [this, fps](const QList<RetentionRisk>& risks) { finishRetentionRisks(risks, fps); });
}

void InHouseAnalysisRuns::finishRetentionRisks(const QList<RetentionRisk>& risks, double fps)
{
    EditorStore& store = m_router.store();
    if (risks.isEmpty()) {
        m_router.showStatus(QStringLiteral("No retention risks detected — timeline looks clean."), Tone::success);
        Q_EMIT retentionRisksEnded();
        return;
    }
    const RetentionRisk& top = risks.constFirst();
    const QString time = Timecode::readout(top.startFrame, fps, u"m:ss");
    // Severity is limited to 0–1 before it becomes a percentage: 0.5 gives 50, 1.7 gives 100, and
    // a value that is not finite gives 0, since converting that to int would be undefined.
    const int severity = std::isfinite(top.severity) ? int(std::clamp(top.severity, 0.0, 1.0) * 100) : 0;
    m_router.showStatus(QStringLiteral("Found %1 retention risks. Top: %2 at %3 (%4% severity).")
                            .arg(risks.size())
                            .arg(riskLabel(top.reason), time)
                            .arg(severity),
                        Tone::warning);
    // The timeline is looked up again because it may have gone while the job ran; the banner and
    // the end signal do not depend on it.
    if (store.currentTimeline()) {
        store.beginTransaction();
        for (qsizetype i = 0; i < std::min(risks.size(), kMaxRetentionMarkers); ++i)
            store.addMarker(InHouseTimelineEdits::marker(
                std::max<qint64>(0, risks.at(i).startFrame), QStringLiteral("! ") + riskLabel(risks.at(i).reason),
                QStringLiteral("#6ba0e0"), std::nullopt, MarkerKind::standard));
        store.commitTransaction(QStringLiteral("Retention Risk Markers"), true);
    }
    Q_EMIT retentionRisksEnded();
}

} // namespace oryn
