// A ripple trim, a trim of the end, an insert and a constrained delete build
// their storyline clip by clip and skip packing when they find it packed
// already. On every shape of storyline (packed, with gaps, out of order, with
// clips of no length, with equal starts ordered by name) each must give exactly
// what changing a copy of the timeline and packing it gives, and the note it
// makes of how it built the lists must tell of them.

#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/ClipListDerivation.h"
#include "Core/Engine/Timeline/DerivationCheck.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;

struct Shape {
    const char* name;
    QList<Clip> storyline;
};

// In "no length" z shares its start with b, and in "equal starts" beta is stored before Alpha
// although both start at 0, so the start alone does not settle their order. For the last shape,
// trimming the end of i by 30 gives i [10, 20), and moving k back by 30 gives k [0, 10): end to
// end as stored, although k started after i.
QList<Shape> shapes()
{
    return {
        {"packed", {clipAt("a", 0, 30), clipAt("b", 30, 20), clipAt("c", 50, 40), clipAt("d", 90, 10)}},
        {"gaps", {clipAt("a", 0, 30), clipAt("b", 40, 20), clipAt("c", 70, 10)}},
        {"out of order", {clipAt("c", 50, 10), clipAt("a", 0, 30), clipAt("b", 30, 20)}},
        {"no length", {clipAt("a", 0, 30), clipAt("z", 30, 0), clipAt("b", 30, 20), clipAt("c", 50, 10)}},
        {"equal starts", {clipAt("beta", 0, 10), clipAt("Alpha", 0, 20), clipAt("c", 30, 5)}},
        {"one clip", {clipAt("a", 0, 30)}},
        // Out of order so that trimming i's end by 30 and moving the clips after
        // its start by as much would leave a list that looks packed.
        {"later clip first", {clipAt("k", 30, 10), clipAt("i", 10, 40)}},
    };
}

/// Children on two lanes: one attached to every storyline clip, a free one, and
/// one whose parent is not on the storyline.
Timeline withChildren(const QList<Clip>& storyline)
{
    // The children come in storyline order with free and orphan last, and a sharing test relies on
    // these positions: with four storyline clips, index 2 is the child of the third clip and index
    // 4 is free.
    QList<Clip> children;
    int n = 0;
    for (const Clip& parent : storyline) {
        // Held in a variable because constData points into it. The parent's bytes in the call
        // below are a temporary, which lives until the whole expression is done.
        const QByteArray id = "kid-" + parent.id.toUtf8();
        children.append(attachedTo(clipAt(id.constData(), parent.timelineStartFrame + 2, 5, n++ % 2 == 0 ? 1 : -1),
                                   parent.id.toUtf8().constData(), parent.timelineStartFrame + 2));
    }
    children.append(clipAt("free", 12, 6, 2));
    children.append(attachedTo(clipAt("orphan", 40, 4, 2), "nobody", 40));
    return timelineOf(storyline, children, 15);
}

// The edits as they were made before: a copy changed in place, then packed, then
// the children following their parents.
Timeline rippledByHand(const Timeline& timeline, const QString& id, qint64 toFrame)
{
    // The copy is changed while the unchanged timeline serves for the comparisons, so a clip
    // already moved cannot affect which others move.
    Timeline result = timeline;
    const qsizetype i = indexOfClip(timeline.primaryStoryline, id);
    const Clip& before = timeline.primaryStoryline.at(i);
    const Clip after = TimelineEngine::trimmed(before, TimelineTrimEdge::end, toFrame);
    // Taken from the trimmed clip and not from toFrame, since the trim may stop short of the frame
    // asked for: at -1000 no clip here is long enough to give up that many frames.
    const qint64 difference = after.durationFrames - before.durationFrames;
    result.primaryStoryline.replace(i, after);
    // Start frames decide which clips move, not places in the list. In "out of order" c is stored
    // first, yet it moves when a is trimmed. In "equal starts" beta and Alpha do not move each
    // other, as neither starts after the other.
    for (qsizetype k = 0; k < timeline.primaryStoryline.size(); ++k)
        if (timeline.primaryStoryline.at(k).timelineStartFrame > before.timelineStartFrame)
            result.primaryStoryline[k].timelineStartFrame += difference;
    // Packing settles the final starts, so it has to come before followParents, which brings the
    // children after their parents. The duration is worked out last, when no clip moves any more.
    result.primaryStoryline = TimelineEngine::constrainedPrimaryStoryline(result.primaryStoryline);
    result = TimelineEngine::followParents(timeline, result);
    result.durationFrames = TimelineEngine::timelineDurationFrames(result);
    return result;
}

