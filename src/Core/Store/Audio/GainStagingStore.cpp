#include "Core/Store/Audio/GainStagingStore.h"

#include "Core/Engine/Audio/AudioAnalysisTask.h"
#include "Core/Engine/Audio/LoudnessMeter.h"
#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Core/Models/MediaAsset.h"
#include "Core/Models/Timeline.h"

#include "Platform/Foundation/MainThreadContext.h"
#include "Platform/Foundation/WorkPools.h"

#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace oryn {

// Measurements decode whole files, so they run on the bounded media pool.
GainStagingStore::GainStagingStore(QObject* parent)
    : QObject(parent)
{
}

GainStagingStore::~GainStagingStore()
{
    for (QFuture<LoudnessReport>& future : m_running)
        future.cancel();
    for (QFuture<LoudnessReport>& future : m_running)
        future.waitForFinished();
}

double GainStagingStore::progress() const
{
    return m_total > 0 ? double(m_finished) / m_total : 0.0;
}

void GainStagingStore::setTargetLUFS(double lufs)
{
    if (!std::isfinite(lufs))
        return;
    lufs = std::clamp(lufs, -70.0, 0.0);
    if (lufs == m_targetLUFS)
        return;
    m_targetLUFS = lufs;
    Q_EMIT changed();
}

void GainStagingStore::setSelected(const QString& id, bool selected)
{
    if (selected == m_selectedIDs.contains(id))
        return;
    if (selected)
        m_selectedIDs.insert(id);
    else
        m_selectedIDs.remove(id);
    Q_EMIT changed();
}

void GainStagingStore::setGain(const QString& id, double gainDB)
{
    if (!std::isfinite(gainDB))
        return;
    gainDB = std::clamp(gainDB, -ClipLoudnessResult::kMaxGainDB, ClipLoudnessResult::kMaxGainDB);
    for (TrackGainInfo& row : m_tracks) {
        if (row.id == id && row.gainAdjust != gainDB) {
            row.gainAdjust = gainDB;
            Q_EMIT changed();
            return;
        }
    }
}

void GainStagingStore::cancel()
{
    for (QFuture<LoudnessReport>& future : m_running)
        future.cancel();
    m_running.clear();
    ++m_generation;
    if (m_isAnalyzing) {
        m_isAnalyzing = false;
        Q_EMIT changed();
    }
}

void GainStagingStore::analyze(const Timeline& timeline, const QList<MediaAsset>& assets)
{
    cancel();
    const quint64 generation = m_generation;
    const QList<GainStagingJob> jobs = gainStagingJobs(timeline, assets);
    m_tracks.clear();
    m_total = int(jobs.size());
    m_finished = 0;
    m_isAnalyzing = !jobs.isEmpty();
    Q_EMIT changed();
    for (const GainStagingJob& job : jobs) {
        QFuture<LoudnessReport> future = runAudioAnalysis(WorkPools::media(), [job](const AnalysisProgress& progress) {
            if (job.filePath.isEmpty())
                return LoudnessReport::notMeasured();
            if (job.endSeconds > job.startSeconds)
                return LoudnessMeter::measureRange(job.filePath, job.startSeconds, job.endSeconds, progress);
            return LoudnessMeter::measure(job.filePath, 1.0, progress);
        });
        m_running.push_back(future);
        future.then(mainThreadContext(), [this, self = QPointer(this), generation, job](const LoudnessReport& report) {
            if (self)
                finishOne(generation, job, report);
        });
    }
}

void GainStagingStore::finishOne(quint64 generation, const GainStagingJob& job, const LoudnessReport& report)
{
    if (generation != m_generation)
        return;
    m_tracks.push_back(trackGainInfo(job, report));
    ++m_finished;
    if (m_finished == m_total) {
        std::stable_sort(m_tracks.begin(), m_tracks.end(),
                         [](const TrackGainInfo& a, const TrackGainInfo& b) { return a.clipName < b.clipName; });
        m_running.clear();
        m_isAnalyzing = false;
    }
    Q_EMIT changed();
}

void GainStagingStore::normalizeSelected(double target)
{
    bool any = false;
    for (TrackGainInfo& row : m_tracks) {
        if (m_selectedIDs.contains(row.id)) {
            row.gainAdjust = normalizedGain(row, target);
            any = true;
        }
    }
    if (any)
        Q_EMIT changed();
}

void GainStagingStore::normalizeAll(double target)
{
    for (TrackGainInfo& row : m_tracks)
        row.gainAdjust = normalizedGain(row, target);
    Q_EMIT changed();
}

void GainStagingStore::resetAll()
{
    for (TrackGainInfo& row : m_tracks)
        row.gainAdjust = 0;
    Q_EMIT changed();
}

QMap<QString, double> GainStagingStore::gains() const
{
    QMap<QString, double> result;
    for (const TrackGainInfo& row : m_tracks)
        result.insert(row.id, row.gainAdjust);
    return result;
}

} // namespace oryn
