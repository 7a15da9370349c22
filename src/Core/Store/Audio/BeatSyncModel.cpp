/*
 * Measures the first beat and tempo of a music clip, lays a regular grid of timeline frames from
 * them, and writes tempo and beats to the timeline as undoable steps. The tempo itself lives in
 * the overlay store; this model holds the first beat and the grid derived from both. Detection, a
 * committed tempo and a tap all lead to `regrid`, which announces nothing, so its callers emit
 * `changed` afterwards. A tempo from a run of taps waits in `m_recordPending` until a timer,
 * `commitBPM`, `apply` or the destructor records it.
 */
#include "Core/Store/Audio/BeatSyncModel.h"

#include "Core/Engine/Audio/ORYNBeatDetector.h"
#include "Core/Engine/Timeline/BeatFramesCommand.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/ClipRoleRule.h"
#include "Core/Store/EditorOverlayStore.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// Returns a copy, so the result stays valid after the timeline snapshot it came from is gone.
std::optional<Clip> clipByID(const Timeline& t, const QString& id)
{
    for (const ClipList* list : {&t.primaryStoryline, &t.connectedClips})
        for (const Clip& c : *list)
            if (c.id == id)
                return c;
    return std::nullopt;
}

// Callers divide by this rate, so a missing timeline or a rate that is zero, negative or not
// finite gives 30.
double timelineRate(const std::optional<Timeline>& t)
{
    return t && std::isfinite(t->frameRate) && t->frameRate > 0 ? t->frameRate : 30.0;
}

} // namespace

