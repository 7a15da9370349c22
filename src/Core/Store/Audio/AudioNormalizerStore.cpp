/*
 * Measures the loudness of a list of media files in background jobs and turns each report into a
 * result row. analyze starts one job per asset, finishOne collects the rows and ends the run when
 * the last arrives, and applyNormalization hands the selected rows to a callback. The target, peak
 * limit and mode are read when analyze starts, so changing them later does not alter existing
 * rows.
 */
#include "Core/Store/Audio/AudioNormalizerStore.h"

#include "Core/Engine/Audio/LoudnessMeter.h"
#include "Core/Models/Media/MediaAsset.h"

#include <algorithm>
#include <cmath>

namespace oryn {

// Measurements decode whole files, so they run as media jobs.
AudioNormalizerStore::AudioNormalizerStore(QObject* parent)
    : QObject(parent)
{
}

AudioNormalizerStore::~AudioNormalizerStore() = default;

double AudioNormalizerStore::progress() const
{
    // Guards the division before the first run and for an empty list; three of four files done
    // gives 0.75.
    return m_total > 0 ? double(m_finished) / m_total : 0.0;
}

void AudioNormalizerStore::setTarget(LoudnessTarget target)
{
    if (target == m_target)
        return;
    m_target = target;
    Q_EMIT changed();
}

void AudioNormalizerStore::setCustomTargetLUFS(double lufs)
{
    // NaN would pass through the clamp and then differ from itself on each comparison, so it is
    // refused first.
    if (!std::isfinite(lufs))
        return;
    lufs = std::clamp(lufs, -70.0, 0.0);
    if (lufs == m_customTargetLUFS)
        return;
    m_customTargetLUFS = lufs;
    Q_EMIT changed();
}

void AudioNormalizerStore::setTruePeakLimit(double dbtp)
{
    if (!std::isfinite(dbtp))
        return;
    dbtp = std::clamp(dbtp, -20.0, 0.0);
    if (dbtp == m_truePeakLimit)
        return;
    m_truePeakLimit = dbtp;
    Q_EMIT changed();
}

void AudioNormalizerStore::setNormalizeMode(NormalizeMode mode)
{
    if (mode == m_normalizeMode)
        return;
    m_normalizeMode = mode;
    Q_EMIT changed();
}

double AudioNormalizerStore::effectiveTarget() const
{
    return targetLUFS(m_target, m_customTargetLUFS);
}

QList<ClipLoudnessResult> AudioNormalizerStore::selectedResults() const
{
    QList<ClipLoudnessResult> selected;
    for (const ClipLoudnessResult& row : m_results)
        if (row.selected)
            selected.push_back(row);
    return selected;
}

void AudioNormalizerStore::setSelected(const QString& rowId, bool selected)
{
    using Status = ClipLoudnessResult::NormStatus;
    for (ClipLoudnessResult& row : m_results) {
        if (row.id != rowId)
            continue;
        // Rows with no usable loudness cannot be selected, though deselecting them is allowed.
        if (selected && (row.status == Status::notMeasured || row.status == Status::silent))
            return;
        if (row.selected != selected) {
            row.selected = selected;
            Q_EMIT changed();
        }
        return;
    }
}

void AudioNormalizerStore::cancel()
{
    // Rows already finished stay in m_results; analyze clears them itself.
    m_jobs.cancel();
    if (m_isAnalyzing) {
        m_isAnalyzing = false;
        Q_EMIT changed();
    }
}

void AudioNormalizerStore::analyze(const QList<MediaAsset>& assets)
{
    // Ends the previous run first, so its rows don't mix with the new list or count towards the
    // new total.
    cancel();
    const NormalizationSettings settings{effectiveTarget(), m_truePeakLimit, m_normalizeMode};
    m_results.clear();
    // The total must be set before jobs are added, since finishOne compares against it to detect
    // the end.
    m_total = int(assets.size());
    m_finished = 0;
    m_isAnalyzing = !assets.isEmpty();
    Q_EMIT changed();
    for (const MediaAsset& asset : assets) {
        m_jobs.add(
            [path = asset.filePath, frameRate = asset.frameRate](JobContext& context) {
                return LoudnessMeter::measure(path, frameRate, AudioAnalysisTask::progressOf(context));
            },
            [this, asset, settings](const LoudnessReport& report) { finishOne(asset, report, settings); });
    }
}

void AudioNormalizerStore::finishOne(const MediaAsset& asset, const LoudnessReport& report,
                                     const NormalizationSettings& settings)
{
    m_results.push_back(makeLoudnessRow(asset, report, settings));
    ++m_finished;
    if (m_finished == m_total) {
        // Rows arrive in the order the jobs report, so they are sorted by name once all are in;
        // equal names keep their arrival order.
        std::stable_sort(
            m_results.begin(), m_results.end(),
            [](const ClipLoudnessResult& a, const ClipLoudnessResult& b) { return a.clipName < b.clipName; });
        m_isAnalyzing = false;
    }
    Q_EMIT changed();
}

void AudioNormalizerStore::applyNormalization(const std::function<void(const QList<ClipLoudnessResult>&)>& onApply)
{
    // The callback runs between the two signals and receives copies, so changing its rows does not
    // alter m_results.
    m_isApplying = true;
    Q_EMIT changed();
    if (onApply)
        onApply(selectedResults());
    m_isApplying = false;
    Q_EMIT changed();
}

} // namespace oryn
