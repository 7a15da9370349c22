// The figures shown about the timeline (its stored length, the length readers
// compute, Project Info and the social cut-down cards) follow the document
// through every edit that lengthens or shortens it, its undo and its redo.

#include "AI/Agent/AgentFixtures.h"
#include "AI/Pacing/PacingTightening.h"
#include "Core/Engine/Audio/SilenceScan.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Store/Audio/SilenceReviewModel.h"
#include "Core/Store/EditorOverlayStore.h"
#include "Core/Store/Notes/ProjectInfoStore.h"
#include "Export/SocialCutdown/SocialCutdownRequests.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace oryn::test {
namespace {

// Builds on the shared clip helper and adds an asset id derived from the clip's id, so "A" refers
// to "asset-A".
Clip media(const QString& id, qint64 start, qint64 duration)
{
    Clip c = clip(id, start, duration);
    c.assetId = QStringLiteral("asset-") + id;
    return c;
}

// Keeps Project Info and the cut-down cards attached to one open store, so that a test can edit
// the document and compare their figures with it. The lambdas of the edit table are not members,
// which is why the inherited names are made public.
class DurationsFollowEdits : public AgentTest {
public:
    // The table's edits reach the store and the agent as the test body does.
    using AgentTest::current;
    using AgentTest::run;
    using AgentTest::store;

protected:
    /// 18 s at 30 fps: A 0–300 and B 300–540 on the storyline, K 350–380 on B.
    void openEighteenSeconds(qint64 stored = 540)
    {
        // A ends at 300 and B at 540, so the content fills 18 s at 30 fps. K lies inside B's span
        // and does not extend it.
        Timeline t =
            timeline(QStringLiteral("T"), {media(QStringLiteral("A"), 0, 300), media(QStringLiteral("B"), 300, 240)},
                     {connected(QStringLiteral("K"), 350, 30, QStringLiteral("B"))});
        // Set after building, so a case can store more than the content needs: 600 leaves 60
        // frames of room past 540.
        t.durationFrames = stored;
        // A case of a table opens a fresh store: what watched the last one goes first.
        cutdown.reset();
        // Destroying the info store also ends its connection to the editor store, because it is
        // that connection's context object. The cards were built on a reference to the store and
        // have to go before it too.
        info.reset();
        agent.reset();
        store.reset();
        open({t});
        info = std::make_unique<ProjectInfoStore>(QString());
        // The connection below reacts to later changes, so the figures of the freshly opened
        // timeline have to be read once by hand.
        info->refreshTimelineFigures(*store);
        QObject::connect(store.get(), &EditorStore::mutationCountChanged, info.get(),
                         [this] { info->refreshTimelineFigures(*store); });
        // The cards take their time from the fake clock, and the callback is left empty. The clock
        // is declared before them and is therefore destroyed after them.
        cutdown = std::make_unique<SocialCutdownRequests>(*store, std::function<void(const QString&)>{}, clock);
    }

    /// Every figure reads `frames`.
    void expectFigures(qint64 frames) const
    {
        const Timeline now = current();
        // The stored length and the computed one are compared separately, since an edit could
        // update the clips and leave the stored field behind.
        EXPECT_EQ(now.durationFrames, frames) << "the stored length";
        EXPECT_EQ(TimelineEngine::timelineDurationFrames(now), frames) << "the length every reader computes";
        // Project Info keeps fractions of a second: 481 frames read as 16.03 s.
        EXPECT_DOUBLE_EQ(info->stats().totalDurationSeconds, double(frames) / 30) << "Project Info";
        EXPECT_EQ(info->stats().clipCount, now.primaryStoryline.size() + now.connectedClips.size()) << "Project Info";
        ASSERT_FALSE(cutdown->cards().isEmpty());
        // Whole division matches the cards, which show full seconds: 481 / 30 gives 16 and 532 /
        // 30 gives 17.
        EXPECT_EQ(cutdown->cards().first().currentSeconds, frames / 30) << "the social cut-down cards";
    }

