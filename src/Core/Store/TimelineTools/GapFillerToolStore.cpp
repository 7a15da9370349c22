#include "Core/Store/TimelineTools/GapFillerToolStore.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Models/Timecode.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn {

GapFillerToolStore::GapFillerToolStore(EditorStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    connect(&m_store, &EditorStore::mutationCountChanged, this, &GapFillerToolStore::rescan);
    connect(&m_store, &EditorStore::selectedTimelineIDChanged, this, &GapFillerToolStore::rescan);
    connect(&m_store, &EditorStore::compoundBreadcrumbChanged, this, &GapFillerToolStore::rescan);
    rescan();
}

QList<TimelineGap> GapFillerToolStore::scan(const Timeline& timeline) const
{
    // The toolbar's timecode base, so a hole's start reads as the toolbar shows it.
    const qint64 fps = std::min<qint64>(Timecode::editorRate(timeline.frameRate).timecodeBase(), 100000);
    QList<const Clip*> clips;
    clips.reserve(timeline.primaryStoryline.size());
    for (const Clip& clip : timeline.primaryStoryline)
        clips.append(&clip);
    std::stable_sort(clips.begin(), clips.end(),
                     [](const Clip* a, const Clip* b) { return a->timelineStartFrame < b->timelineStartFrame; });
    QList<TimelineGap> gaps;
    if (clips.isEmpty())
        return gaps;
    // A hole starts where everything before it has ended: a long clip that covers a
    // later, shorter one covers the space after it too.
    const Clip* reaching = clips.first();
    qint64 end = frames::endOf(*reaching);
    for (qsizetype i = 1; i < clips.size(); ++i) {
        const Clip& next = *clips[i];
        const qint64 length = next.timelineStartFrame - end;
        if (length >= m_minimum && length > 0)
            gaps.append({newUuidString(), end, length, reaching->name, next.name, true, fps});
        if (frames::endOf(next) > end) {
            end = frames::endOf(next);
            reaching = &next;
        }
    }
    return gaps;
}

void GapFillerToolStore::rescan()
{
    const auto timeline = m_store.currentTimeline();
    if (!timeline)
        return;
    QList<TimelineGap> found = scan(*timeline);
    // A hole that was there before keeps its tick (and id) across a rescan.
    for (TimelineGap& gap : found) {
        for (const TimelineGap& old : std::as_const(m_gaps)) {
            if (old.startFrame == gap.startFrame && old.durationFrames == gap.durationFrames) {
                gap.id = old.id;
                gap.willFill = old.willFill;
                break;
            }
        }
    }
    m_gaps = std::move(found);
    Q_EMIT changed();
}

void GapFillerToolStore::setWillFill(const QString& gapID, bool fill)
{
    for (TimelineGap& gap : m_gaps) {
        if (gap.id == gapID && gap.willFill != fill) {
            gap.willFill = fill;
            Q_EMIT changed();
            return;
        }
    }
}

void GapFillerToolStore::setFillMode(GapFillToolMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    Q_EMIT changed();
}

void GapFillerToolStore::setMinimumGapFrames(qint64 frames)
{
    frames = std::clamp(frames, kMinMinimum, kMaxMinimum);
    if (frames == m_minimum)
        return;
    m_minimum = frames;
    // A changed minimum ticks every hole again.
    m_gaps.clear();
    rescan();
    Q_EMIT changed();
}

QList<TimelineGap> GapFillerToolStore::ticked() const
{
    QList<TimelineGap> out;
    for (const TimelineGap& gap : m_gaps)
        if (gap.willFill)
            out.append(gap);
    return out;
}

qint64 GapFillerToolStore::totalGapFrames() const
{
    qint64 total = 0;
    for (const TimelineGap& gap : m_gaps)
        if (gap.willFill)
            total += gap.durationFrames;
    return total;
}

QString GapFillerToolStore::startTimecode(const TimelineGap& gap)
{
    // The gap's rate is the toolbar's frames per timecode second already.
    return Timecode::clockText(Timecode::unitFields(gap.startFrame, gap.frameRate), u"mm:ss:ff");
}

QString GapFillerToolStore::lengthText(const TimelineGap& gap)
{
    return QString::asprintf("%.2fs", double(gap.durationFrames) / double(std::max<qint64>(1, gap.frameRate)));
}

} // namespace oryn