BeatSyncModel::BeatSyncModel(EditorStore& store, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_overlay(EditorOverlayStore::of(store))
    , m_scheduler(scheduler)
    , m_mergeKey(QStringLiteral("beatSyncBPM:") + newUuidString())
    , m_job(std::make_unique<JobSlot<std::optional<std::pair<double, double>>>>())
{
    const std::optional<Timeline> t = store.currentTimeline();
    // An earlier choice is kept as long as its clip is still on the timeline.
    if (t && (m_overlay.beatSyncMusicClipID().isEmpty() || !clipByID(*t, m_overlay.beatSyncMusicClipID()))) {
        QString pick;
        for (const ClipList* list : {&t->primaryStoryline, &t->connectedClips})
            for (const Clip& c : *list)
                if (pick.isEmpty() && c.assetId && ClipRoleRule::hasRole(c, QStringLiteral("music")))
                    pick = c.id;
        // Runs to effect only when no clip has the music role. Connected clips come first here, so
        // a sound clip laid beside the storyline wins over one in it. With no match the ID is set
        // empty and `detect` starts nothing.
        for (const ClipList* list : {&t->connectedClips, &t->primaryStoryline})
            for (const Clip& c : *list)
                if (pick.isEmpty() && c.assetId && ClipKind::isAudio(c.type))
                    pick = c.id;
        m_overlay.setBeatSyncMusicClipID(pick);
    }
    detect();
}

BeatSyncModel::~BeatSyncModel()
{
    // A run of taps still waiting for its timer is recorded now, while the store can be reached.
    // `recordTempo` also cancels that timer.
    if (m_recordPending)
        recordTempo();
    *m_alive = false;
    m_scheduler.cancel(m_flashTask);
}

double BeatSyncModel::bpm() const
{
    return m_overlay.beatSyncBPM();
}

const QString& BeatSyncModel::musicClipID() const
{
    return m_overlay.beatSyncMusicClipID();
}

void BeatSyncModel::setBPM(double bpm)
{
    if (!std::isfinite(bpm))
        return;
    // Changes only the shown tempo, in whole BPM. The grid and the timeline's tempo stay as they
    // are until `commitBPM`.
    m_overlay.setBeatSyncBPM(std::round(std::clamp(bpm, 40.0, 300.0)));
    Q_EMIT changed();
}

void BeatSyncModel::setTempo(double bpm)
{
    // From here on a detection that finishes late still supplies the first beat but no longer
    // replaces the tempo.
    m_userTempo = true;
    m_overlay.setBeatSyncBPM(std::clamp(bpm, 40.0, 300.0));
    regrid();
}

void BeatSyncModel::commitBPM(double bpm)
{
    if (!std::isfinite(bpm))
        return;
    setTempo(bpm);
    recordTempo();
    Q_EMIT changed();
}

void BeatSyncModel::recordTempo()
{
    // Whoever records first ends the wait, so a commit in the middle of a run of taps is not
    // followed by a second recording from the timer.
    m_scheduler.cancel(m_recordTask);
    m_recordPending = false;
    const std::optional<Timeline> before = m_store.currentTimeline();
    if (!before)
        return;
    Timeline after = *before;
    after.bpm = m_overlay.beatSyncBPM();
    // An unchanged tempo adds no undo step. The merge key holds an ID made for this model, so its
    // steps are not taken for those of another model.
    if (after.bpm != before->bpm)
        m_store.execute(
            std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Set BPM"), *before, after, false),
            m_mergeKey);
}

std::optional<double> BeatSyncModel::tapTempo(QList<qint64>& taps, qint64 now)
{
    taps.append(now);
    // A tap exactly 5000 ms old is already dropped.
    taps.removeIf([now](qint64 t) { return now - t >= kTapWindowMs; });
    if (taps.size() < 2)
        return std::nullopt;
    // The mean interval depends only on the first and last tap: taps at 0, 500 and 1000 ms give
    // 1000 / 2 = 500 ms, which is 120 BPM. Taps with the same time give a mean of 0 and an
    // infinite tempo, which the limit below brings to 300.
    const double mean = double(taps.last() - taps.first()) / double(taps.size() - 1) / 1000.0;
    const double raw = 60.0 / mean;
    // Written as a negation so that a NaN also ends here. Two taps 2 seconds apart give 30 and so
    // return 40.
    if (!(raw >= 40.0))
        return 40.0;
    return std::round(std::min(raw, 300.0));
}

void BeatSyncModel::handleTap()
{
    // The scheduled calls capture `this`, so they first check this token: the destructor sets it
    // to false, and it expires with the model.
    std::weak_ptr<bool> alive = m_alive;
    if (const std::optional<double> tempo = tapTempo(m_taps, m_scheduler.now())) {
        setTempo(*tempo);
        // The run's tempo is recorded once, when it ends.
        m_scheduler.cancel(m_recordTask);
        m_recordPending = true;
        m_recordTask = m_scheduler.schedule(kTapWindowMs, [this, alive] {
            if (!alive.expired() && *alive.lock())
                recordTempo();
        });
    }
    m_flash = true;
    // Each tap restarts the flash, so an earlier tap's timer cannot cut it short.
    m_scheduler.cancel(m_flashTask);
    m_flashTask = m_scheduler.schedule(kFlashMs, [this, alive] {
        if (alive.expired() || !*alive.lock())
            return;
        m_flash = false;
        Q_EMIT changed();
    });
    Q_EMIT changed();
}

QList<qint64> BeatSyncModel::beatGrid(double firstBeatSeconds, double bpm, double sourceInSeconds,
                                      double sourceOutSeconds, qint64 timelineStartFrame, double fps)
{
    QList<qint64> frames;
    if (!std::isfinite(firstBeatSeconds) || !std::isfinite(bpm) || bpm <= 0 || !(fps > 0)
        || !(sourceOutSeconds > sourceInSeconds))
        return frames;
    const double period = 60.0 / bpm;
    // The first beat of the grid at or after the clip's in point.
    const double k0 = std::ceil((sourceInSeconds - firstBeatSeconds) / period - 1e-9);
    for (double k = std::max(k0, -1e9);; ++k) {
        // Multiplied from the first beat each time, so rounding errors do not add up along the
        // grid.
        const double t = firstBeatSeconds + k * period;
        if (t >= sourceOutSeconds || frames.size() > 100000)
            break;
        // In the example above, with the clip at frame 100 and 30 fps, the beat at 2.5 s lands on
        // 100 + 0.3 × 30 = 109.
        const qint64 frame = timelineStartFrame + qint64(std::llround((t - sourceInSeconds) * fps));
        // Beats that round to the same frame are kept once, so the list is strictly ascending.
        if (frames.isEmpty() || frame > frames.last())
            frames.append(frame);
    }
    return frames;
}

bool BeatSyncModel::apply(const SyncCuts& syncCuts)
{
    // Recorded before the transaction opens, so "Set BPM" stays an undo step of its own.
    if (m_recordPending)
        recordTempo();
    if (!m_store.currentTimeline() || m_beats.isEmpty())
        return false;
    const QString name = QStringLiteral("Sync to Beat");
    // A copy, so the cuts and the beat frames use the same list even if `syncCuts` sets off a new
    // grid.
    const QList<qint64> beats = m_beats;
    m_store.beginNestedTransaction();
    if (syncCuts)
        syncCuts(m_store, beats);
    // Read again because `syncCuts` may have changed the timeline since the check above.
    if (const std::optional<Timeline> t = m_store.currentTimeline())
        m_store.execute(std::make_shared<const BeatFramesCommand>(name, *t, *t, BeatFramesChange::replacing(beats)));
    m_store.commitNestedTransaction(name);
    return true;
}

std::optional<QString> BeatSyncModel::musicAssetID() const
{
    const std::optional<Timeline> t = m_store.currentTimeline();
    const std::optional<Clip> c = t ? clipByID(*t, musicClipID()) : std::nullopt;
    return c ? c->assetId : std::nullopt;
}

QList<double> BeatSyncModel::beatSeconds() const
{
    QList<double> seconds;
    const std::optional<Timeline> t = m_store.currentTimeline();
    const std::optional<Clip> c = t ? clipByID(*t, musicClipID()) : std::nullopt;
    if (!c)
        return seconds;
    const double fps = timelineRate(t);
    for (qint64 f : m_beats)
        seconds.append(double(f - c->timelineStartFrame + c->sourceInFrame) / fps);
    return seconds;
}

void BeatSyncModel::detect()
{
    const std::optional<Timeline> t = m_store.currentTimeline();
    const std::optional<Clip> c = t ? clipByID(*t, musicClipID()) : std::nullopt;
    QString path;
    if (c && c->assetId)
        for (const MediaAsset& a : m_store.mediaAssets())
            if (a.id == *c->assetId)
                path = a.filePath;
    if (path.isEmpty())
        return;
    m_detecting = true;
    // The work captures the path by value and not the model, so it shares no state with the GUI
    // thread.
    m_job->start(
        [path](JobContext& job) -> std::optional<std::pair<double, double>> {
            // One frame per millisecond, so the first beat keeps its precision.
            const BeatDetectionResult r = ORYNBeatDetector::detect(path, 1000.0, [&job](double f) {
                job.setProgress(float(f));
                // Returning false tells the detector to stop once the job is cancelled.
                return !job.isCancelled();
            });
            if (r.beatFrames.isEmpty())
                return std::nullopt;
            return std::pair(double(r.beatFrames.first()) / 1000.0, r.bpm);
        },
        [this](const std::optional<std::pair<double, double>>& found) {
            m_detecting = false;
            // Without a beat this is cleared, `regrid` then empties the grid, and `apply` returns
            // false.
            m_firstBeat = found ? std::optional(found->first) : std::nullopt;
            if (found && !m_userTempo && found->second > 0)
                m_overlay.setBeatSyncBPM(std::round(found->second));
            regrid();
            Q_EMIT changed();
        });
}

void BeatSyncModel::regrid()
{
    const std::optional<Timeline> t = m_store.currentTimeline();
    const std::optional<Clip> c = t ? clipByID(*t, musicClipID()) : std::nullopt;
    if (!c || !m_firstBeat) {
        m_beats.clear();
        return;
    }
    const double fps = timelineRate(t);
    // Source frames are turned into seconds at the timeline's rate, the same rate `beatSeconds`
    // uses on the way back.
    m_beats = beatGrid(*m_firstBeat, bpm(), double(c->sourceInFrame) / fps, double(c->sourceOutFrame) / fps,
                       c->timelineStartFrame, fps);
}

} // namespace oryn
