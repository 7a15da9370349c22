#include "AI/Pacing/PacingTightening.h"

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

qint64 tightenedLength(qint64 frames, qint64 floor)
{
    return std::max(floor, qint64(double(frames) * 0.9));
}

} // namespace

PacingTightening::TightenedClips PacingTightening::tighten(EditorStore& store)
{
    TightenedClips outcome;
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return outcome;
    QList<const Clip*> ordered;
    for (const Clip& c : timeline->primaryStoryline)
        if (!ClipKind::isGap(c.type))
            ordered.append(&c);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Clip* a, const Clip* b) { return a->durationFrames > b->durationFrames; });
    const double rate = std::isfinite(timeline->frameRate) ? timeline->frameRate : 0.0;
    const qint64 floor = qint64(std::clamp(rate, 0.0, 1.0e6) * 0.5);
    for (qsizetype i = 0; i < std::min<qsizetype>(2, ordered.size()); ++i) {
        outcome.candidates.append(ordered.at(i)->id);
        if (tightenedLength(ordered.at(i)->durationFrames, floor) < ordered.at(i)->durationFrames)
            outcome.trimmed.append(ordered.at(i)->id);
    }
    if (outcome.trimmed.isEmpty())
        return outcome;
    store.beginTransaction();
    for (const QString& id : outcome.trimmed) {
        // Each trim reads the timeline the one before it left.
        const std::optional<Timeline> current = store.currentTimeline();
        const Clip* c = current ? findClip(*current, id) : nullptr;
        if (!c)
            continue;
        store.execute(
            std::make_shared<TrimClipCommand>(*current, id, TimelineTrimEdge::end,
                                              c->timelineStartFrame + tightenedLength(c->durationFrames, floor), true));
    }
    store.commitTransaction(kStepName, false);
    return outcome;
}

} // namespace oryn
