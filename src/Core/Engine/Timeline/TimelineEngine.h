#pragma once

#include "Core/Engine/Timeline/TimelineEditMode.h"
#include "Core/Engine/Timeline/TimelineTrimEdge.h"
#include "Core/Engine/Timeline/TimelineViewport.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace oryn {

struct ClipListDerivation;
struct TimelineDerivation;

// The timeline edit engine: pure functions from timeline values to timeline
// values. Nothing is changed in place, nothing is stored, nothing fails.
//
// Invariants the engine relies on and keeps:
//  - A clip occupies [timelineStartFrame, timelineStartFrame + durationFrames).
//    One source frame maps to one timeline frame, whatever the clip's speed.
//  - layerIndex 0 is the primary storyline (`primaryStoryline`); every other lane
//    lives in `connectedClips`. A connected clip's `connectionFrame` is an
//    absolute timeline frame that moves together with its parent.
//  - Clips are found by id: storyline first, then connected clips, first match.
//  - Where an operation recomputes the length it uses timelineDurationFrames(),
//    for which the stored length is a floor: no edit makes a timeline shorter.
//  - Clips the engine creates get fresh upper-case UUID ids.
//
// The engine ignores locks, sync groups, protected ranges and clip constraints:
// the constraint solver runs over the result afterwards.
namespace TimelineEngine {

// ---- Storyline basics

/// Stable sort by start, equal starts by name (case-insensitive, in the user's
/// locale), then laid end to end from frame 0. A negative duration does not
/// advance the cursor.
///
///     [B@40 (10), Intro@0 (30), apple@40 (5)]  ->  [Intro@0, apple@30, Banana@35]
ClipList constrainedPrimaryStoryline(ClipList clips);
/// The same, and the largest clip end of the packed list (0 when it is empty),
/// learnt on the way, so that the length needs no second walk over the storyline.
ClipList constrainedPrimaryStoryline(ClipList clips, qint64& largestEnd);

/// The storyline `storyline` with `clip` appended, packed, built in one walk:
/// the very list constrainedPrimaryStoryline() gives for it, when `storyline` is
/// packed and in order as that leaves it (nothing otherwise). The clips before
/// the clip's place stay shared; those after it are copies moved by its
/// duration. Tells the packed list's largest clip end, the start of each clip
/// of `storyline`, and, when `note` is given, how the list was built of
/// `storyline`'s (see ClipListDerivation).
///
///     [A@0 (30), B@30 (20)] + N@30 (10)  ->  [A@0, N@30, B@40]
std::optional<ClipList> insertedIntoPacked(const ClipList& storyline, Clip clip, qint64& largestEnd,
                                           std::vector<qint64>& starts, ClipListDerivation* note = nullptr);

/// The largest of the stored length, every clip end of both lists and every
/// marker frame.
qint64 timelineDurationFrames(const Timeline& timeline);

/// Whether the storyline is laid end to end from frame 0, every clip a frame or
/// more long: then an edit of one clip moves only those after it.
bool packedFromZero(const ClipList& storyline);
/// The same for a timeline whose storyline's largest clip end (0 when it is
/// empty) is known already: only the other lists are read.
qint64 timelineDurationFrames(const Timeline& timeline, qint64 storylineEnd);

/// The last frame anything of the timeline reaches (clip ends of both lists and
/// marker frames), the stored floor left out: what an edit that closes the
/// storyline up leaves as the timeline's length.
qint64 contentEndFrame(const Timeline& timeline);

/// The stored length an edit from `before` to `after` leaves. Recomputing keeps
/// the old length as a floor, so an edit that pulls the content's end earlier
/// (a ripple delete, a trim, removed silences) would leave the timeline as long
/// as it was: here the length moves earlier with the content's end, keeping any
/// room `before` had past its content. Any other edit keeps `after`'s length.
///
///     before: content ends 540, stored 600; after: content ends 481  ->  541
qint64 lengthAfterEdit(const Timeline& before, const Timeline& after);

/// The clips whose range touches the viewport; both ends inclusive, so a clip
/// ending exactly on the first visible frame still counts.
QList<Clip> visibleClips(const ClipList& clips, const TimelineViewport& viewport);

/// Splits the clip strictly containing `frame` into two clips with new ids:
///
///     |---- A 0..60 (src 0..60) ----|   at 45   ->   |-- L 0..45 (src 0..45) --|- R 45..60 (src 45..60) -|
///
/// The length is recomputed also when nothing is split.
Timeline bladeClip(const QString& clipID, qint64 frame, const Timeline& timeline);

/// Replaces clips[index] by its two halves when `frame` lies strictly inside it.
/// What sits on an edge stays on that edge (see keepEdgesApart).
void splitClip(qsizetype index, qint64 frame, ClipList& clips);

/// Cuts `clip` in two `offset` frames after its start (0 < offset < its length):
/// `clip` becomes the left piece, keeping its id, and the right piece, with a new
/// id, is returned; their edges are kept apart as keepEdgesApart says.
Clip cutOffRight(Clip& clip, qint64 offset);

/// For the two pieces of one clip cut in two: the transition at the clip's out
/// point stays with the right piece, which ends there; the new cut between the
/// pieces has none.
///
///     |-- A ............ dissolve -|   at 45   ->   |-- L --|-- R ..... dissolve -|
void keepEdgesApart(Clip& left, Clip& right, const Clip& original);

// ---- Connected clips

/// Connected clips stay with their parent: every child that `after` still has
/// where `before` had it (same start and connection frame) moves by the
/// displacement of its storyline parent from `before` to `after`, start and
/// connection frame together, neither below 0. Children the edit placed itself
/// are left alone.
///
///     A 0..30 | B 30..60, K on B at 40   -- delete A, pack -->   B 0..30, K at 10
Timeline followParents(const Timeline& before, Timeline after);
/// The same, for an edit that has just walked the storyline of `before`:
/// `beforeStarts` holds the start of each of its clips, in order, so that the
/// storyline is not read again for them. Starts of another count are ignored.
///
/// `connected`, when given, is a note whose `base` is `before`'s connected clips
/// and whose `removed` tells how `after`'s connected clips were made of them,
/// every other clip shared; the moves of the children are added to it (its
/// `result` is the caller's to set).
Timeline followParents(const Timeline& before, Timeline after, std::vector<qint64> beforeStarts,
                       ClipListDerivation* connected = nullptr);
/// After `splitId` was cut into `leftId` and `rightId` at `frame`, its children
/// hang on the half that holds their connection frame (or start).
void reattachSplitChildren(ClipList& connectedClips, const QString& splitId, const QString& leftId,
                           const QString& rightId, qint64 frame);

// ---- Moves

/// Moves one clip to a start frame (raised to 0) and lane, appended at the end of
/// the destination list; its direct children shift by the requested
/// displacement. In `constrained` mode the storyline is packed afterwards.
Timeline moveClip(const QString& clipID, qint64 toFrame, qint64 layerIndex, const Timeline& timeline,
                  TimelineEditMode mode);

/// Moves a selection by the displacement of its anchor; children outside the
/// selection follow their parent's real displacement. Returns the input unchanged
/// when the anchor is not selected or not in the timeline.
Timeline moveClipsBatch(const QList<QString>& clipIDs, const QString& anchoredClipID, qint64 toFrame,
                        qint64 destinationLayerIndex, const Timeline& timeline, TimelineEditMode mode);

/// Removes the clip from its list and appends it to the list of the lane, with
/// the new start (raised to 0) and lane. Returns false when no clip has the id.
bool repositionClip(const QString& clipID, qint64 toFrame, qint64 layerIndex, Timeline& timeline);

// ---- Trims, rolls, slides, slips

/// Moves one edge of a clip. A storyline trim always ends with packing; a
/// connected clip is trimmed alone.
/// `derivation`, when given, receives how a storyline trim built the result's
/// clip lists out of `timeline`'s.
Timeline trimClip(const QString& clipID, TimelineTrimEdge edge, qint64 toFrame, const Timeline& timeline, bool ripple,
                  TimelineDerivation* derivation = nullptr);

/// The clip with one edge moved; at least one frame is kept and the source
/// range follows the timeline range.
Clip trimmed(const Clip& clip, TimelineTrimEdge edge, qint64 toFrame);

/// Moves the shared edge of two clips of the same list (and lane):
///
///     |-- L --|--- R ---|   ->   |--- L ---|-- R --|
///
/// The left clip keeps its start, the right clip its end.
Timeline rollTrim(const QString& leftClipID, const QString& rightClipID, qint64 boundaryFrame,
                  const Timeline& timeline);

/// Moves a clip between its neighbours in start order, which give and take the
/// frames: the previous keeps its start, the next keeps its end.
Timeline slideClip(const QString& clipID, qint64 toFrame, const Timeline& timeline);

/// The slide on one list; returns whether the list changed.
bool applySlide(ClipList& clips, const QString& clipID, qint64 toFrame);

/// Shifts the source range a clip shows without moving it.
Timeline slipClip(const QString& clipID, qint64 deltaFrames, const Timeline& timeline);

// ---- Overwrite

/// Lays `clip` over the primary storyline from frame `at` for its duration d,
/// replacing whatever the range [at, at + d) showed and nothing else:
///
///     |--- A ---|-- B --|----- C -----|        overwrite N (d = 100) at 200
///     100      250     280           400
///     |- A -|------ N ------|-- C --|          A cut at 200, B gone, C from 300
///     100  200             300     400         with its source in moved by 20
///
/// A clip reaching past both ends is split: its left part keeps its id, its right
/// part gets a new id and starts at the range's end, showing the same source
/// frames it showed before. Every frame outside the range keeps its asset and
/// source frame. The storyline is sorted by start (stable: the new clip comes
/// after a clip that starts at the same frame); connected clips stay where they
/// are, a child of a split clip hanging on the half that holds it. A clip of no
/// duration returns the timeline unchanged.
Timeline overwriteRange(const Timeline& timeline, const Clip& clip, qint64 at);

// ---- Delete and detach audio

/// Deletes clips, their direct connected children and the markers attached to
/// them. `constrained`: the storyline closes up. `position`: each deleted
/// storyline clip leaves a gap clip of the same frames.
/// `derivation`, when given, receives how a constrained delete built the
/// result's clip lists out of `timeline`'s.
Timeline deleteClips(const QSet<QString>& ids, const Timeline& timeline, TimelineEditMode mode,
                     TimelineDerivation* derivation = nullptr);

/// Gives a video clip's sound a clip of its own on the lowest audio lane (or
/// -1). Returns the input and no clip when nothing was detached.
std::pair<Timeline, std::optional<Clip>> detachAudio(const QString& clipID, const Timeline& timeline);

} // namespace TimelineEngine

} // namespace oryn