    FakeScheduler clock;
    std::unique_ptr<ProjectInfoStore> info;
    std::unique_ptr<SocialCutdownRequests> cutdown;
};

TranscriptWord spoken(const QString& text, qint64 start, qint64 end)
{
    TranscriptWord w;
    // Adding the start frame keeps ids apart when the same word is spoken twice: "um" at 100
    // becomes "um100".
    w.id = text + QString::number(start);
    w.word = text;
    w.startFrame = start;
    w.endFrame = end;
    return w;
}

// One row of the edit table: the stored length to open with, the edit to make, and the length
// expected after it. The edit must leave exactly one undo step.
struct EditCase {
    const char* what;
    // Also the length that undo must bring back.
    qint64 stored;
    /// Makes the edit on the fixture's store through its own path.
    std::function<void(DurationsFollowEdits&)> edit;
    qint64 framesAfter;
    // Name expected on the undo step; null skips that check.
    const char* stepName;
};

// Each edit of the table, from the user's point of view: what it leaves.
const EditCase kEdits[] = {
    {"ripple delete of the last clip", 540,
     [](DurationsFollowEdits& f) {
         // Expecting 300 also covers K: it is attached to B and ends at 380, so if it stayed in
         // place the content would reach past A's end.
         f.store->execute(std::make_shared<DeleteClipCommand>(f.current(), QSet<QString>{QStringLiteral("B")},
                                                              TimelineEditMode::constrained));
     },
     300, "Delete Clip"},
    {"ripple delete of the first clip", 540,
     [](DurationsFollowEdits& f) {
         // The 300 frames of A close up and B moves to the start: 540 - 300 = 240.
         f.store->execute(std::make_shared<DeleteClipCommand>(f.current(), QSet<QString>{QStringLiteral("A")},
                                                              TimelineEditMode::constrained));
     },
     240, "Delete Clip"},
    {"lift, which leaves a gap of the same length", 540,
     [](DurationsFollowEdits& f) {
         // Position mode closes no gap, so B still ends at 540 and the length stands.
         f.store->execute(std::make_shared<DeleteClipCommand>(f.current(), QSet<QString>{QStringLiteral("A")},
                                                              TimelineEditMode::position));
     },
     540, "Delete Clip"},
    {"ripple trim of a clip's end", 540,
     [](DurationsFollowEdits& f) {
         // A's end moves from 300 to 250, and with ripple on B follows by the same 50 frames: 540
         // - 50 = 490.
         f.store->execute(
             std::make_shared<TrimClipCommand>(f.current(), QStringLiteral("A"), TimelineTrimEdge::end, 250, true));
     },
     490, "Trim Clip"},
    {"delete of a marked range that holds the last clip", 540,
     [](DurationsFollowEdits& f) {
         // Both marks are taken from the playhead, so each needs its own seek first. The range
         // 300–540 is exactly B.
         f.store->seek(300);
         f.store->setInPoint();
         f.store->seek(540);
         f.store->setOutPoint();
         f.store->deleteRange();
     },
     300, "Delete Range"},
    {"remove fillers", 540,
     [](DurationsFollowEdits& f) {
         // "um" at 100–105 is cut from two frames before it to one after: 8 frames.
         const AIEditResult result =
             f.run(intentOf(QStringLiteral("Remove Fillers"),
                            AIEditKinds::RemoveFillersFromTranscript{
                                {spoken(QStringLiteral("um"), 100, 105), spoken(QStringLiteral("hello"), 120, 140)}}));
         // "hello" is no filler and stays, so the 8 frames around "um" are all that goes: 540 - 8
         // = 532.
         EXPECT_TRUE(result.success) << result.message.toStdString();
     },
     532, "Remove Fillers"},
    {"tighten pacing", 540, [](DurationsFollowEdits& f) { PacingTightening::tighten(*f.store); }, 486,
     "Tighten Pacing"},
    {"a connected clip placed past the end", 540,
     [](DurationsFollowEdits& f) { f.store->insertConnectedClip(connected(QStringLiteral("late"), 560, 40, {})); }, 600,
     nullptr},
    {"ripple delete keeps the room a file gave past the content", 600,
     [](DurationsFollowEdits& f) {
         // The content's end falls from 540 to 300, and the 60 frames of room are carried over:
         // 300 + 60 = 360.
         f.store->execute(std::make_shared<DeleteClipCommand>(f.current(), QSet<QString>{QStringLiteral("B")},
                                                              TimelineEditMode::constrained));
     },
     360, "Delete Clip"},
};

TEST_F(DurationsFollowEdits, EveryEditUndoAndRedoLeavesEveryFigureWithTheDocument)
{
    for (const EditCase& c : kEdits) {
        SCOPED_TRACE(c.what);
        openEighteenSeconds(c.stored);
        // Made after the fixture is reopened, because each case has its own info store and the
        // count must start from zero.
        QSignalSpy changed(info.get(), &ProjectInfoStore::changed);
        expectFigures(c.stored);
        const qsizetype steps = store->undoStack().size();
        c.edit(*this);
        // Asserted before last() is read below, and it also ensures that the single undo further
        // down reverts the whole edit.
        ASSERT_EQ(store->undoStack().size(), steps + 1) << "one step";
        if (c.stepName) {
            EXPECT_EQ(store->undoStack().last()->name(), QString::fromLatin1(c.stepName));
        }
        expectFigures(c.framesAfter);
        store->undo();
        expectFigures(c.stored);
        store->redo();
        expectFigures(c.framesAfter);
        // The edit, its undo and its redo each change the length, which makes three notices; more
        // are allowed. The lift keeps 540 and is left out.
        if (c.framesAfter != c.stored) {
            EXPECT_GE(changed.count(), 3) << "Project Info said so at each step";
        }
    }
}

TEST_F(DurationsFollowEdits, RemovingSilencesShortensEveryFigureAndUndoBringsThemBack)
{
    // Two silences of 58 and 1 frames leave 481 frames (16.03 s).
    openEighteenSeconds();
    // The silences cover 100–158 in A and 400–401 in B, which itself spans 300–540. Together they
    // take 59 frames: 540 - 59 = 481.
    SilenceDetectionResult first{QStringLiteral("s1"), QStringLiteral("A"), 100, 58, true, 30};
    SilenceDetectionResult second{QStringLiteral("s2"), QStringLiteral("B"), 400, 1, true, 30};
    EditorOverlayStore::of(*store).setSilenceResults({first, second});
    // The spy has to exist before the clean-up, which is the first of the three changes counted at
    // the end.
    QSignalSpy changed(info.get(), &ProjectInfoStore::changed);

    SilenceReviewModel review(*store, -40);
    ASSERT_TRUE(review.cleanUp());
    struct Step {
        const char* what;
        std::function<void()> run;
        qint64 frames;
    };
    // The removal has already happened when the table starts, so its first step runs nothing and
    // just checks the figures.
    const Step steps[] = {
        {"removed", [] {}, 481},
        {"undone", [&] { store->undo(); }, 540},
        {"redone", [&] { store->redo(); }, 481},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.run();
        expectFigures(s.frames);
        // This timeline has no room past its content, so the content's end and the length must
        // agree at each step.
        EXPECT_EQ(TimelineEngine::contentEndFrame(current()), s.frames);
    }
    // An exact count: both silences go in a single change, so removing them gives one notice and
    // not two.
    EXPECT_EQ(changed.count(), 3) << "one notice per step, each with new figures";
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Clean Up Dialogue"));
}

TEST_F(DurationsFollowEdits, AnEditThatChangesNoFigureSaysNothingNew)
{
    openEighteenSeconds();
    QSignalSpy changed(info.get(), &ProjectInfoStore::changed);
    // A refresh that finds the same figures must stay silent. The rename then changes the document
    // itself, yet neither its length nor its clip count.
    info->refreshTimelineFigures(*store);
    store->renameClip(QStringLiteral("A"), QStringLiteral("Opening"));
    EXPECT_EQ(current().durationFrames, 540);
    EXPECT_EQ(changed.count(), 0);
}

TEST(LengthAfterEdit, TheLengthMovesWithTheContentsEndOnlyWhenItMovesEarlier)
{
    struct Case {
        const char* what;
        qint64 storedBefore, endBefore, storedAfter, endAfter, expected;
    };
    // Room is the stored length less the content's end before the edit, and never below zero. With
    // 600 stored and an end at 540 it is 60, so an end at 481 gives 541. A stored 0 below an end
    // of 540 counts as no room, so an end at 300 gives 300.
    const Case cases[] = {
        {"content ends earlier", 540, 540, 540, 481, 481},
        {"room past the content is kept", 600, 540, 600, 481, 541},
        {"content grew past the length", 540, 540, 600, 600, 600},
        {"content unchanged", 600, 540, 600, 540, 600},
        {"a stored length below the content", 0, 540, 540, 300, 300},
        {"the timeline emptied", 540, 540, 540, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Timeline before = timeline(
            QStringLiteral("T"), c.endBefore ? QList<Clip>{clip(QStringLiteral("a"), 0, c.endBefore)} : QList<Clip>{});
        before.durationFrames = c.storedBefore;
        // An end of 0 stands for a timeline with no clips, not for a clip of zero length.
        Timeline after = timeline(QStringLiteral("T"),
                                  c.endAfter ? QList<Clip>{clip(QStringLiteral("a"), 0, c.endAfter)} : QList<Clip>{});
        after.durationFrames = c.storedAfter;
        EXPECT_EQ(TimelineEngine::lengthAfterEdit(before, after), c.expected);
    }
}

/// The length after an edit as the content's ends of the two whole timelines give it.
qint64 lengthFromWholeTimelines(const Timeline& before, const Timeline& after)
{
    // Works out the expected answer the long way, from the content's end of each timeline, so that
    // lengthAfterEdit can be compared with it.
    const qint64 endBefore = TimelineEngine::contentEndFrame(before);
    const qint64 endAfter = TimelineEngine::contentEndFrame(after);
    // Content that ends later, or at the same frame, leaves the length that the edit itself
    // stored.
    if (endAfter >= endBefore)
        return after.durationFrames;
    // The smaller value wins, so carried-over room cannot make the timeline longer than the edit
    // stored it. For 600 stored, ends at 540 and then 481, this is min(600, 481 + 60) = 541.
    return std::min(after.durationFrames, endAfter + std::max<qint64>(0, before.durationFrames - endBefore));
}

TEST(LengthAfterEdit, EditsThatShareClipsWithTheTimelineBeforeGiveWhatTheWholeTimelinesGive)
{
    // Forty clips with children, a marker past the storyline and room past the
    // content; each edit shares what it left in place with it.
    QList<Clip> storyline;
    QList<Clip> children;
    qint64 at = 0;
    for (int i = 0; i < 40; ++i) {
        // Lengths cycle through 30 to 34 frames, so the forty clips end at 1280. Each child spans
        // 10 frames starting 3 into its parent and stays inside it.
        storyline.append(clip(QStringLiteral("c%1").arg(i), at, 30 + i % 5));
        if (i % 4 == 0)
            children.append(connected(QStringLiteral("k%1").arg(i), at + 3, 10, QStringLiteral("c%1").arg(i)));
        at += 30 + i % 5;
    }
    // Runs from 1330 to 1350, past the end of c39, to which it is attached. The marker at 1380 and
    // the stored length of 1480 lie further out still.
    children.append(connected(QStringLiteral("late"), at + 50, 20, QStringLiteral("c39")));
    Timeline base = timeline(QStringLiteral("T"), storyline, children);
    Marker marker;
    marker.id = QStringLiteral("m");
    marker.frame = at + 100;
    base.markers.append(marker);
    base.durationFrames = at + 200;
    // The second starting point has no children, no markers and no room: its last storyline clip
    // alone decides where the content ends, and the length is that same 1280.
    Timeline bare = base;
    bare.connectedClips = ClipList();
    bare.markers.clear();
    bare.durationFrames = at;

    const auto last = [](const Timeline& t) { return t.primaryStoryline.last(); };
    const std::pair<const char*, std::function<Timeline(const Timeline&)>> edits[] = {
        {"ripple trim of the last clip",
         [&](const Timeline& t) {
             // The trim target is a timeline frame, not a length: the last clip ends at 1280 and
             // is cut back to 1271.
             return TimelineEngine::trimClip(last(t).id, TimelineTrimEdge::end, frames::endOf(last(t)) - 9, t, true);
         }},
        {"ripple trim of the first clip",
         [](const Timeline& t) {
             // Takes 20 frames off c0, so all later clips move, and its child at 3–13 now reaches
             // past the new end at 10.
             return TimelineEngine::trimClip(QStringLiteral("c0"), TimelineTrimEdge::end, 10, t, true);
         }},
        {"longer last clip",
         [&](const Timeline& t) {
             // Reaches 1780, beyond even the stored 1480, which exercises the case of content that
             // grows.
             return TimelineEngine::trimClip(last(t).id, TimelineTrimEdge::end, frames::endOf(last(t)) + 500, t, false);
         }},
        {"delete of the last clip",
         [&](const Timeline& t) {
             return TimelineEngine::deleteClips({last(t).id}, t, TimelineEditMode::constrained);
         }},
        {"delete in the middle",
         [](const Timeline& t) {
             // c17 has no child, since 17 is not a multiple of 4.
             return TimelineEngine::deleteClips({QStringLiteral("c17")}, t, TimelineEditMode::constrained);
         }},
        {"delete of the late child",
         [](const Timeline& t) {
             // The bare timeline holds no such clip, so there this asks for the delete of an
             // unknown id.
             return TimelineEngine::deleteClips({QStringLiteral("late")}, t, TimelineEditMode::constrained);
         }},
        {"marker gone",
         [](const Timeline& t) {
             Timeline after = t;
             after.markers.clear();
             return after;
         }},
        {"blade", [](const Timeline& t) { return TimelineEngine::bladeClip(QStringLiteral("c20"), 5, t); }},
        {"another timeline",
         [](const Timeline&) { return timeline(QStringLiteral("T"), {clip(QStringLiteral("x"), 0, 12)}); }},
        {"emptied",
         [](const Timeline& t) {
             Timeline after = t;
             after.primaryStoryline = ClipList();
             after.connectedClips = ClipList();
             after.markers.clear();
             return after;
         }},
    };
    for (const Timeline& before : {base, bare}) {
        for (const auto& [what, edit] : edits) {
            SCOPED_TRACE(testing::Message() << what << (before.markers.isEmpty() ? ", bare" : ""));
            // Each edit starts from the untouched timeline, so the cases do not build on one
            // another.
            const Timeline after = edit(before);
            EXPECT_EQ(TimelineEngine::lengthAfterEdit(before, after), lengthFromWholeTimelines(before, after));
        }
    }
}

} // namespace
} // namespace oryn::test
