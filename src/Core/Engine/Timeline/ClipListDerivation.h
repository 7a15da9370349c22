#pragma once

#include "Core/Models/Timeline/ClipList.h"
#include "Core/Models/Timeline/Timeline.h"

#include <optional>
#include <vector>

namespace oryn {

/// How an edit built a clip list out of the list before it, noted by the edit as
/// it builds the list, so that the crash-safe journal can write the step's change
/// line without comparing the two lists clip by clip: a ripple leaves thousands
/// of copies, each to be read beside the clip it was copied from.
///
///     base    [a b c d e]       removed {2}, shifted {at 2, 2 clips, by -30}
///     result  [a b d' e']       d' and e' are d and e, 30 frames earlier
///
/// Each place of `result`, in order, holds a clip of its own (`own`: it takes
/// the place of no clip of `base`), or stands for the next clip of `base` that
/// is not `removed`: as that clip was, as a clip of its own that replaced it
/// (`rewritten`), or as that clip moved along the timeline, its start and its
/// connection frame together, by the shift of the run that covers the place.
/// Nothing else of such a moved clip differs from the clip it was.
///
/// The note holds both lists, so that their storage stays the one it tells of:
/// a list changed since has storage of its own, and tells() is false for it.
struct ClipListDerivation {
    struct Shift {
        qsizetype at = 0; ///< the run's first place in `result`
        qsizetype count = 0;
        qint64 by = 0;
    };

    ClipList base;
    ClipList result;
    std::vector<qsizetype> removed; ///< places of `base`, rising
    std::vector<qsizetype> own; ///< places of `result`, rising
    std::vector<qsizetype> rewritten; ///< places of `result`, rising
    std::vector<Shift> shifted; ///< runs over places of `result`, rising and apart

    // The notes are taken once per clip an edit moves, inside its walk over
    // thousands of them: kept in the walk rather than called.

    /// Notes that place `at` of `result` (past every place noted so far) holds
    /// its clip of `base` moved by `by`.
    [[gnu::always_inline]] void noteShift(qsizetype at, qint64 by)
    {
        if (by == 0)
            return;
        if (!shifted.empty() && shifted.back().by == by && shifted.back().at + shifted.back().count == at) {
            ++shifted.back().count;
            return;
        }
        shifted.push_back({at, 1, by});
    }

    /// Notes place `at` of `result`, past every place noted so far, whose clip
    /// `now` is its clip `was` of `base` with its frames moved: a shift when its
    /// start and its connection frame moved by one amount, rewritten otherwise.
    /// Every other field of `now` must be `was`'s.
    [[gnu::always_inline]] void noteMoved(qsizetype at, const Clip& was, const Clip& now)
    {
        noteMoved(at, was.timelineStartFrame, was.connectionFrame, now);
    }
    /// The same, told by the start and connection frame `now` had before.
    [[gnu::always_inline]] void noteMoved(qsizetype at, qint64 wasStart, const std::optional<qint64>& wasConnection,
                                          const Clip& now)
    {
        qint64 by = 0;
        qint64 connectionBy = 0;
        const bool oneShift = !__builtin_sub_overflow(now.timelineStartFrame, wasStart, &by)
            && wasConnection.has_value() == now.connectionFrame.has_value()
            && (!wasConnection
                || (!__builtin_sub_overflow(*now.connectionFrame, *wasConnection, &connectionBy)
                    && connectionBy == by));
        if (oneShift)
            noteShift(at, by);
        else
            rewritten.push_back(at);
    }

    /// True when `before` and `after` are the very lists the note tells of.
    bool tells(const ClipList& before, const ClipList& after) const
    {
        return base.sharesStorageWith(before) && result.sharesStorageWith(after)
            && result.size() == base.size() - qsizetype(removed.size()) + qsizetype(own.size());
    }
};

/// The notes an edit made of the clip lists of its result; a list without one
/// is compared clip by clip.
struct TimelineDerivation {
    std::optional<ClipListDerivation> primary;
    std::optional<ClipListDerivation> connected;
};

/// An edit's result with the notes of how its clip lists were built.
struct NotedTimelineEdit {
    Timeline after;
    TimelineDerivation derivation;
};

} // namespace oryn
