/*
 * Measures the loudness of the timeline's clips and keeps a row with an adjustable gain for each.
 * analyze drops the previous run, resets the counters and queues one job per clip; finishOne turns
 * each report into a row and closes the run when m_finished reaches m_total. The gain methods then
 * edit those rows, and gains() hands them on by clip id. Selection and target are separate from
 * the rows and survive a new analysis.
 */
#include "Core/Store/Audio/GainStagingStore.h"

#include "Core/Engine/Audio/AudioAnalysisTask.h"
#include "Core/Engine/Audio/LoudnessMeter.h"
#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"

#include <algorithm>
#include <cmath>

namespace oryn {

// Measurements decode whole files, so they run as media jobs.
GainStagingStore::GainStagingStore(QObject* parent)
    : QObject(parent)
{
}

GainStagingStore::~GainStagingStore() = default;

double GainStagingStore::progress() const
{
    // The cast avoids integer division: 3 of 4 gives 0.75. With no jobs the result is 0.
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
    // Rows already measured stay, in the order they arrived, since sorting happens only when a run
    // completes.
    m_jobs.cancel();
    if (m_isAnalyzing) {
        m_isAnalyzing = false;
        Q_EMIT changed();
    }
}

void GainStagingStore::analyze(const Timeline& timeline, const QList<MediaAsset>& assets)
{
    // Must precede the reset: a late result of the old run would add a stray row and raise the new
    // m_finished.
    cancel();
    const QList<GainStagingJob> jobs = gainStagingJobs(timeline, assets);
    m_tracks.clear();
    m_total = int(jobs.size());
    m_finished = 0;
    m_isAnalyzing = !jobs.isEmpty();
    Q_EMIT changed();
    for (const GainStagingJob& job : jobs) {
        m_jobs.add(
            [job](JobContext& context) {
                const AnalysisProgress progress = AudioAnalysisTask::progressOf(context);
                // A clip without a file still returns a report, because the run ends only when
                // every job has been counted.
                if (job.filePath.isEmpty())
                    return LoudnessReport::notMeasured();
                // An empty or reversed range falls through to measuring the whole file.
                if (job.endSeconds > job.startSeconds)
                    return LoudnessMeter::measureRange(job.filePath, job.startSeconds, job.endSeconds, progress);
                return LoudnessMeter::measure(job.filePath, 1.0, progress);
            },
            [this, job](const LoudnessReport& report) { finishOne(job, report); });
    }
}

void GainStagingStore::finishOne(const GainStagingJob& job, const LoudnessReport& report)
{
    m_tracks.push_back(trackGainInfo(job, report));
    ++m_finished;
    if (m_finished == m_total) {
        // Jobs finish in any order, so the rows are sorted once at the end; clips with equal names
        // keep their order of arrival.
        std::stable_sort(m_tracks.begin(), m_tracks.end(),
                         [](const TrackGainInfo& a, const TrackGainInfo& b) { return a.clipName < b.clipName; });
        m_isAnalyzing = false;
    }
    Q_EMIT changed();
}

// Uses the caller's target, not m_targetLUFS. Selected ids without a row are ignored, and one
// signal covers all the changed rows.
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
    // Rows sharing an id collapse into one entry, with the later row's gain.
    for (const TrackGainInfo& row : m_tracks)
        result.insert(row.id, row.gainAdjust);
    return result;
}

} // namespace oryn
