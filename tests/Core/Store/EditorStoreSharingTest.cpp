// The store's timelines share clips with their undo snapshots and with copies
// handed out to callers. These tests make sure no write reaches through the
// sharing: undo, redo and every copy keep exactly the value they had.

#include "Core/Store/TimelineViewState.h"
#include "StoreFixtures.h"
#include "StoreNotices.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Store/RecordedCommand.h"
#include "Platform/Foundation/OffThreadRelease.h"

#include <semaphore>

using namespace oryn;
using namespace oryn::test;

namespace {

class SharingTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        QList<Clip> storyline;
        for (int i = 0; i < 40; ++i)
            storyline.append(clip(QStringLiteral("C%1").arg(i), i * 10, 10));
        store = makeStore(project({timeline(QStringLiteral("T1"), storyline,
                                            {connected(QStringLiteral("K"), 55, 4, QStringLiteral("C5"))})}));
        store->viewState().setEditMode(TimelineEditMode::position);
    }

    std::unique_ptr<EditorStore> store;
};

} // namespace

TEST_F(SharingTest, AnEditAfterUndoLeavesTheUndoneStateAndOutsideCopiesAsTheyWere)
{
    const Timeline original = *store->currentTimeline();
    // A deep copy: plain values that share nothing with the store.
    const QList<Clip> deepStoryline = original.primaryStoryline;

    store->disableClip(QStringLiteral("C5"), true);
    const Timeline disabled = *store->currentTimeline();
    store->undo();
    ASSERT_EQ(*store->currentTimeline(), original);

    // Another edit of the same clip, then writes into a copy a caller holds.
    store->splitClip(QStringLiteral("C5"), 53);
    const Timeline split = *store->currentTimeline();
    Timeline callerCopy = split;
    callerCopy.primaryStoryline[5].name = QStringLiteral("renamed by a caller");
    callerCopy.connectedClips[0].timelineStartFrame = 999;

    EXPECT_EQ(*store->currentTimeline(), split);
    EXPECT_EQ(split.primaryStoryline.size(), 41);
    EXPECT_EQ(original.primaryStoryline, deepStoryline);
    EXPECT_FALSE(disabled.primaryStoryline.at(5).name == QStringLiteral("renamed by a caller"));
    EXPECT_TRUE(disabled.primaryStoryline.at(5).disabled);
    EXPECT_FALSE(store->canRedo());

    store->undo();
    EXPECT_EQ(*store->currentTimeline(), original);
    EXPECT_EQ(store->currentTimeline()->primaryStoryline, deepStoryline);
    store->redo();
    EXPECT_EQ(*store->currentTimeline(), split);
}

TEST_F(SharingTest, AnEditInTheMiddleOfALongStorylineNamesOnlyTheClipsItChanged)
{
    StoreNotices notices(*store);
    store->disableClip(QStringLiteral("C20"), true);
    EXPECT_EQ(notices.lastClipIDs, QSet<QString>{QStringLiteral("C20")});

    store->splitClip(QStringLiteral("C5"), 53);
    const Timeline split = *store->currentTimeline();
    const QString right = split.primaryStoryline.at(6).id;
    // The left half keeps the id; the right half is new, and the child past the
    // cut now hangs on it.
    EXPECT_EQ(notices.lastClipIDs, (QSet<QString>{QStringLiteral("C5"), right, QStringLiteral("K")}));
    EXPECT_EQ(split.connectedClips.at(0).parentClipId, right);

    store->undo();
    EXPECT_EQ(notices.lastClipIDs, (QSet<QString>{QStringLiteral("C5"), right, QStringLiteral("K")}));
}

namespace {

/// Ids of the clips whose values differ between two states, by full comparison.
QSet<QString> differingClipIDs(const Timeline& before, const Timeline& after)
{
    QHash<QString, Clip> was;
    for (const ClipList* list : {&before.primaryStoryline, &before.connectedClips})
        for (const Clip& c : *list)
            was.insert(c.id, c);
    QSet<QString> differing;
    for (const ClipList* list : {&after.primaryStoryline, &after.connectedClips})
        for (const Clip& c : *list) {
            const auto it = was.constFind(c.id);
            if (it == was.cend() || !(*it == c))
                differing.insert(c.id);
            was.remove(c.id);
        }
    for (auto it = was.cbegin(); it != was.cend(); ++it)
        differing.insert(it.key());
    return differing;
}

} // namespace

