#include "Core/Store/Organization/ComparativeAnalysisStore.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Core/Engine/Analysis/ClipQualityAnalyzer.h"
#include "Core/Engine/Analysis/ShotAtFrame.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

constexpr double kWinningMargin = 3.0;
constexpr QSize kThumbnailBox(160, 90);
const double kUnmeasured = std::numeric_limits<double>::quiet_NaN();

QImage readThumbnail(const QString& path, double seconds)
{
    ClipPictureSampler sampler(path, std::max(seconds, 0.0), 1.0, kThumbnailBox);
    return sampler.at(0).value_or(QImage());
}

CompareClip entryFor(const Clip& clip)
{
    CompareClip entry;
    entry.id = newUuidString();
    entry.clipID = clip.id;
    entry.name = clip.name;
    return entry;
}

const MediaAsset* assetOf(const QList<MediaAsset>& assets, const Clip& clip)
{
    if (!clip.assetId)
        return nullptr;
    for (const MediaAsset& asset : assets)
        if (asset.id == *clip.assetId)
            return &asset;
    return nullptr;
}

} // namespace

QString compareMetricLabel(CompareMetric metric)
{
    switch (metric) {
    case CompareMetric::pacing: return QStringLiteral("Pacing");
    case CompareMetric::exposure: return QStringLiteral("Exposure");
    case CompareMetric::colorBalance: return QStringLiteral("Color Balance");
    case CompareMetric::audioLevels: return QStringLiteral("Audio Levels");
    case CompareMetric::stability: return QStringLiteral("Stability");
    case CompareMetric::sharpness: return QStringLiteral("Sharpness");
    }
    return {};
}

QString compareMetricSymbol(CompareMetric metric)
{
    switch (metric) {
    case CompareMetric::pacing: return QStringLiteral("timer");
    case CompareMetric::exposure: return QStringLiteral("sun.max");
    case CompareMetric::colorBalance: return QStringLiteral("paintpalette");
    case CompareMetric::audioLevels: return QStringLiteral("waveform");
    case CompareMetric::stability: return QStringLiteral("camera.metering.center.weighted");
    case CompareMetric::sharpness: return QStringLiteral("viewfinder.circle");
    }
    return {};
}

