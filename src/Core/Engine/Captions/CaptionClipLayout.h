#pragma once

#include "Core/Models/Captions/CaptionCue.h"
#include "Core/Models/Timeline/Clip.h"

#include <QList>

namespace oryn {

/// Where caption cues go on a timeline: one title clip per cue, on the caption
/// lanes. Used by caption import and by the caption burn-in panel alike.
namespace CaptionClipLayout {

/// The caption title clips for `cues` on a timeline of `frameRate`: cues whose
/// start is not before their end are left out; so are cues whose times are not
/// frames a timeline can hold (not finite, negative, or ending beyond
/// InterchangeLimits::kMaxFrames), and their file lines go to `refusedLines`.
///
/// Captions go on lane `firstLane` (3 and up); one that would overlap a clip already there (from the
/// timeline's `connected` clips or an earlier cue) goes on the next lane up that
/// is free at its time, so overlapping captions keep their timing instead of
/// being pushed apart by the lane's no-overlap rule.
inline constexpr qint64 kCaptionLane = 3;

QList<Clip> clips(const QList<CaptionCue>& cues, double frameRate, const QList<Clip>& connected = {},
                  QList<qsizetype>* refusedLines = nullptr, qint64 firstLane = kCaptionLane);

/// Captions spread over at most this many lanes; beyond, they share the last.
inline constexpr qint64 kMaxCaptionLanes = 32;

} // namespace CaptionClipLayout

} // namespace oryn