// Ripple edits shift every later clip (and its children) without copying the
// earlier ones. At the storyline's first, a middle and its last clip, each with
// a child: the notice names exactly the clips whose values changed, the children
// keep their offsets from their parents, and undo and redo give back exactly the
// states before and after.
TEST_F(SharingTest, RippleEditsAtEitherEndNameWhatChangedAndUndoExactly)
{
    struct Case {
        const char* clip;
        bool remove; // constrained delete; otherwise a ripple trim of the end by 3 frames
    };
    const Case cases[] = {{"C0", false}, {"C20", false}, {"C39", false}, {"C0", true}, {"C20", true}, {"C39", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + (c.remove ? " delete" : " trim"));
        QList<Clip> storyline;
        QList<Clip> children;
        for (int i = 0; i < 40; ++i) {
            storyline.append(clip(QStringLiteral("C%1").arg(i), i * 10, 10));
            if (i % 10 == 0 || i == 39)
                children.append(connected(QStringLiteral("K%1").arg(i), i * 10 + 2, 4, QStringLiteral("C%1").arg(i)));
        }
        store = makeStore(project({timeline(QStringLiteral("T1"), storyline, children)}));
        store->viewState().setEditMode(TimelineEditMode::constrained);
        StoreNotices notices(*store);
        const Timeline before = *store->currentTimeline();
        const QString id = QString::fromLatin1(c.clip);
        const Clip* target = nullptr;
        for (const Clip& candidate : before.primaryStoryline)
            if (candidate.id == id)
                target = &candidate;
        ASSERT_TRUE(target);
        if (c.remove)
            store->execute(
                std::make_shared<const DeleteClipCommand>(before, QSet<QString>{id}, TimelineEditMode::constrained));
        else
            store->execute(std::make_shared<const TrimClipCommand>(before, id, TimelineTrimEdge::end,
                                                                   frames::endOf(*target) - 3, true));
        const Timeline after = *store->currentTimeline();
        ASSERT_FALSE(after == before);
        EXPECT_EQ(notices.lastClipIDs, differingClipIDs(before, after));

        // Packed from frame 0, and every child still sits where it did on its parent.
        qint64 cursor = 0;
        for (const Clip& s : after.primaryStoryline) {
            EXPECT_EQ(s.timelineStartFrame, cursor) << s.id.toStdString();
            cursor += s.durationFrames;
        }
        for (const Clip& child : after.connectedClips) {
            const Clip* parent = nullptr;
            for (const Clip& s : after.primaryStoryline)
                if (s.id == *child.parentClipId)
                    parent = &s;
            ASSERT_TRUE(parent) << child.id.toStdString();
            EXPECT_EQ(child.timelineStartFrame - parent->timelineStartFrame, 2) << child.id.toStdString();
            EXPECT_EQ(child.connectionFrame, child.timelineStartFrame);
        }
        if (c.remove) {
            EXPECT_EQ(after.connectedClips.size(), before.connectedClips.size() - 1); // its child went with it
        }

        store->undo();
        EXPECT_TRUE(*store->currentTimeline() == before);
        EXPECT_EQ(notices.lastClipIDs, differingClipIDs(after, before));
        store->redo();
        EXPECT_TRUE(*store->currentTimeline() == after);
        store->undo();
        EXPECT_TRUE(*store->currentTimeline() == before);
    }
}

namespace {

/// A plain copy of a timeline's clips, sharing nothing with it.
std::pair<QList<Clip>, QList<Clip>> valuesOf(const Timeline& t)
{
    return {t.primaryStoryline.toList(), t.connectedClips.toList()};
}

/// The storyline `clips` packed from frame 0 in its order, built afresh.
QList<qint64> freshPackedStarts(const ClipList& clips)
{
    QList<qint64> result;
    qint64 cursor = 0;
    for (const Clip& c : clips) {
        result.append(cursor);
        cursor += c.durationFrames;
    }
    return result;
}

} // namespace

