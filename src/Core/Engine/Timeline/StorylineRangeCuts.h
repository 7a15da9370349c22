#pragma once

#include "Core/Models/Timeline/Timeline.h"

#include <QList>

#include <optional>

namespace oryn::StorylineRangeCuts {

/// One range to take out of the storyline clip that holds it, end exclusive.
struct RangeCut {
    qint64 start = 0;
    qint64 end = 0;
};

// Taking ranges out of storyline clips: each range is bladed at both ends, the
// piece between is deleted and the hole closed (constrained delete). What hangs
// on a piece (connected clips, markers) moves to the nearest clip before it that
// stays, or after it when none is before:
//
//     before   [a a a a|b b b b b]       cuts  [a2, a3)  [b1, b3)
//     after    [a a a|b b b]             children of the pieces on a, then b
//
// The cuts lie inside one storyline clip each, do not overlap, and come latest
// first.

/// The cuts one at a time, latest first: each is bladed, deleted and closed up
/// before the next. Returns for each cut whether it came out (a cut that does
/// not match a clip's piece leaves the timeline as it was).
QList<bool> oneByOne(Timeline& timeline, const QList<RangeCut>& cuts);

/// The same result in one pass over the storyline and one delete, so N cuts
/// cost O(clips + N) instead of O(clips × N) (for a timeline whose stored length
/// reaches its content's end, as the store keeps it: a blade raises a shorter one). Only for a storyline packed from
/// frame 0 in time order, every clip a frame or more long, where each cut lies
/// inside one clip and each child of a clip that is cut is anchored on it:
/// otherwise (nothing is changed) nullopt, and the cuts go oneByOne().
std::optional<Timeline> together(const Timeline& timeline, const QList<RangeCut>& cuts);

} // namespace oryn::StorylineRangeCuts