ComparativeAnalysisStore::ComparativeAnalysisStore(EditorStore& store, std::function<double()> loudnessTarget,
                                                   ReportAnalyzer analyzer, ThumbnailReader thumbnails, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_loudnessTarget(std::move(loudnessTarget))
    , m_analyzer(std::move(analyzer))
    , m_thumbnails(std::move(thumbnails))
{
    if (!m_loudnessTarget)
        m_loudnessTarget = [] { return LearningModuleStore::shared().resolveThresholds().loudnessTargetDB; };
    if (!m_analyzer)
        m_analyzer = [](const QString& clipID, const QString& path) {
            return ClipQualityAnalyzer::analyze(clipID, path);
        };
    if (!m_thumbnails)
        m_thumbnails = [](const QString& path, double seconds) {
            return JobRegistry::media()
                .start([path, seconds](JobContext&) { return readThumbnail(path, seconds); })
                .future();
        };
    connect(&m_store, &EditorStore::selectedClipIDsChanged, this, &ComparativeAnalysisStore::changed);
}

ComparativeAnalysisStore::~ComparativeAnalysisStore() = default;

std::optional<QString> ComparativeAnalysisStore::winner() const
{
    if (!m_winner || !m_clipA || !m_clipB)
        return std::nullopt;
    return *m_winner == 0 ? m_clipA->name : m_clipB->name;
}

std::optional<std::pair<Clip, Clip>> ComparativeAnalysisStore::selectedPair(const Timeline& timeline,
                                                                            const QSet<QString>& selected)
{
    QList<Clip> picked;
    for (const Clip& clip : timeline.primaryStoryline)
        if (!ClipKind::isGap(clip.type) && selected.contains(clip.id))
            picked.append(clip);
    if (picked.size() != 2)
        return std::nullopt;
    return std::pair{picked[0], picked[1]};
}

bool ComparativeAnalysisStore::canAnalyze() const
{
    const auto timeline = m_store.currentTimeline();
    return !m_isAnalyzing && timeline && selectedPair(*timeline, m_store.selectedClipIDs());
}

QMap<CompareMetric, double> ComparativeAnalysisStore::score(const Clip& clip, double meanLength,
                                                            const std::optional<PerceptionGraph>& graph,
                                                            const std::optional<ClipQualityReport>& report,
                                                            double loudnessTarget)
{
    return score(clip, meanLength, ShotsOverlapping(graph), report, loudnessTarget);
}

QMap<CompareMetric, double> ComparativeAnalysisStore::score(const Clip& clip, double meanLength,
                                                            const ShotsOverlapping& shots,
                                                            const std::optional<ClipQualityReport>& report,
                                                            double loudnessTarget)
{
    QMap<CompareMetric, double> s;
    const double d = double(clip.durationFrames);
    s[CompareMetric::pacing] =
        meanLength > 0 ? 100.0 * (1.0 - std::min(std::abs(d - meanLength) / meanLength, 1.0)) : kUnmeasured;

    const PerceptionShot* shot = shots.first(clip.timelineStartFrame, clip.timelineStartFrame + clip.durationFrames);
    s[CompareMetric::colorBalance] =
        shot ? std::clamp(100.0 * (1.0 - std::abs(shot->dominantWarmth)), 0.0, 100.0) : kUnmeasured;
    s[CompareMetric::audioLevels] = !shot
        ? kUnmeasured
        : (shot->audioPresent ? std::clamp(100.0 - 5.0 * std::abs(shot->audioRMS - loudnessTarget), 0.0, 100.0) : 0.0);

    s[CompareMetric::exposure] = report ? (report->exposure == ExposureFlag::normal ? 100.0 : 45.0) : kUnmeasured;
    s[CompareMetric::stability] = report ? 100.0 * report->stability : kUnmeasured;
    s[CompareMetric::sharpness] = report ? 100.0 * report->sharpness : kUnmeasured;
    // Outside numbers (a stored graph, a report) may not be finite: such a score
    // counts as unmeasured, never as a value.
    for (double& v : s)
        if (!std::isfinite(v))
            v = kUnmeasured;
    return s;
}

std::pair<double, double> ComparativeAnalysisStore::means(const CompareClip& a, const CompareClip& b)
{
    double sumA = 0, sumB = 0;
    int n = 0;
    for (const CompareMetric metric : allCases<CompareMetric>()) {
        const double va = a.scores.value(metric, kUnmeasured);
        const double vb = b.scores.value(metric, kUnmeasured);
        if (!std::isfinite(va) || !std::isfinite(vb))
            continue;
        sumA += va;
        sumB += vb;
        ++n;
    }
    if (n == 0)
        return {kUnmeasured, kUnmeasured};
    return {sumA / n, sumB / n};
}

std::optional<int> ComparativeAnalysisStore::winnerIndex(const CompareClip& a, const CompareClip& b)
{
    const auto [ma, mb] = means(a, b);
    if (!(std::abs(ma - mb) > kWinningMargin))
        return std::nullopt;
    return ma > mb ? 0 : 1;
}

bool ComparativeAnalysisStore::analyze()
{
    const auto timeline = m_store.currentTimeline();
    if (m_isAnalyzing || !timeline)
        return false;
    const auto pair = selectedPair(*timeline, m_store.selectedClipIDs());
    if (!pair)
        return false;
    const quint64 run = ++m_run;
    m_runA = pair->first;
    m_runB = pair->second;
    m_clipA = entryFor(m_runA);
    m_clipB = entryFor(m_runB);
    m_winner.reset();
    m_analyzed = false;
    m_isAnalyzing = true;
    m_measured.clear();
    m_pending = 1; // released below, once every piece of work has been started
    Q_EMIT changed();

    const QList<MediaAsset> assets = m_store.project() ? m_store.project()->mediaAssets : QList<MediaAsset>();
    const auto& reports = m_store.analysis().clipQualityReports();
    const double fps = timeline->frameRate > 0 && std::isfinite(timeline->frameRate) ? timeline->frameRate : 30.0;
    for (int side = 0; side < 2; ++side) {
        const Clip& clip = side == 0 ? m_runA : m_runB;
        const MediaAsset* asset = assetOf(assets, clip);
        if (!asset || asset->filePath.isEmpty())
            continue;
        ++m_pending;
        FutureThen::onLater(m_thumbnails(asset->filePath, double(clip.sourceInFrame) / fps), this,
                            [this, run, side](QImage image) {
                                if (run != m_run)
                                    return;
                                (side == 0 ? m_clipA : m_clipB)->thumbnail = std::move(image);
                                finishRun(run);
                            });
        if (reports.contains(clip.id))
            continue;
        ++m_pending;
        FutureThen::onLater(m_analyzer(clip.id, asset->filePath), this,
                            [this, run, id = clip.id](std::optional<ClipQualityReport> r) {
                                if (run != m_run)
                                    return;
                                if (r)
                                    m_measured.insert(id, *r);
                                finishRun(run);
                            });
    }
    finishRun(run);
    return true;
}

void ComparativeAnalysisStore::finishRun(quint64 run)
{
    if (run != m_run || --m_pending > 0)
        return;
    if (!m_measured.isEmpty()) {
        auto all = m_store.analysis().clipQualityReports();
        for (auto it = m_measured.cbegin(); it != m_measured.cend(); ++it)
            all.insert(it.key(), it.value());
        m_store.analysis().setClipQualityReports(std::move(all));
    }
    const auto timeline = m_store.currentTimeline();
    double meanLength = 0;
    qsizetype count = 0;
    if (timeline) {
        for (const Clip& clip : timeline->primaryStoryline) {
            if (ClipKind::isGap(clip.type))
                continue;
            meanLength += double(clip.durationFrames);
            ++count;
        }
    }
    meanLength = count > 0 ? meanLength / double(count) : 0;
    const auto& graph = m_store.analysis().perceptionGraph();
    const auto& reports = m_store.analysis().clipQualityReports();
    const double target = m_loudnessTarget();
    auto reportOf = [&reports](const Clip& clip) -> std::optional<ClipQualityReport> {
        const auto it = reports.constFind(clip.id);
        return it == reports.constEnd() ? std::nullopt : std::optional(*it);
    };
    const ShotsOverlapping shots(graph);
    m_clipA->scores = score(m_runA, meanLength, shots, reportOf(m_runA), target);
    m_clipB->scores = score(m_runB, meanLength, shots, reportOf(m_runB), target);
    m_winner = winnerIndex(*m_clipA, *m_clipB);
    m_analyzed = true;
    m_isAnalyzing = false;
    Q_EMIT changed();
}

void ComparativeAnalysisStore::swap()
{
    if (m_isAnalyzing || !m_clipA || !m_clipB)
        return;
    std::swap(m_clipA, m_clipB);
    std::swap(m_runA, m_runB);
    if (m_winner)
        m_winner = 1 - *m_winner;
    Q_EMIT changed();
}

bool ComparativeAnalysisStore::useWinner()
{
    if (!m_winner || !m_clipA || !m_clipB)
        return false;
    const QString winnerID = (*m_winner == 0 ? m_clipA : m_clipB)->clipID;
    const QString otherID = (*m_winner == 0 ? m_clipB : m_clipA)->clipID;
    const auto timeline = m_store.currentTimeline();
    if (!timeline)
        return false;
    const Clip* winnerClip = nullptr;
    const Clip* otherClip = nullptr;
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips}) {
        for (const Clip& clip : *list) {
            if (clip.id == winnerID)
                winnerClip = &clip;
            else if (clip.id == otherID)
                otherClip = &clip;
        }
    }
    if (!winnerClip)
        return false;
    const auto group = winnerClip->details().auditionGroupID;
    const auto pick = winnerClip->details().auditionPickIndex;
    const bool sameAudition = group && pick && otherClip && otherClip->details().auditionGroupID == group;
    if (sameAudition)
        m_store.setAuditionActive(*group, *pick);
    m_store.setSelectedClipIDs({winnerID});
    return true;
}

} // namespace oryn