// A run of ripple trims and constrained deletes over a storyline long enough that
// every later clip and child is moved by the long-list passes. Every state held
// on the way (the store's undo states and copies a caller kept) stays exactly as
// it was however later edits move clips it shares; each state's starts are those
// of a fresh packing; undo and redo walk back and forth through the same states.
TEST_F(SharingTest, LongRipplesLeaveEveryEarlierStateAsItWasAndUndoThroughThem)
{
    QList<Clip> storyline;
    QList<Clip> children;
    qint64 start = 0;
    for (int i = 0; i < 300; ++i) {
        const qint64 length = 10 + i % 7;
        storyline.append(clip(QStringLiteral("C%1").arg(i), start, length));
        if (i % 3 == 0)
            children.append(connected(QStringLiteral("K%1").arg(i), start + 2, 4, QStringLiteral("C%1").arg(i),
                                      i % 2 == 0 ? 1 : -1));
        start += length;
    }
    store = makeStore(project({timeline(QStringLiteral("T1"), storyline, children)}));
    store->viewState().setEditMode(TimelineEditMode::constrained);

    QList<Timeline> held{*store->currentTimeline()};
    QList<std::pair<QList<Clip>, QList<Clip>>> values{valuesOf(held.last())};
    const int positions[] = {150, 3, 290, 77, 0, 200, 120};
    for (int step = 0; step < 14; ++step) {
        const Timeline before = held.last();
        const qsizetype index = positions[step % 7] % before.primaryStoryline.size();
        const Clip& target = before.primaryStoryline.at(index);
        if (step % 2 == 0)
            store->execute(std::make_shared<const TrimClipCommand>(before, target.id, TimelineTrimEdge::end,
                                                                   frames::endOf(target) - 1 - step % 3, true));
        else
            store->execute(std::make_shared<const DeleteClipCommand>(before, QSet<QString>{target.id},
                                                                     TimelineEditMode::constrained));
        const Timeline after = *store->currentTimeline();
        ASSERT_FALSE(after == before) << "step " << step;
        QList<qint64> afterStarts;
        for (const Clip& c : after.primaryStoryline)
            afterStarts.append(c.timelineStartFrame);
        EXPECT_EQ(afterStarts, freshPackedStarts(after.primaryStoryline)) << "step " << step;
        for (const Clip& child : after.connectedClips) {
            const Clip* parent = nullptr;
            for (const Clip& s : after.primaryStoryline)
                if (s.id == *child.parentClipId)
                    parent = &s;
            ASSERT_TRUE(parent) << child.id.toStdString();
            EXPECT_EQ(child.timelineStartFrame - parent->timelineStartFrame, 2) << child.id.toStdString();
            EXPECT_EQ(child.connectionFrame, child.timelineStartFrame) << child.id.toStdString();
        }
        held.append(after);
        values.append(valuesOf(after));
    }
    for (qsizetype k = 0; k < held.size(); ++k) {
        EXPECT_EQ(valuesOf(held.at(k)), values.at(k)) << "state " << k;
    }

    for (qsizetype k = held.size() - 2; k >= 0; --k) {
        store->undo();
        EXPECT_TRUE(*store->currentTimeline() == held.at(k)) << "undo to state " << k;
        EXPECT_EQ(valuesOf(*store->currentTimeline()), values.at(k)) << "undo to state " << k;
    }
    for (qsizetype k = 1; k < held.size(); ++k) {
        store->redo();
        EXPECT_EQ(valuesOf(*store->currentTimeline()), values.at(k)) << "redo to state " << k;
    }
}

