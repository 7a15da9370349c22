/*
 * Holds the settings of one beat grid and turns them into grid lines, tapped tempos and beat
 * frames on the timeline. Each setter brings its value into range where one applies and passes it
 * to `publish`, the single place that writes a setting and announces it. Tapping and importing
 * both end in `setBpm`, so a measured tempo obeys the same limits as a typed one. Exporting reads
 * the grid and leaves the store as it was; only the editor's timeline changes, through a command.
 */
#include "Core/Store/Audio/BeatGridStore.h"

#include "Core/Engine/Timeline/BeatFramesCommand.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace oryn {

BeatGridStore::BeatGridStore(Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler)
{
}

BeatGridStore& BeatGridStore::shared()
{
    // Built on the first call and kept until the process ends, with no QObject parent that could
    // delete it.
    static BeatGridStore store(Scheduler::shared());
    return store;
}

template <class T>
void BeatGridStore::publish(T& field, T value)
{
    // An equal value returns here without a signal, so a listener that writes the same value back
    // cannot start a loop.
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT changed();
}

void BeatGridStore::setBpm(double bpm)
{
    // `std::clamp` lets a NaN through, and a NaN never equals itself, so `publish` would announce
    // it on every call.
    if (!std::isfinite(bpm))
        return;
    publish(m_settings.bpm, std::clamp(bpm, BeatGrid::kMinTempo, BeatGrid::kMaxTempo));
}

void BeatGridStore::setTimeSignatureNumerator(qint64 numerator)
{
    publish(m_settings.timeSignatureNumerator, std::clamp<qint64>(numerator, 1, 64));
}

void BeatGridStore::setTimeSignatureDenominator(qint64 denominator)
{
    // Kept beside `m_settings`, not in it, so `beatFrames`, which passes on only the settings,
    // gives the same lines for any denominator.
    publish(m_denominator, std::clamp<qint64>(denominator, 1, 64));
}

void BeatGridStore::setEnabled(bool enabled)
{
    publish(m_settings.enabled, enabled);
}

void BeatGridStore::setSnapToBeat(bool snap)
{
    publish(m_snapToBeat, snap);
}

void BeatGridStore::setSubdivision(BeatGridSubdivision subdivision)
{
    publish(m_settings.subdivision, subdivision);
}

void BeatGridStore::setOffsetFrames(qint64 frames)
{
    publish(m_settings.offsetFrames, frames);
}

void BeatGridStore::tapTempo()
{
    const qint64 now = m_scheduler.now();
    m_tapTimes.push_back(now);
    // The list is pruned after the new tap is added, so old taps are gone before the tempo is
    // measured and the list cannot grow without end.
    m_tapTimes = BeatGrid::recentTaps(m_tapTimes, now);
    if (const auto tempo = BeatGrid::tappedTempo(m_tapTimes))
        setBpm(*tempo);
}

QList<BeatFrame> BeatGridStore::beatFrames(qint64 from, qint64 to, double fps) const
{
    return BeatGrid::beatFrames(m_settings, from, to, fps);
}

QList<qint64> BeatGridStore::importBeatsFromAnalysis(const EditorStore& editor)
{
    const QList<qint64> frames = editor.beatMarkerFrames();
    if (frames.isEmpty())
        return frames;
    const auto timeline = editor.currentTimeline();
    // Without a current timeline the frames are read at 30 per second. When no tempo comes out,
    // the grid keeps its own and the frames are still returned.
    if (const auto tempo = BeatGrid::importedTempo(frames, timeline ? timeline->frameRate : 30.0))
        setBpm(*tempo);
    return frames;
}

bool BeatGridStore::exportBeatsToTimeline(EditorStore& editor) const
{
    const auto timeline = editor.currentTimeline();
    if (!timeline)
        return false;
    QList<qint64> downbeats;
    // A frame rate below 1 is raised to 1 before the grid is laid.
    for (const BeatFrame& line : beatFrames(0, timeline->durationFrames, std::max(timeline->frameRate, 1.0)))
        if (line.isDownbeat)
            downbeats.push_back(line.frame);
    // The same timeline is passed twice because the change itself travels in the last argument.
    editor.execute(std::make_shared<const BeatFramesCommand>(QString::fromLatin1(kAddBeatGridStepName), *timeline,
                                                             *timeline, BeatFramesChange::replacing(downbeats)));
    return true;
}

} // namespace oryn