Timeline closedUpByHand(const Timeline& timeline, const QSet<QString>& ids)
{
    Timeline result = timeline;
    result.primaryStoryline.removeIf([&](const Clip& clip) { return ids.contains(clip.id); });
    result.primaryStoryline = TimelineEngine::constrainedPrimaryStoryline(result.primaryStoryline);
    // Deleting a parent takes its children along, and an id may also name a connected clip itself.
    // followParents then runs on the children that are left.
    result.connectedClips.removeIf([&](const Clip& clip) {
        return ids.contains(clip.id) || (clip.parentClipId && ids.contains(*clip.parentClipId));
    });
    result = TimelineEngine::followParents(timeline, result);
    result.durationFrames = TimelineEngine::timelineDurationFrames(result);
    return result;
}

TEST(RippleBuild, ARippleTrimGivesWhatShiftingACopyAndPackingItGives)
{
    for (const Shape& shape : shapes()) {
        const Timeline timeline = withChildren(shape.storyline);
        for (const Clip& clip : shape.storyline) {
            // Longer, shorter, and far past the clip's own start: the longest clip in the shapes
            // has 40 frames.
            for (const qint64 by : {7, -3, -1000}) {
                SCOPED_TRACE(testing::Message() << shape.name << ", " << clip.id.toStdString() << " by " << by);
                const qint64 toFrame = frames::endOf(clip) + by;
                const Timeline trimmed =
                    TimelineEngine::trimClip(clip.id, TimelineTrimEdge::end, toFrame, timeline, true);
                // A mismatch here concerns the storyline; one in the whole timeline alone lies in
                // the children, the duration or another field.
                EXPECT_EQ(spans(trimmed.primaryStoryline),
                          spans(rippledByHand(timeline, clip.id, toFrame).primaryStoryline));
                EXPECT_EQ(trimmed, rippledByHand(timeline, clip.id, toFrame));
            }
        }
    }
}

TEST(RippleBuild, AConstrainedDeleteGivesWhatRemovingFromACopyAndPackingItGives)
{
    for (const Shape& shape : shapes()) {
        const Timeline timeline = withChildren(shape.storyline);
        // No id at all, an id found nowhere, and a child alone, which takes nothing off the
        // storyline. In shapes without a clip a, "kid-a" is one more unknown id.
        QList<QSet<QString>> deletes = {{}, {QStringLiteral("unknown")}, {QStringLiteral("kid-a")}};
        for (const Clip& clip : shape.storyline)
            deletes.append({clip.id});
        if (shape.storyline.size() >= 3)
            deletes.append({shape.storyline.first().id, shape.storyline.last().id});
        for (const QSet<QString>& ids : deletes) {
            SCOPED_TRACE(testing::Message()
                         << shape.name << ", " << QStringList(ids.values()).join(u',').toStdString());
            const Timeline after = TimelineEngine::deleteClips(ids, timeline, TimelineEditMode::constrained);
            EXPECT_EQ(spans(after.primaryStoryline), spans(closedUpByHand(timeline, ids).primaryStoryline));
            EXPECT_EQ(after, closedUpByHand(timeline, ids));
        }
    }
}

/// A trim as it was made before: the clip changed in a copy, the copy packed,
/// the children following their parents.
Timeline trimmedByHand(const Timeline& timeline, const QString& id, TimelineTrimEdge edge, qint64 toFrame)
{
    Timeline result = timeline;
    const qsizetype i = indexOfClip(timeline.primaryStoryline, id);
    // No later clip is shifted here, unlike in rippledByHand; packing alone makes room. In the
    // packed shape, moving the end of b by 7 gives [30, 57), and c is then pushed from 50 to 57.
    result.primaryStoryline.replace(i, TimelineEngine::trimmed(timeline.primaryStoryline.at(i), edge, toFrame));
    result.primaryStoryline = TimelineEngine::constrainedPrimaryStoryline(result.primaryStoryline);
    result = TimelineEngine::followParents(timeline, result);
    result.durationFrames = TimelineEngine::timelineDurationFrames(result);
    return result;
}