// Ripple trims and closing deletes on a storyline of 10,000 clips with 2,500
// children: undo and redo give back exactly the states the store showed before
// and after each edit, back to the one it opened with; a step that moved nearly
// every clip keeps its lists whole and redo hands back that very storage.
TEST_F(SharingTest, LongRipplesAndDeletesAtTenThousandClipsUndoAndRedoExactly)
{
    QList<Clip> storyline;
    QList<Clip> children;
    qint64 start = 0;
    for (int i = 0; i < 10'000; ++i) {
        const qint64 length = 48 + i % 24;
        storyline.append(clip(QStringLiteral("clip-%1").arg(i), start, length));
        if (i % 4 == 0)
            children.append(connected(QStringLiteral("over-%1").arg(i), start + 4, 20, QStringLiteral("clip-%1").arg(i),
                                      i % 8 == 0 ? 1 : -1));
        start += length;
    }
    store = makeStore(project({timeline(QStringLiteral("T1"), storyline, children)}));
    store->viewState().setEditMode(TimelineEditMode::constrained);

    struct Case {
        const char* name;
        qsizetype index;
        bool trim;
    };
    const Case cases[] = {
        {"ripple trim in the middle", 5'000, true},  {"ripple trim near the start", 12, true},
        {"ripple trim near the end", 9'990, true},   {"closing delete in the middle", 4'321, false},
        {"closing delete near the start", 3, false},  {"ripple trim past the middle", 7'500, true},
        {"closing delete past the middle", 8'200, false},
    };
    for (const Case& c : cases) {
        const Timeline before = *store->currentTimeline();
        const Clip& target = before.primaryStoryline.at(c.index);
        if (c.trim)
            store->execute(std::make_shared<const TrimClipCommand>(before, target.id, TimelineTrimEdge::end,
                                                                   frames::endOf(target) - 5, true));
        else
            store->execute(std::make_shared<const DeleteClipCommand>(before, QSet<QString>{target.id},
                                                                     TimelineEditMode::constrained));
        const Timeline after = *store->currentTimeline();
        ASSERT_FALSE(after == before) << c.name;
        QList<qint64> afterStarts;
        for (const Clip& moved : after.primaryStoryline)
            afterStarts.append(moved.timelineStartFrame);
        EXPECT_EQ(afterStarts, freshPackedStarts(after.primaryStoryline)) << c.name;

        store->undo();
        EXPECT_TRUE(*store->currentTimeline() == before) << c.name;
        store->redo();
        const Timeline redone = *store->currentTimeline();
        EXPECT_TRUE(redone == after) << c.name;
        if (c.index < 100) {
            // Nearly every clip and child moved: the step kept both lists whole,
            // and redo gives back that very storage.
            EXPECT_TRUE(redone.primaryStoryline.sharesStorageWith(after.primaryStoryline)) << c.name;
            EXPECT_TRUE(redone.connectedClips.sharesStorageWith(after.connectedClips)) << c.name;
        }
        store->undo();
        EXPECT_TRUE(*store->currentTimeline() == before) << c.name;
        store->redo();
    }
    // Back through every step to the state the store opened with.
    for (qsizetype k = 0; k < qsizetype(std::size(cases)); ++k)
        store->undo();
    const Timeline opened = *store->currentTimeline();
    EXPECT_EQ(opened.primaryStoryline, ClipList(storyline));
    EXPECT_EQ(opened.connectedClips, ClipList(children));
}

// A delete that names no clip of the timeline leaves its lists one storage with
// the state before (nothing to copy, nothing for the history to keep twice).
TEST_F(SharingTest, ADeleteThatFindsNothingKeepsTheListsShared)
{
    const Timeline before = *store->currentTimeline();
    const Timeline after = TimelineEngine::deleteClips(QSet<QString>{QStringLiteral("no such clip")}, before,
                                                       TimelineEditMode::constrained);
    EXPECT_TRUE(after == before);
    EXPECT_TRUE(after.primaryStoryline.sharesStorageWith(before.primaryStoryline));
    EXPECT_TRUE(after.connectedClips.sharesStorageWith(before.connectedClips));
}

// A closing store hands its clips and history to the release queue: the GUI thread
// does not free them, nothing lingers once the queue has run, and a copy a caller
// still holds keeps its clips.
TEST_F(SharingTest, AClosedStoreLeavesItsHistoryToTheReleaseQueue)
{
    store->disableClip(QStringLiteral("C5"), true);
    store->splitClip(QStringLiteral("C7"), 73);
    ASSERT_EQ(store->undoStack().size(), 2);
    const std::weak_ptr<const RecordedCommand> step = store->undoStack().first();
    const Timeline kept = *store->currentTimeline();

    std::binary_semaphore gate(0);
    OffThreadRelease::destroyThere([&gate] { gate.acquire(); });
    store.reset();
    EXPECT_FALSE(step.expired()) << "the history was freed on the closing thread";

    gate.release();
    OffThreadRelease::waitForReleased();
    EXPECT_TRUE(step.expired());
    EXPECT_EQ(kept.primaryStoryline.size(), 41);
    EXPECT_TRUE(kept.primaryStoryline.at(5).disabled);
}
