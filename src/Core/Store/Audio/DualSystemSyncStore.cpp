/*
 * Finds, for each picture asset, the sound file whose audio correlates best with it, and reports
 * the pairs with either measured offsets or one offset set by hand. autoDetect queues one
 * bestMatch job per picture asset and gathers the results by index in m_running; m_pending counts
 * the jobs still out, and the last result publishes the whole list to m_candidates. Readers go
 * through candidates(), which applies the chosen method when asked, so switching methods needs no
 * new detection.
 */
#include "Core/Store/Audio/DualSystemSyncStore.h"

#include "Core/Engine/Audio/AudioSyncOffset.h"
#include "Core/Models/Media/MediaAsset.h"

#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

QString newID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

DualSystemSyncStore::DualSystemSyncStore(JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_jobs(jobs)
{
}

DualSystemSyncStore::~DualSystemSyncStore() = default;

// The job slot's figure is passed on only during a run, so an idle or cancelled store reads 0.
float DualSystemSyncStore::progress() const
{
    return m_detecting ? m_jobs.progress() : 0.0f;
}

QList<DualSyncCandidate> DualSystemSyncStore::candidates() const
{
    if (m_method != DualSyncMethod::manual)
        return m_candidates;
    // Manual mode rewrites a copy: m_candidates keeps the measured offsets and failures, and they
    // show again once waveform correlation is chosen.
    QList<DualSyncCandidate> result = m_candidates;
    for (DualSyncCandidate& c : result) {
        // A picture asset without a sound file to try has nothing to pair by hand.
        if (c.audioAssetID.isEmpty())
            continue;
        // Pairs that found no match become synced here too, using the sound file bestMatch filled
        // in. The confidence stays as the detection left it.
        c.method = DualSyncMethod::manual;
        c.offsetSeconds = m_manual;
        c.status = DualSyncCandidate::SyncStatus::synced;
        c.failure.clear();
    }
    return result;
}

QList<DualSyncCandidate> DualSystemSyncStore::matched() const
{
    QList<DualSyncCandidate> result;
    // Filters what candidates() returns, not m_candidates, so in manual mode every pair with a
    // sound file counts as matched.
    for (const DualSyncCandidate& c : candidates()) {
        if (c.status == DualSyncCandidate::SyncStatus::synced)
            result.append(c);
    }
    return result;
}

std::optional<QString> DualSystemSyncStore::unavailableReason(DualSyncMethod method)
{
    switch (method) {
    case DualSyncMethod::timecode:
        return QStringLiteral("Timecode sync is not available: the files' timecode is not read. Use Waveform "
                              "Correlation or Manual Offset.");
    case DualSyncMethod::clapDetection:
        return QStringLiteral("Clap/slate detection is not available. Waveform Correlation lines up on the clap "
                              "too.");
    // Leaving the switch without a reason is what lets setSelectedMethod accept these two.
    case DualSyncMethod::waveformCorrelation:
    case DualSyncMethod::manual: break;
    }
    return std::nullopt;
}

void DualSystemSyncStore::setSelectedMethod(DualSyncMethod method)
{
    if (m_method == method || unavailableReason(method))
        return;
    m_method = method;
    Q_EMIT changed();
}

void DualSystemSyncStore::setManualOffsetSeconds(double seconds)
{
    // NaN equals nothing, itself included, so without the finite test it would be stored and then
    // signal a change on every call.
    if (!std::isfinite(seconds) || m_manual == seconds)
        return;
    m_manual = seconds;
    Q_EMIT changed();
}

void DualSystemSyncStore::setSearchRangeSeconds(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    // Clamping comes before the comparison, so asking for 500 when the range is already 180
    // changes nothing and emits nothing.
    seconds = std::clamp(seconds, 1.0, kMaxRangeSeconds);
    if (m_range == seconds)
        return;
    m_range = seconds;
    Q_EMIT changed();
}

void DualSystemSyncStore::setMuteCameraAudio(bool mute)
{
    if (m_muteCamera == mute)
        return;
    m_muteCamera = mute;
    Q_EMIT changed();
}

QList<MediaAsset> DualSystemSyncStore::pictureAssets(const QList<MediaAsset>& assets)
{
    QList<MediaAsset> result;
    for (const MediaAsset& a : assets) {
        if (a.type == NLEMediaAssetType::video)
            result.append(a);
    }
    return result;
}

QList<MediaAsset> DualSystemSyncStore::soundFiles(const QList<MediaAsset>& assets)
{
    QList<MediaAsset> result;
    for (const MediaAsset& a : assets) {
        if (a.type == NLEMediaAssetType::audio)
            result.append(a);
    }
    return result;
}

// Correlates the picture's sound with each file, scores the offset found and keeps the best score.
// It is static and works only on its arguments, so a job can run it without touching the store.
DualSyncCandidate DualSystemSyncStore::bestMatch(const MediaAsset& picture, const QList<MediaAsset>& sounds,
                                                 double rangeSeconds, JobContext* job)
{
    DualSyncCandidate best;
    best.id = newID();
    best.videoClipName = picture.name;
    best.videoAssetID = picture.id;
    if (sounds.isEmpty()) {
        best.audioFileName = QStringLiteral("No audio file");
        best.failure = QStringLiteral("No audio file in the project.");
        return best;
    }
    // The first file stands in until a match replaces it. A picture asset that cannot be read or
    // finds no match therefore still carries a pair for the manual method.
    best.audioFileName = sounds.first().name;
    best.audioAssetID = sounds.first().id;
    const auto cancel = job ? job->cancelFlag() : nullptr;
    // The picture's sound is read once and compared with each file in turn.
    auto reference = AudioSyncOffset::readMono(picture.filePath, AudioSyncOffset::kAnalysisRate,
                                               AudioSyncOffset::kMaxAnalysisSeconds, cancel.get());
    if (!reference) {
        best.failure = reference.error();
        return best;
    }
    // Set in advance as the result when no file matches; an accepted match clears it.
    best.failure = QStringLiteral("No recording matches its sound within \u00b1%1 s.").arg(rangeSeconds, 0, 'f', 0);
    for (qsizetype i = 0; i < sounds.size(); ++i) {
        if (cancel && cancel->load())
            break;
        // Counts the files already dealt with: for four files the steps are 0, 0.25, 0.5 and 0.75,
        // and 1 follows after the loop.
        if (job)
            job->setProgress(float(i) / float(sounds.size()));
        const auto other = AudioSyncOffset::readMono(sounds[i].filePath, AudioSyncOffset::kAnalysisRate,
                                                     AudioSyncOffset::kMaxAnalysisSeconds, cancel.get());
        if (!other)
            continue;
        const auto match = AudioSyncOffset::find(*reference, *other, AudioSyncOffset::kAnalysisRate, rangeSeconds);
        if (!match)
            continue;
        // The offset goes from seconds to whole samples, the unit similarityAt takes. At 1000
        // samples a second, for example, 0.2504 s gives lag 250.
        const qint64 lag = qint64(std::llround(match->offsetSeconds * AudioSyncOffset::kAnalysisRate));
        const double confidence = std::clamp(AudioSyncOffset::similarityAt(*reference, *other, lag), 0.0, 1.0);
        // The first match is taken whatever its confidence, since the status is not yet synced.
        // Later ones must be strictly better: with 0.8, 0.8 and 0.9 the first file is kept over
        // the second, then the third wins.
        if (best.status == DualSyncCandidate::SyncStatus::synced && !(confidence > best.confidence))
            continue;
        best.id = newID();
        best.audioFileName = sounds[i].name;
        best.audioAssetID = sounds[i].id;
        best.offsetSeconds = match->offsetSeconds;
        best.confidence = confidence;
        best.status = DualSyncCandidate::SyncStatus::synced;
        best.failure.clear();
    }
    if (job)
        job->setProgress(1.0f);
    return best;
}

void DualSystemSyncStore::autoDetect(const QList<MediaAsset>& assets)
{
    // The earlier run has to be dropped before the state is reset: a late result from it would
    // land in the new m_running and count down the new m_pending.
    m_jobs.cancel();
    m_candidates.clear();
    const QList<MediaAsset> pictures = pictureAssets(assets);
    const QList<MediaAsset> sounds = soundFiles(assets);
    // Sized up front so that each job can write its own slot. Jobs may finish in any order and the
    // list still follows the order of the picture assets.
    m_running = QList<DualSyncCandidate>(pictures.size());
    m_pending = int(pictures.size());
    m_detecting = m_pending > 0;
    // The jobs get a copy, so changing the search range during a run affects only the next one.
    const double range = m_range;
    m_jobs.setProgressHandler([this](float) { Q_EMIT changed(); });
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const MediaAsset picture = pictures[i];
        auto job = m_jobs.add(
            [picture, sounds, range](JobContext& context) { return bestMatch(picture, sounds, range, &context); },
            [this, i](DualSyncCandidate candidate) {
                m_running[i] = std::move(candidate);
                // With three picture assets the count goes 3, 2, 1, 0, and only the last step
                // publishes. Until then candidates() stays empty.
                if (--m_pending == 0) {
                    m_candidates = m_running;
                    m_detecting = false;
                }
                Q_EMIT changed();
            });
        (void)job;
    }
    // Also emitted when there are no picture assets, because the old candidates have been cleared.
    Q_EMIT changed();
}

void DualSystemSyncStore::cancel()
{
    if (!m_detecting)
        return;
    // Results gathered so far stay unpublished, and autoDetect already emptied m_candidates, so a
    // cancelled run leaves no candidates.
    m_jobs.cancel();
    m_detecting = false;
    m_pending = 0;
    Q_EMIT changed();
}

} // namespace oryn