/// An insert as it was made before: the clip appended to a copy, the copy packed.
Timeline insertedByHand(const Timeline& timeline, const Clip& clip)
{
    Timeline result = timeline;
    // Appending is enough because packing orders by start and then by name; the place in the copy
    // can matter at most beside a clip with the same start and the same name.
    result.primaryStoryline.append(clip);
    result.primaryStoryline = TimelineEngine::constrainedPrimaryStoryline(result.primaryStoryline);
    result = TimelineEngine::followParents(timeline, result);
    result.durationFrames = TimelineEngine::timelineDurationFrames(result);
    return result;
}

/// Why the edit's note does not tell how `after` was made of `before`; nothing
/// when it does or when the edit made none.
std::optional<QString> noteFault(const TimelineDerivation& note, const Timeline& before, const Timeline& after)
{
    // A note that was made has to refer to these very lists before its content is worth checking;
    // a missing one passes. DerivationCheck then holds the note against the two timelines.
    if (note.primary && !note.primary->tells(before.primaryStoryline, after.primaryStoryline))
        return QStringLiteral("the storyline's note is of other lists");
    if (note.connected && !note.connected->tells(before.connectedClips, after.connectedClips))
        return QStringLiteral("the connected clips' note is of other lists");
    return DerivationCheck::mismatch(note, before, after);
}

TEST(RippleBuild, ATrimInPlaceGivesWhatTrimmingACopyAndPackingItGives)
{
    for (const Shape& shape : shapes()) {
        const Timeline timeline = withChildren(shape.storyline);
        for (const Clip& clip : shape.storyline) {
            for (const TimelineTrimEdge edge : {TimelineTrimEdge::end, TimelineTrimEdge::start}) {
                // -30 is the trim that could make "later clip first" look packed, and it takes the
                // whole length of the 30-frame clip a; -1000 goes past the length of every clip.
                for (const qint64 by : {7, -3, -30, -1000}) {
                    SCOPED_TRACE(testing::Message()
                                 << shape.name << ", " << clip.id.toStdString() << " "
                                 << (edge == TimelineTrimEdge::end ? "end" : "start") << " by " << by);
                    // The offset counts from the edge being trimmed: b in the packed shape, over
                    // [30, 50), gives 57 for its end and 37 for its start when moved by 7.
                    const qint64 toFrame =
                        (edge == TimelineTrimEdge::end ? frames::endOf(clip) : clip.timelineStartFrame) + by;
                    TimelineDerivation note;
                    const Timeline trimmed = TimelineEngine::trimClip(clip.id, edge, toFrame, timeline, false, &note);
                    const Timeline expected = trimmedByHand(timeline, clip.id, edge, toFrame);
                    EXPECT_EQ(spans(trimmed.primaryStoryline), spans(expected.primaryStoryline));
                    EXPECT_EQ(trimmed, expected);
                    EXPECT_EQ(noteFault(note, timeline, trimmed), std::nullopt);
                }
            }
        }
    }
}

