#include "Core/Store/Audio/SilenceReviewModel.h"

#include "Core/Engine/Audio/SilenceScan.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timecode.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorOverlayStore.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/JobSlot.h"

#include <cmath>

namespace oryn {

SilenceReviewModel::SilenceReviewModel(EditorStore& store, double thresholdDB, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_overlay(EditorOverlayStore::of(store))
    , m_threshold(std::isfinite(thresholdDB) ? thresholdDB : -40.0)
    , m_job(std::make_unique<JobSlot<QList<SilenceDetectionResult>>>())
{
    connect(&m_overlay, &EditorOverlayStore::changed, this, &SilenceReviewModel::changed);
    connect(&m_overlay, &EditorOverlayStore::silenceResultsOutdated, this, [this] {
        m_store.analysis().setSilenceRegions({});
        m_message = QStringLiteral("The timeline changed since the scan. Scan again to review its silences.");
        Q_EMIT changed();
    });
    m_job->setProgressHandler([this](float f) {
        m_progress = f;
        Q_EMIT changed();
    });
}

SilenceReviewModel::~SilenceReviewModel() = default;

bool SilenceReviewModel::isScanning() const
{
    return m_job->isRunning();
}

const QList<SilenceDetectionResult>& SilenceReviewModel::results() const
{
    return m_overlay.silenceResults();
}

double SilenceReviewModel::frameRate() const
{
    const auto t = m_store.currentTimeline();
    return t && std::isfinite(t->frameRate) ? t->frameRate : 30.0;
}

void SilenceReviewModel::scan()
{
    const std::optional<Timeline> t = m_store.currentTimeline();
    m_message.clear();
    if (!t) {
        m_message = QStringLiteral("Open a timeline to look for silences.");
        Q_EMIT changed();
        return;
    }
    QHash<QString, QString> paths;
    for (const MediaAsset& a : m_store.mediaAssets())
        if (!a.filePath.isEmpty())
            paths.insert(a.id, a.filePath);
    const Timeline timeline = *t;
    const double threshold = m_threshold;
    m_progress = 0;
    m_job->start(
        [timeline, paths, threshold](JobContext& job) {
            return SilenceScan::scan(timeline, paths, threshold, kMinimumFrames, [&job](double f) {
                job.setProgress(float(f));
                return !job.isCancelled();
            });
        },
        [this, timeline](const QList<SilenceDetectionResult>& found) {
            // Silences found in a cut the document no longer holds name nothing in it.
            if (m_store.currentTimeline() != timeline) {
                m_message = QStringLiteral("The timeline changed during the scan. Scan again to review its silences.");
                Q_EMIT changed();
                return;
            }
            m_overlay.setSilenceResults(found);
            QList<SilenceRegion> regions;
            for (const SilenceDetectionResult& r : found)
                regions.append({r.id, r.startFrame, r.startFrame + r.durationFrames, m_threshold});
            m_store.analysis().setSilenceRegions(regions);
            if (found.isEmpty())
                m_message = QStringLiteral("No silences found.");
            Q_EMIT changed();
        });
    Q_EMIT changed();
}

void SilenceReviewModel::cancel()
{
    m_job->cancel();
    Q_EMIT changed();
}

void SilenceReviewModel::toggle(const QString& id)
{
    for (const SilenceDetectionResult& r : m_overlay.silenceResults())
        if (r.id == id)
            m_overlay.setSilenceApproved(id, !r.approved);
}

qsizetype SilenceReviewModel::approvedCount() const
{
    qsizetype n = 0;
    for (const SilenceDetectionResult& r : results())
        n += r.approved ? 1 : 0;
    return n;
}

qint64 SilenceReviewModel::totalSavedFrames() const
{
    qint64 n = 0;
    for (const SilenceDetectionResult& r : results())
        n += r.approved ? r.durationFrames : 0;
    return n;
}

QString SilenceReviewModel::savedLabel(qint64 frames, double frameRate)
{
    return Timecode::readout(frames, frameRate, u"m:ss");
}

bool SilenceReviewModel::cleanUp()
{
    const std::optional<Timeline> before = m_store.currentTimeline();
    if (!before || approvedCount() == 0)
        return false;
    const Timeline after = SilenceScan::removeSilences(*before, results());
    // The candidates go first: the edit below makes them outdated, which is not news.
    m_overlay.setSilenceResults({});
    m_store.analysis().setSilenceRegions({});
    if (after != *before)
        m_store.execute(std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Clean Up Dialogue"), *before,
                                                                        after, false));
    return true;
}

} // namespace oryn
