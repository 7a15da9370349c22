/*
 * Keeps the audio sync panel's values and runs the detection that suggests an offset between two
 * files. Setters go through set(), which drops non-finite numbers and signals only real changes.
 * The offset is held in milliseconds whatever unit is selected, and the unit matters only when it
 * is read or labelled. A detected offset is kept apart from the offset in use until applyDetected
 * copies it over.
 */
#include "Core/Store/Audio/AudioSyncOffsetStore.h"

#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <QUuid>

#include <cmath>
#include <cstdio>

namespace oryn {

AudioSyncOffsetStore::AudioSyncOffsetStore(JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_job(jobs)
{
    for (const char* name : {"Left (Ch 1)", "Right (Ch 2)", "Mic (Ch 3)", "Line (Ch 4)"}) {
        m_delays.append({.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                         .channelName = QString::fromLatin1(name),
                         .delayMs = 0,
                         .isEnabled = true});
    }
    // Progress that arrives after a cancel or a finish is ignored, so it cannot overwrite the
    // settled state.
    m_job.setProgressHandler([this](float fraction) {
        if (m_detecting)
            set(m_progress, fraction);
    });
}

AudioSyncOffsetStore::~AudioSyncOffsetStore() = default;

void AudioSyncOffsetStore::set(auto& field, auto value)
{
    // Decided at compile time, so the finite check exists only for floating-point values and not
    // for the switches or the unit.
    if constexpr (std::is_floating_point_v<decltype(value)>) {
        if (!std::isfinite(value))
            return;
    }
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
}

void AudioSyncOffsetStore::setVideoToAudioOffsetMs(double ms)
{
    set(m_offsetMs, ms);
}

void AudioSyncOffsetStore::setOffsetUnit(SyncOffsetUnit unit)
{
    set(m_unit, unit);
}

void AudioSyncOffsetStore::setChannelEnabled(int index, bool enabled)
{
    // An index outside the channel list is ignored without a signal.
    if (index >= 0 && index < m_delays.size())
        set(m_delays[index].isEnabled, enabled);
}

void AudioSyncOffsetStore::setChannelDelayMs(int index, double ms)
{
    if (index >= 0 && index < m_delays.size())
        set(m_delays[index].delayMs, ms);
}

void AudioSyncOffsetStore::setEnableDriftCompensation(bool on)
{
    set(m_drift, on);
}

void AudioSyncOffsetStore::setDriftPPM(double ppm)
{
    set(m_driftPPM, ppm);
}

void AudioSyncOffsetStore::setLockToTimecode(bool on)
{
    set(m_lock, on);
}

double AudioSyncOffsetStore::offsetInSelectedUnit() const
{
    // Nothing is rounded. At a rate of 25 frames per second, 100 ms would give 100 / 40 = 2.5
    // frames, and at 48000 samples per second 10 ms would give 480 samples.
    switch (m_unit) {
    case SyncOffsetUnit::milliseconds: return m_offsetMs;
    case SyncOffsetUnit::frames: return m_offsetMs / (1000.0 / kFrameRateFPS);
    case SyncOffsetUnit::samples: return m_offsetMs / 1000.0 * double(kSampleRate);
    }
    return m_offsetMs;
}

QString AudioSyncOffsetStore::offsetLabel() const
{
    char text[64];
    // The sign is always printed, so 12.34 ms reads "+12.3 ms" and zero reads "+0.0 ms". Text too
    // long for the buffer is cut off by snprintf.
    switch (m_unit) {
    case SyncOffsetUnit::milliseconds: std::snprintf(text, sizeof text, "%+.1f ms", m_offsetMs); break;
    case SyncOffsetUnit::frames: std::snprintf(text, sizeof text, "%+.2f fr", offsetInSelectedUnit()); break;
    case SyncOffsetUnit::samples: std::snprintf(text, sizeof text, "%+.0f smp", offsetInSelectedUnit()); break;
    }
    return QString::fromLatin1(text);
}

// Clears the numbers only: the unit, the switches and the detected offset stay. Each value that
// really changes emits its own signal.
void AudioSyncOffsetStore::resetAll()
{
    set(m_offsetMs, 0.0);
    for (ChannelDelay& delay : m_delays)
        set(delay.delayMs, 0.0);
    set(m_driftPPM, 0.0);
}

void AudioSyncOffsetStore::applyDetected()
{
    if (m_detected)
        set(m_offsetMs, *m_detected);
}

void AudioSyncOffsetStore::autoDetect(const QString& referencePath, const QString& targetPath)
{
    // The fields are written directly instead of through set(), so listeners get one signal with
    // the old result already gone. m_detecting must be true before the job starts, or the progress
    // handler would drop its reports.
    m_detecting = true;
    m_detected.reset();
    m_confidence = 0;
    m_progress = 0;
    m_failure.clear();
    Q_EMIT changed();
    m_job.start(
        [referencePath, targetPath](JobContext& job) {
            // The flag is held in a local for the whole call because correlate gets only a bare
            // pointer to it.
            const auto cancel = job.cancelFlag();
            return SyncOffsetAnalysis::correlate(referencePath, targetPath, kDetectRangeMs, kSampleRate, cancel.get(),
                                                 [&job](float fraction) { job.setProgress(fraction); });
        },
        [this](SyncOffsetAnalysis result) {
            m_detecting = false;
            m_progress = 1;
            // Without a match m_detected stays empty and the confidence stays 0, as reset at the
            // start, so applyDetected does nothing.
            if (result.matched()) {
                m_detected = result.offsetMs;
                m_confidence = result.confidence;
            } else {
                m_failure = result.failure;
            }
            Q_EMIT changed();
        });
}

void AudioSyncOffsetStore::cancelDetection()
{
    if (!m_detecting)
        return;
    // The state is settled here at once, with a message of its own. The progress stays where it
    // was.
    m_job.cancel();
    m_detecting = false;
    m_failure = QStringLiteral("Detection cancelled.");
    Q_EMIT changed();
}

std::pair<QString, QString> AudioSyncOffsetStore::detectionFiles(const EditorStore& store)
{
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return {};
    // The order is the primary storyline and then the connected clips, not time. With A and B
    // primary and C connected, the clip before C is B.
    QList<Clip> clips;
    for (const Clip& c : timeline->primaryStoryline)
        clips.append(c);
    for (const Clip& c : timeline->connectedClips)
        clips.append(c);
    // Guards the call to first() below, which needs a list that is not empty.
    if (clips.isEmpty())
        return {};
    // Gives an empty path when there is no clip, no asset on it, no project, or no media with that
    // id. With no selection the target path is therefore empty.
    const auto fileOf = [&store](const std::optional<Clip>& clip) -> QString {
        if (!clip || !clip->assetId || !store.project())
            return {};
        for (const MediaAsset& asset : store.project()->mediaAssets) {
            if (asset.id == *clip->assetId)
                return asset.filePath;
        }
        return {};
    };
    const std::optional<Clip> target = store.selectedClip();
    qsizetype at = -1;
    for (qsizetype i = 0; target && i < clips.size(); ++i) {
        if (clips[i].id == target->id) {
            at = i;
            break;
        }
    }
    // The reference is the clip listed just before the selected one. A selection that is first,
    // absent or not in the list falls back to the first clip.
    const Clip& reference = at > 0 ? clips[at - 1] : clips.first();
    return {fileOf(reference), fileOf(target)};
}

// Runs the same correlation as autoDetect directly in the caller, without a job, progress or any
// change to the store's state, and returns once it is done.
SyncOffsetAnalysis AudioSyncOffsetStore::crossCorrelateOffset(const QString& referencePath, const QString& targetPath,
                                                              double maxOffsetMs, int sampleRate,
                                                              const std::atomic<bool>* cancel)
{
    return SyncOffsetAnalysis::correlate(referencePath, targetPath, maxOffsetMs, sampleRate, cancel);
}

} // namespace oryn