TEST(RippleBuild, AnInsertGivesWhatAppendingToACopyAndPackingItGives)
{
    for (const Shape& shape : shapes()) {
        const Timeline timeline = withChildren(shape.storyline);
        // At every clip's start and inside it, before and after it by name, at
        // 0, at the storyline's end and past it; of no length and of less.
        QList<Clip> inserts;
        // The id carries a prefix and the name does not, so an insert can share its name with a
        // storyline clip and still have an id of its own.
        const auto add = [&](const char* name, qint64 at, qint64 duration) {
            Clip clip = clipAt(QByteArray("new-").append(name).constData(), at, duration);
            clip.name = QString::fromLatin1(name);
            inserts.append(clip);
        };
        qint64 end = 0;
        for (const Clip& clip : shape.storyline) {
            add("Aardvark", clip.timelineStartFrame, 12);
            add("zebra", clip.timelineStartFrame, 12);
            // Same start and same name as the clip there: neither settles the order between the
            // two.
            add(clip.name.toLatin1().constData(), clip.timelineStartFrame, 12);
            add("inside", clip.timelineStartFrame + 1, 12);
            // The last clip in the list need not end last: in "out of order" b is stored last and
            // ends at 50, while c ends at 60.
            end = std::max(end, frames::endOf(clip));
        }
        add("first", 0, 5);
        add("at the end", end, 9);
        add("past the end", end + 40, 9);
        add("no length", shape.storyline.first().timelineStartFrame, 0);
        add("less", shape.storyline.last().timelineStartFrame, -4);
        for (const Clip& clip : inserts) {
            SCOPED_TRACE(testing::Message() << shape.name << ", " << clip.name.toStdString() << " at "
                                            << clip.timelineStartFrame << " for " << clip.durationFrames);
            const AddClipCommand command(timeline, clip, true);
            const Timeline expected = insertedByHand(timeline, clip);
            EXPECT_EQ(spans(command.after().primaryStoryline), spans(expected.primaryStoryline));
            EXPECT_EQ(command.after(), expected);
            // A command may make no note, and then the timelines alone are compared. The sharing
            // test on a long storyline further down requires one.
            if (const auto note = command.derivation()) {
                EXPECT_EQ(noteFault(*note, timeline, command.after()), std::nullopt);
            }
        }
    }
    // Onto an empty storyline, and as a connected clip.
    const Timeline empty = timelineOf({}, {clipAt("free", 12, 6, 2)}, 15);
    for (const bool onStoryline : {true, false}) {
        const Clip clip = clipAt("new", 30, 10, onStoryline ? 0 : 1);
        const AddClipCommand command(empty, clip, onStoryline);
        Timeline expected = empty;
        if (onStoryline) {
            expected = insertedByHand(empty, clip);
        } else {
            // A connected clip is appended as it is, with no packing; it can still reach past the
            // end, so the duration is worked out again.
            expected.connectedClips.append(clip);
            expected.durationFrames = TimelineEngine::timelineDurationFrames(expected);
        }
        EXPECT_EQ(command.after(), expected) << onStoryline;
    }
}

/// Storylines of thousands of clips (a walk asks for memory some clips ahead
/// of where it is), with a gap, clips out of order and a clip of no length in
/// the middle, or a gap early on.
QList<Shape> longShapes()
{
    constexpr int n = 3000;
    // Lengths run through 10 to 16 so that neighbours differ: the first clips are [0, 10), [10,
    // 21) and [21, 33). A clip mixed up with its neighbour then shows in the spans.
    const auto packed = [](int count) {
        QList<Clip> clips;
        qint64 at = 0;
        for (int i = 0; i < count; ++i) {
            const QByteArray id = "c" + QByteArray::number(i);
            clips.append(clipAt(id.constData(), at, 10 + i % 7));
            at += 10 + i % 7;
        }
        return clips;
    };
    const auto shifted = [](QList<Clip> clips, qsizetype from, qint64 by) {
        for (qsizetype i = from; i < clips.size(); ++i)
            clips[i].timelineStartFrame += by;
        return clips;
    };
    QList<Clip> swapped = packed(n);
    // Places 1499 and 1500 change over while both clips keep their start frames, so list order and
    // time order disagree just there.
    swapped.swapItemsAt(n / 2 - 1, n / 2);
    QList<Clip> noLength = packed(n);
    // z takes the start of the clip it pushes on to the next place, and this list has 3001 clips.
    // The tests take n from the shape, and n / 2 is still 1500, the place of z.
    noLength.insert(n / 2, clipAt("z", noLength.at(n / 2).timelineStartFrame, 0));
    return {
        {"long packed", packed(n)},
        {"long with a gap at the middle", shifted(packed(n), n / 2, 25)},
        {"long with a gap early", shifted(packed(n), 10, 25)},
        {"long out of order at the middle", swapped},
        {"long with no length at the middle", noLength},
    };
}

