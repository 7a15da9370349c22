#pragma once

#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

namespace oryn {

struct Clip;

/// The one resolver of timelines that clips nest: a compound clip, a clip made by
/// Synchronize Clips, a multicam clip (its angles' clips), and any other clip whose `compoundTimelineId` names an entry
/// of the project's compound timelines plays that timeline over its source range.
/// The picture path (RenderGraphBuilder) draws it as a nested graph and the mix
/// (TimelineAudioMix) hears it as a nested mix, both through here, so the viewer,
/// the export and the sound agree on what a clip nests and how deep nesting goes.
namespace NestedTimelines {

/// Nesting deeper than this is neither drawn nor heard (a timeline that nests itself).
constexpr int kMaxDepth = 8;

/// The part of `inner` (a clip of a nested timeline) that a nesting clip showing
/// its source range [sourceIn, sourceOut) puts on the parent timeline from
/// `offset` on, its source range cut to match and not selected; none when it lies
/// outside that range. Its connection is left as it was, for the caller to place.
std::optional<Clip> shownPart(const Clip& inner, qint64 sourceIn, qint64 sourceOut, qint64 offset);

/// The timeline `clip` nests, as stored; null when it nests none.
const Timeline* of(const Clip& clip, const QMap<QString, Timeline>& nested);

/// What of that timeline `clip`, a clip of `holder`, plays: all of it, or for a
/// multicam clip its program (see `program`); none when it nests none. It also
/// holds the holder's multicam groups, so a multicam clip nested deeper plays its
/// group as edited where the group lives.
std::optional<Timeline> played(const Clip& clip, const Timeline& holder, const QMap<QString, Timeline>& nested);

/// One stretch of a multicam clip's program: from `start` (a frame of the nested
/// timeline) to the next stretch's start, the angle `angleID` plays.
struct ProgramCut {
    qint64 start = 0;
    QString angleID;

    bool operator==(const ProgramCut&) const = default;
};

/// The stretches a multicam clip of `holder` plays, in frame order: its group's
/// active angle from the start (the clip's own angle when the group has no active
/// angle of its own, the first angle when neither names one), then from each of the
/// group's applied cuts, sorted by frame (stably), the angle the cut switches to.
/// Without a group of its `multicamGroupID` in `holder`, the clip's own angle
/// throughout; empty when it names no angle at all.
QList<ProgramCut> program(const Clip& clip, const Timeline& holder);

/// The entries of `nested` that a clip of `timelines` nests, directly or through
/// an entry it nests: the ones a saved document needs. An undone compound clip's
/// timeline is kept in memory for a redo, not written.
QMap<QString, Timeline> inUse(const QList<Timeline>& timelines, const QMap<QString, Timeline>& nested);

/// Every clip `timeline` plays, a clip that nests a timeline counted as the clips
/// of it that it shows (each cut to its source range), down to kMaxDepth; with the
/// timeline frames each is heard for at the nesting clips' speeds. What an output
/// that lists or counts clips by role (stems, role analysis) reads.
void forEachPlayedClip(const Timeline& timeline, const QMap<QString, Timeline>& nested,
                       const std::function<void(const Clip& clip, double frames)>& visit);

} // namespace NestedTimelines

} // namespace oryn
