#pragma once

#include "Core/Models/AI/AIEditPlan.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QList>
#include <QStringList>

namespace oryn {

/// What one in-house plan does to a timeline: caption and title clips, markers
/// and effect records of AI treatments (audio clean-up, colour match, reframe,
/// title style, transition) are added; cuts, trims and moves are not carried out
/// here and are named as such. Operations naming missing clips, or carrying
/// frames or numbers no timeline can hold (markers past the end included), are
/// skipped and counted.
struct InHousePlanOutcome {
    Timeline after;
    /// Operations that changed the timeline.
    qsizetype applied = 0;
    /// Kinds that are not carried out here ("trim", "blade", "move"), each once in plan order.
    QStringList ignoredKinds;
    /// Operations refused for their values (frames, numbers).
    qsizetype refused = 0;
    AIEditResult result;
};

namespace InHousePlanEdits {

/// Works the plan out on `current`, the timeline it is applied to. Pure.
InHousePlanOutcome apply(const AIEditPlan& plan, const Timeline& current);

/// The clip list of a proposed local draft: the best eight storyline clips
/// (longer first, dialogue up, AI-made down; gaps, disabled and protected clips
/// left out), each 88 % of its length, end to end from frame 0, with new ids.
QList<Clip> makeDraftClips(const Timeline& timeline);

} // namespace InHousePlanEdits

} // namespace oryn