TEST(RippleBuild, LongStorylinesGiveWhatShiftingOrRemovingFromACopyAndPackingItGives)
{
    for (const Shape& shape : longShapes()) {
        const Timeline timeline = withChildren(shape.storyline);
        const qsizetype n = shape.storyline.size();
        // The two ends, a place well before the middle, and both sides of the middle, where three
        // of the shapes turn irregular.
        for (const qsizetype i : {qsizetype(0), qsizetype(700), n / 2 - 1, n / 2, n - 1}) {
            const Clip& clip = shape.storyline.at(i);
            for (const qint64 by : {7, -3}) {
                SCOPED_TRACE(testing::Message() << shape.name << ", ripple " << clip.id.toStdString() << " by " << by);
                const qint64 toFrame = frames::endOf(clip) + by;
                EXPECT_EQ(TimelineEngine::trimClip(clip.id, TimelineTrimEdge::end, toFrame, timeline, true),
                          rippledByHand(timeline, clip.id, toFrame));
            }
        }
        for (const qsizetype i : {qsizetype(0), qsizetype(700), n / 2 - 1, n / 2, n - 1}) {
            const Clip& clip = shape.storyline.at(i);
            for (const qint64 by : {7, -3}) {
                SCOPED_TRACE(testing::Message() << shape.name << ", trim " << clip.id.toStdString() << " by " << by);
                const qint64 toFrame = frames::endOf(clip) + by;
                TimelineDerivation note;
                const Timeline trimmed =
                    TimelineEngine::trimClip(clip.id, TimelineTrimEdge::end, toFrame, timeline, false, &note);
                EXPECT_EQ(trimmed, trimmedByHand(timeline, clip.id, TimelineTrimEdge::end, toFrame));
                EXPECT_EQ(noteFault(note, timeline, trimmed), std::nullopt);
            }
            SCOPED_TRACE(testing::Message() << shape.name << ", insert at " << clip.id.toStdString());
            Clip inserted = clipAt("new", clip.timelineStartFrame, 24);
            inserted.name = QStringLiteral("Inserted");
            const AddClipCommand command(timeline, inserted, true);
            EXPECT_EQ(command.after(), insertedByHand(timeline, inserted));
            if (const auto note = command.derivation()) {
                EXPECT_EQ(noteFault(*note, timeline, command.after()), std::nullopt);
            }
        }
        const auto id = [&](qsizetype i) { return shape.storyline.at(i).id; };
        // Covers the clips on both sides of the irregular middle, alone and together, the one
        // after them, both ends in one edit, and index 10, where the early gap begins.
        const QList<QSet<QString>> deletes = {{id(700)},          {id(n / 2)}, {id(n / 2 - 1), id(n / 2)},
                                              {id(0), id(n - 1)}, {id(10)},    {id(n / 2 + 1)}};
        for (const QSet<QString>& ids : deletes) {
            SCOPED_TRACE(testing::Message()
                         << shape.name << ", delete " << QStringList(ids.values()).join(u',').toStdString());
            EXPECT_EQ(TimelineEngine::deleteClips(ids, timeline, TimelineEditMode::constrained),
                      closedUpByHand(timeline, ids));
        }
    }
}

TEST(RippleBuild, TheClipsAnEditLeavesInPlaceStaySharedAndTheMovedOnesAreCopies)
{
    const Timeline timeline = withChildren(shapes().first().storyline); // a b c d, packed
    // b runs from 30 to 50, so the new end of 55 lengthens it by 5 and pushes c from 50 to 55. A
    // clip still shared with the list before must not be written to, and a moved one has to be a
    // copy, or the change would reach the earlier timeline.
    const Timeline trimmed = TimelineEngine::trimClip(QStringLiteral("b"), TimelineTrimEdge::end, 55, timeline, true);
    const ClipList& was = timeline.primaryStoryline;
    const ClipList& now = trimmed.primaryStoryline;
    EXPECT_TRUE(now.sharesClip(0, was, 0)) << "a lies before the trim";
    EXPECT_FALSE(now.sharesClip(1, was, 1)) << "b is trimmed";
    EXPECT_FALSE(now.sharesClip(2, was, 2)) << "c moves";
    EXPECT_EQ(now.at(2).timelineStartFrame, 55);
    EXPECT_TRUE(trimmed.connectedClips.sharesClip(0, timeline.connectedClips, 0)) << "a's child stays";
    EXPECT_FALSE(trimmed.connectedClips.sharesClip(2, timeline.connectedClips, 2)) << "c's child follows it";
    EXPECT_TRUE(trimmed.connectedClips.sharesClip(4, timeline.connectedClips, 4)) << "the free clip stays";
    EXPECT_EQ(spans(timeline.primaryStoryline), spans(withChildren(shapes().first().storyline).primaryStoryline))
        << "the timeline before is as it was";

    const Timeline closed = TimelineEngine::deleteClips({QStringLiteral("b")}, timeline, TimelineEditMode::constrained);
    EXPECT_TRUE(closed.primaryStoryline.sharesClip(0, was, 0));
    // With b gone, c is at index 1 and was at index 2; it now starts at 30, where a ends.
    EXPECT_FALSE(closed.primaryStoryline.sharesClip(1, was, 2)) << "c moves up";
    EXPECT_EQ(closed.primaryStoryline.at(1).timelineStartFrame, 30);

    const Timeline untouched =
        TimelineEngine::deleteClips({QStringLiteral("unknown")}, timeline, TimelineEditMode::constrained);
    // Stronger than sharing clip by clip: the list itself still has the storage from before, so an
    // edit that changes nothing has not copied it.
    EXPECT_TRUE(untouched.primaryStoryline.sharesStorageWith(was)) << "nothing to close up";
    EXPECT_TRUE(untouched.connectedClips.sharesStorageWith(timeline.connectedClips));
}

TEST(RippleBuild, OnALongStorylineTheClipsBeforeAnEditStaySharedAndTheLaterOnesMove)
{
    const QList<Shape> shapes = longShapes();
    const Timeline timeline = withChildren(shapes.first().storyline);
    const ClipList& was = timeline.primaryStoryline;
    const qsizetype n = was.size();
    // Index 100 has 10 + 100 % 7 = 12 frames, so the delete moves the later clips back by 12 and
    // the trim moves them on by 5.
    const Clip& edited = was.at(100);
    const Timeline trimmed =
        TimelineEngine::trimClip(edited.id, TimelineTrimEdge::end, frames::endOf(edited) + 5, timeline, true);
    const Timeline closed = TimelineEngine::deleteClips({edited.id}, timeline, TimelineEditMode::constrained);
    // The clips where either edit went wrong, for one message instead of thousands.
    QList<qsizetype> wrong;
    for (qsizetype i = 0; i < n; ++i) {
        // The place after the delete. For i = 100 the clip is gone and k is not used, since
        // deleteOk is true before it is read.
        const qsizetype k = i < 100 ? i : i - 1;
        // Sharing has to hold exactly below index 100. The trimmed clip itself is a copy that
        // keeps its start, hence i > 100 for the shift.
        const bool trimOk = trimmed.primaryStoryline.sharesClip(i, was, i) == (i < 100)
            && trimmed.primaryStoryline.at(i).timelineStartFrame == was.at(i).timelineStartFrame + (i > 100 ? 5 : 0);
        const bool deleteOk = i == 100
            || (closed.primaryStoryline.sharesClip(k, was, i) == (i < 100)
                && closed.primaryStoryline.at(k).timelineStartFrame
                    == was.at(i).timelineStartFrame - (i > 100 ? edited.durationFrames : 0));
        if (!trimOk || !deleteOk)
            wrong.append(i);
    }
    EXPECT_EQ(wrong, QList<qsizetype>());

    // An insert there, and a trim in place: the same clips shared and moved,
    // and the journal told of both lists by their notes.
    Clip clip = clipAt("new", edited.timelineStartFrame, 24);
    clip.name = QStringLiteral("a new clip"); // before the clip there, by name
    const AddClipCommand insert(timeline, clip, true);
    TimelineDerivation trimNote;
    const Timeline inPlace = TimelineEngine::trimClip(edited.id, TimelineTrimEdge::end, frames::endOf(edited) + 5,
                                                      timeline, false, &trimNote);
    // On a packed storyline a trim in place and a ripple trim come to the same: packing pushes the
    // later clips by the 5 frames that the ripple shifts them.
    EXPECT_EQ(inPlace, trimmed);
    ASSERT_TRUE(insert.derivation());
    for (const TimelineDerivation* note : {static_cast<const TimelineDerivation*>(insert.derivation().get()),
                                           static_cast<const TimelineDerivation*>(&trimNote)}) {
        EXPECT_TRUE(note->primary.has_value());
        EXPECT_TRUE(note->connected.has_value());
    }
    const ClipList& now = insert.after().primaryStoryline;
    ASSERT_EQ(now.size(), n + 1);
    EXPECT_EQ(now.at(100).id, QStringLiteral("new"));
    wrong.clear();
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype at = i < 100 ? i : i + 1;
        // The new clip takes place 100, so here the clip that was there moves as well: everything
        // from 100 on is one place and 24 frames later.
        if (now.sharesClip(at, was, i) != (i < 100)
            || now.at(at).timelineStartFrame != was.at(i).timelineStartFrame + (i >= 100 ? 24 : 0))
            wrong.append(i);
    }
    EXPECT_EQ(wrong, QList<qsizetype>());
}

} // namespace
} // namespace oryn
