/*
 * Runs the store's editing operations on small timelines and checks the frames, ids, step names
 * and undo behaviour that result. open() makes a new store with an empty history for each
 * scenario, now() takes a copy of the current timeline, and find() looks a clip up in such a copy.
 * The later tests cover edits that do not belong to a single clip: compound timelines, auditions,
 * selection and zoom, and the assistive runs, which read analysis results from the store and
 * return how much they changed. Operations differ in whether a call without effect still records a
 * step, so this is checked case by case.
 */
#include "Core/CreatorStyle/CreatorStyleEdits.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/AssistiveEditRuns.h"
#include "Core/Store/TimelineViewState.h"
#include "StoreFixtures.h"

#include <QSignalSpy>

using namespace oryn;
using namespace oryn::test;

namespace {

const QString A = QStringLiteral("A");
const QString B = QStringLiteral("B");
const QString C = QStringLiteral("C");
const QString K = QStringLiteral("K");

/// A colour grade effect holding one value.
Effect gradeEffect(const QString& id, bool enabled, const QString& key, double value)
{
    Effect e;
    e.id = id;
    e.type = EffectTypeName::colorGrade;
    e.enabled = enabled;
    e.parameters.insert(key, CodableValue(value));
    return e;
}

class EditsTest : public StoreTest {
protected:
    // Position mode is the default, so that clips stay at the frames a test gives them and gaps
    // between them survive.
    void open(QList<Clip> storyline, QList<Clip> connectedClips = {},
              TimelineEditMode mode = TimelineEditMode::position)
    {
        store = makeStore(project({timeline(QStringLiteral("T1"), std::move(storyline), std::move(connectedClips))}));
        store->viewState().setEditMode(mode);
    }
    // Returns a copy, so a timeline kept from an earlier call is not changed by later edits and
    // can be compared after an undo.
    Timeline now() { return *store->currentTimeline(); }
    // The reference points into t. With find(now(), id) that copy lives only to the end of the
    // full expression, so use the result at once, copy the clip, or keep the timeline in a
    // variable first.
    const Clip& find(const Timeline& t, const QString& id)
    {
        for (const auto* list : {&t.primaryStoryline, &t.connectedClips})
            for (const Clip& c : *list)
                if (c.id == id)
                    return c;
        static Clip none;
        ADD_FAILURE() << "no clip " << id.toStdString();
        return none;
    }
    QString lastStep() { return store->undoStack().isEmpty() ? QString() : store->undoStack().last()->name(); }

    std::unique_ptr<EditorStore> store;
};

} // namespace

// ---- clip and marker edits

TEST_F(EditsTest, AddEffectNamesTheStepAfterTheEffectAndFindsConnectedClips)
{
    open({clip(A, 0, 100)}, {connected(K, 10, 20, A)});
    Effect lut;
    lut.id = QStringLiteral("E1");
    lut.type = EffectTypeName::lut;
    store->addEffect(lut, K);
    EXPECT_EQ(lastStep(), QStringLiteral("Add Effect (lut)"));
    EXPECT_EQ(find(now(), K).details().effects, QList<Effect>{lut});
    // An unknown clip id records nothing, so the stack still holds the one step.
    store->addEffect(lut, QStringLiteral("missing"));
    EXPECT_EQ(store->undoStack().size(), 1);
}

TEST_F(EditsTest, SplitCutsTheClipAndItsSourceAtTheFrame)
{
    Clip c = clip(A, 100, 50);
    c.sourceInFrame = 10;
    c.sourceOutFrame = 60;
    open({c});
    // Frame 120 is 20 frames into the clip, so the source is cut at 10 + 20 = 30: the left part
    // keeps source 10 to 30 and the right part 30 to 60. The left part also keeps the id, and the
    // right part gets a new one.
    store->splitClip(A, 120);
    const auto list = now().primaryStoryline;
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].id, A);
    EXPECT_EQ(
        (std::tuple(list[0].timelineStartFrame, list[0].durationFrames, list[0].sourceInFrame, list[0].sourceOutFrame)),
        std::tuple(100, 20, 10, 30));
    EXPECT_NE(list[1].id, A);
    EXPECT_EQ(
        (std::tuple(list[1].timelineStartFrame, list[1].durationFrames, list[1].sourceInFrame, list[1].sourceOutFrame)),
        std::tuple(120, 30, 30, 60));

    // The clip covers 100 up to, but not including, 150. A cut at either edge would leave an empty
    // part, so the clip stays whole, yet the step is still recorded.
    for (qint64 edge : {100, 150}) {
        open({c});
        store->splitClip(A, edge);
        EXPECT_EQ(now().primaryStoryline.size(), 1);
        EXPECT_EQ(lastStep(), QStringLiteral("Split Clip"));
    }
}

TEST_F(EditsTest, StepsAreRecordedEvenWhenTheyChangeNothing)
{
    open({clip(A, 0, 100)}, {connected(K, 0, 10, A)});
    // The clip was already enabled. The flag says whether to disable, hence the step name "Enable
    // Clip".
    store->disableClip(A, false);
    EXPECT_EQ(lastStep(), QStringLiteral("Enable Clip"));
    store->replaceGapWithGenerator(K, QStringLiteral("Solid"), std::nullopt); // connected: not searched
    EXPECT_EQ(lastStep(), QStringLiteral("Replace Gap"));
    EXPECT_EQ(find(now(), K).type, NLEClipType::video);
    store->replaceGapWithGenerator(A, QStringLiteral("Solid"), std::nullopt);
    EXPECT_EQ(find(now(), A).type, NLEClipType::generator);
    EXPECT_EQ(find(now(), A).name, QStringLiteral("Solid"));
    EXPECT_EQ(store->undoStack().size(), 3);
}

TEST_F(EditsTest, InsertConnectedClipLengthensTheTimeline)
{
    open({clip(A, 0, 600)});
    // The new clip ends at 800 + 100 = 900, past the storyline's end at 600, so the timeline's
    // duration follows the connected clip.
    store->insertConnectedClip(connected(K, 800, 100, A));
    EXPECT_EQ(now().durationFrames, 900);
    EXPECT_EQ(lastStep(), QStringLiteral("Insert Connected Clip"));
}

TEST_F(EditsTest, MarkersStaySortedAndANewOneFollowsThoseOnItsFrame)
{
    open({clip(A, 0, 100)});
    auto marker = [](const char* id, qint64 frame) {
        Marker m;
        m.id = QString::fromLatin1(id);
        m.frame = frame;
        m.name = m.id;
        m.color = QStringLiteral("#ffffff");
        return m;
    };
    // Three markers share frame 50. Each new one goes behind those already there, so markers on
    // the same frame keep the order in which they were added.
    for (const Marker& m : {marker("m10", 10), marker("m50a", 50), marker("m50b", 50), marker("new", 50)})
        store->addMarker(m);
    QStringList order;
    const Timeline current = now();
    for (const Marker& m : current.markers)
        order.append(m.id);
    EXPECT_EQ(order, (QStringList{"m10", "m50a", "m50b", "new"}));

    // With neither a name nor a note given the marker stays as it is, but it was found, so a step
    // is recorded. An unknown marker id, further down, records none.
    store->updateMarker(QStringLiteral("m10"), std::nullopt, std::nullopt);
    EXPECT_EQ(lastStep(), QStringLiteral("Update Marker"));
    store->updateMarker(QStringLiteral("m10"), QStringLiteral("Intro"), QStringLiteral("note"));
    EXPECT_EQ(now().markers[0].name, QStringLiteral("Intro"));
    EXPECT_EQ(now().markers[0].note, QStringLiteral("note"));
    const auto steps = store->undoStack().size();
    store->updateMarker(QStringLiteral("missing"), QStringLiteral("x"), std::nullopt);
    EXPECT_EQ(store->undoStack().size(), steps);
}

TEST_F(EditsTest, NudgeIsOneNamedStepForEverySelectedClip)
{
    open({clip(A, 0, 100), clip(B, 200, 100)});
    const Timeline before = now();
    store->setSelectedClipIDs({A, B});
    store->nudgeSelectedClips(10);
    EXPECT_EQ(find(now(), A).timelineStartFrame, 10);
    EXPECT_EQ(find(now(), B).timelineStartFrame, 210);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(lastStep(), QStringLiteral("Nudge right 10f"));
    // Both clips move inside one transaction, so the nudge is a single mutation and a single undo.
    EXPECT_EQ(store->mutationCount(), 1);
    store->undo();
    EXPECT_EQ(now(), before);

    open({clip(A, 3, 100)});
    store->setSelectedClipIDs({A});
    // From frame 3 a move of -5 stops at 0. The step name states the requested distance, 5f, not
    // the 3 frames really moved.
    store->nudgeSelectedClips(-5);
    EXPECT_EQ(find(now(), A).timelineStartFrame, 0);
    EXPECT_EQ(lastStep(), QStringLiteral("Nudge left 5f"));
    store->nudgeSelectedClips(0);
    EXPECT_EQ(lastStep(), QStringLiteral("Nudge right 0f"));

    store->setSelectedClipIDs({QStringLiteral("elsewhere")});
    store->nudgeSelectedClips(1);
    // Still the two nudges from before: with no selected clip in the timeline no step is added,
    // and no transaction is left open.
    EXPECT_EQ(store->undoStack().size(), 2);
    EXPECT_EQ(store->transactionDepth(), 0);
}

TEST_F(EditsTest, CloseAllGapsPullsClipsOverSpacesOfTwoFramesOrMore)
{
    open({clip(A, 0, 100), clip(B, 102, 48), clip(C, 152, 48)});
    // B moves from 102 to 100 and so ends at 148, which is where C then has to go. Each move
    // depends on the one before it, so clips are handled from left to right.
    EXPECT_EQ(store->closeAllGaps(), 2);
    EXPECT_EQ(starts(*store), (QList<qint64>{0, 100, 148}));
    EXPECT_EQ(lastStep(), QStringLiteral("Close Gaps"));

    open({clip(A, 0, 100), clip(B, 101, 49)});
    // A single free frame is left alone, so nothing moves and no step is recorded.
    EXPECT_EQ(store->closeAllGaps(), 0);
    EXPECT_FALSE(store->canUndo());

    open({clip(A, 0, 100), clip(QStringLiteral("G"), 100, 50, NLEClipType::gap), clip(B, 150, 50)});
    // A gap clip counts as free space. It stays in the list at frame 100, and B moves to the same
    // frame.
    EXPECT_EQ(store->closeAllGaps(), 1);
    EXPECT_EQ(starts(*store), (QList<qint64>{0, 100, 100}));
}

TEST_F(EditsTest, InAndOutPointsNeverCrossAndDeleteRangeClosesTheRange)
{
    open({clip(A, 0, 100), clip(B, 100, 100), clip(C, 200, 100)}, {connected(K, 250, 20, C)});
    store->seek(150);
    store->setOutPoint();
    store->seek(200);
    // The out point is at 150, before the new in point, so it is cleared. Setting the out point on
    // the very same frame then clears the in point: equal points would enclose nothing, and the
    // one set last wins.
    store->setInPoint();
    EXPECT_EQ(store->inPoint(), 200);
    EXPECT_EQ(store->outPoint(), std::nullopt);
    store->setOutPoint();
    EXPECT_EQ(store->outPoint(), 200);
    EXPECT_EQ(store->inPoint(), std::nullopt);

    store->seek(100);
    store->setInPoint();
    // The range from 100 to 200 is exactly clip B. Everything behind it moves left by 100 frames,
    // including the connected clip and the frame it is attached at: 250 becomes 150. Both points
    // are cleared afterwards.
    store->deleteRange();
    EXPECT_EQ(ids(now().primaryStoryline), (QList<QString>{A, C}));
    EXPECT_EQ(find(now(), C).timelineStartFrame, 100);
    EXPECT_EQ(find(now(), K).timelineStartFrame, 150);
    EXPECT_EQ(find(now(), K).connectionFrame, 150);
    EXPECT_EQ(lastStep(), QStringLiteral("Delete Range"));
    EXPECT_EQ(store->inPoint(), std::nullopt);
    EXPECT_EQ(store->outPoint(), std::nullopt);
}

// ---- compound clips

TEST_F(EditsTest, MakeCompoundClipWrapsTheSelectionAndUndoKeepsTheInnerTimeline)
{
    open({clip(A, 0, 100), clip(B, 100, 60), clip(C, 160, 40)});
    const Timeline before = now();
    store->setSelectedClipIDs({B, C});
    const auto wrapId = store->makeCompoundClip(QStringLiteral("Wrapped"));
    ASSERT_TRUE(wrapId);
    EXPECT_TRUE(wrapId->startsWith(QStringLiteral("wrap-")));
    EXPECT_EQ(store->selectedClipIDs(), QSet<QString>{*wrapId});
    // A copy, because it is still needed after the undo, when the wrapper is no longer in the
    // timeline.
    const Clip wrapper = find(now(), *wrapId);
    EXPECT_EQ(ids(now().primaryStoryline), (QList<QString>{A, *wrapId}));
    EXPECT_EQ((std::tuple(wrapper.timelineStartFrame, wrapper.durationFrames, wrapper.sourceOutFrame)),
              std::tuple(100, 100, 100));
    ASSERT_TRUE(wrapper.details().compoundTimelineId);
    EXPECT_TRUE(wrapper.details().compoundTimelineId->startsWith(QStringLiteral("compound-")));
    const Timeline inner = store->project()->compoundTimelines->value(*wrapper.details().compoundTimelineId);
    EXPECT_EQ(inner.durationFrames, 100);
    EXPECT_EQ(find(inner, B).timelineStartFrame, 0);
    // Inner frames are counted from the start of the compound clip: C was at 160, the compound
    // starts at 100, so 60.
    EXPECT_EQ(find(inner, C).timelineStartFrame, 60);
    EXPECT_FALSE(find(inner, B).selected);
    EXPECT_EQ(lastStep(), QStringLiteral("New Compound Clip"));

    store->undo();
    EXPECT_EQ(now(), before);
    // Undo restores the timeline only. The inner timeline stays in the project, because the
    // wrapper that a redo puts back refers to it by id.
    EXPECT_TRUE(store->project()->compoundTimelines->contains(*wrapper.details().compoundTimelineId));

    store->setSelectedClipIDs({});
    EXPECT_FALSE(store->makeCompoundClip(QStringLiteral("none")));
}

TEST_F(EditsTest, MakingACompoundClipKeepsConnectedChildrenAttached)
{
    // K hangs on B; wrapping A packs B from 300 to 100, and K must follow it.
    open({clip(A, 0, 100), clip(B, 300, 100)}, {connected(K, 350, 20, B)});
    store->setSelectedClipIDs({A});
    store->makeCompoundClip(QStringLiteral("A only"));
    EXPECT_EQ(find(now(), B).timelineStartFrame, 100);
    // K sat 50 frames into B, at 350 - 300, and keeps that distance: 100 + 50 = 150.
    EXPECT_EQ(find(now(), K).timelineStartFrame, 150);
    EXPECT_EQ(find(now(), K).connectionFrame, 150);

    // J hangs on A, which goes inside: J now hangs on the compound clip, in place.
    const QString J = QStringLiteral("J");
    open({clip(A, 0, 100), clip(B, 100, 100)}, {connected(J, 50, 20, A), connected(K, 150, 20, B)});
    store->setSelectedClipIDs({A, B, K});
    const auto wrapId = store->makeCompoundClip(QStringLiteral("Both"));
    ASSERT_TRUE(wrapId);
    EXPECT_EQ(find(now(), J).parentClipId, *wrapId);
    EXPECT_EQ(find(now(), J).timelineStartFrame, 50);
    // K went inside with its parent; its connection frame counts in the inner timeline.
    const Timeline inner =
        store->project()->compoundTimelines->value(*find(now(), *wrapId).details().compoundTimelineId);
    // The compound clip starts at 0, so inner and outer frames are the same here and 150 stays
    // 150.
    EXPECT_EQ(find(inner, K).connectionFrame, 150);
    EXPECT_EQ(find(inner, K).timelineStartFrame, 150);
}

TEST_F(EditsTest, EnteringAndLeavingCompoundLevelsFollowsTheBreadcrumb)
{
    open({clip(A, 0, 100), clip(B, 100, 100)});
    store->setSelectedClipIDs({B});
    const auto outer = store->makeCompoundClip(QStringLiteral("Outer"));
    // The playhead is moved off 0 first, to show that entering a compound clip resets it.
    store->seek(40);
    ASSERT_TRUE(store->enterCompoundClip(*outer));
    // The breadcrumb lists the levels above the current one and not the current one itself: one
    // entry after the first step in, two after the second, and none back at the top, where leaving
    // returns false.
    EXPECT_EQ(store->compoundBreadcrumb(), (QList<CompoundCrumb>{{QStringLiteral("T1"), QStringLiteral("T1")}}));
    EXPECT_EQ(store->currentTimeline()->name, QStringLiteral("Outer"));
    EXPECT_EQ(store->playheadFrame(), 0);
    EXPECT_TRUE(store->selectedClipIDs().isEmpty());

    store->setSelectedClipIDs({B});
    const auto nested = store->makeCompoundClip(QStringLiteral("Nested"));
    ASSERT_TRUE(store->enterCompoundClip(*nested));
    EXPECT_EQ(store->compoundBreadcrumb().size(), 2);
    EXPECT_TRUE(store->exitCompoundClip());
    EXPECT_TRUE(store->exitCompoundClip());
    EXPECT_EQ(store->currentTimeline()->id, QStringLiteral("T1"));
    EXPECT_FALSE(store->exitCompoundClip());

    EXPECT_FALSE(store->enterCompoundClip(A)); // no compound timeline
}

TEST_F(EditsTest, BreakApartPutsTheInnerClipsBackAtTheCompoundsPlace)
{
    open({clip(A, 0, 500), clip(B, 500, 60), clip(C, 560, 40)});
    store->setSelectedClipIDs({B, C});
    const auto wrapId = store->makeCompoundClip(QStringLiteral("W"));
    EXPECT_FALSE(store->breakApartCompoundClip(A));
    ASSERT_TRUE(store->breakApartCompoundClip(*wrapId));
    EXPECT_EQ(ids(now().primaryStoryline), (QList<QString>{A, B, C}));
    // The inner frames 0 and 60 are moved by the compound clip's start: 500 and 560, just where B
    // and C were before they were wrapped.
    EXPECT_EQ(starts(*store), (QList<qint64>{0, 500, 560}));
    EXPECT_EQ(lastStep(), QStringLiteral("Break Apart Compound Clip"));
}

// ---- auditions

TEST_F(EditsTest, AuditionTakesSwitchAndFinalizeAsUndoableSteps)
{
    Clip c = clip(A, 0, 100);
    c.assetId = QStringLiteral("a1");
    open({c});
    const QString group =
        store->createAuditionGroup(A, {QStringLiteral("a2"), QStringLiteral("a1"), QStringLiteral("a3")});
    ASSERT_EQ(now().auditionGroups.size(), 1);
    // The clip's own asset comes first and is not repeated, although the list passed in contains
    // it as well. Index 0 is thus the take already in use, and creating the group changes nothing
    // in the picture.
    EXPECT_EQ(now().auditionGroups[0].alternateAssetIDs, (QList<QString>{"a1", "a2", "a3"}));
    EXPECT_EQ(find(now(), A).details().auditionGroupID, group);
    EXPECT_EQ(find(now(), A).details().auditionPickIndex, 0);
    EXPECT_EQ(lastStep(), QStringLiteral("Create Audition"));
    // The clip already has a group, so that one is returned and no step is added.
    EXPECT_EQ(store->createAuditionGroup(A, {}), group);
    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(logLines(), 0); // transactions write no log line

    // An index out of range is clamped: 7 becomes 2, the last of three takes, and -1 below becomes
    // 0. Cycling wraps instead: forward from 2 leads to 0.
    store->setAuditionActive(group, 7);
    EXPECT_EQ(now().auditionGroups[0].activeIndex, 2);
    store->cycleAudition(group, true);
    EXPECT_EQ(now().auditionGroups[0].activeIndex, 0);
    store->cycleAudition(group, false);
    store->setAuditionActive(group, -1);
    store->cycleAudition(group, true);
    EXPECT_EQ(find(now(), A).details().auditionPickIndex, 1);
    // Switching takes moves only the index. The clip keeps its asset until the audition is
    // finalised, which then writes the take at index 1, "a2", and removes the group.
    EXPECT_EQ(find(now(), A).assetId, QStringLiteral("a1"));
    EXPECT_EQ(lastStep(), QStringLiteral("Switch Audition Take"));

    store->finalizeAudition(group);
    EXPECT_EQ(find(now(), A).assetId, QStringLiteral("a2"));
    EXPECT_TRUE(now().auditionGroups.isEmpty());
    EXPECT_EQ(find(now(), A).details().auditionGroupID, std::nullopt);
    store->undo();
    EXPECT_EQ(now().auditionGroups.size(), 1);
    EXPECT_EQ(find(now(), A).details().auditionPickIndex, 1);
}

// ---- selection stepping and zoom

TEST_F(EditsTest, SelectionStepsOverGapsAndHoldsAtTheEnds)
{
    open({clip(A, 0, 100), clip(QStringLiteral("G"), 100, 50, NLEClipType::gap), clip(B, 150, 50)},
         {connected(K, 0, 10, A)});
    // With nothing selected a step forward starts at the first clip.
    store->selectAdjacentClip(1);
    EXPECT_EQ(store->selectedClipIDs(), QSet<QString>{A});
    store->selectAdjacentClip(1);
    EXPECT_EQ(store->selectedClipIDs(), QSet<QString>{B});
    store->selectAdjacentClip(1);
    EXPECT_EQ(store->selectedClipIDs(), QSet<QString>{B});
    store->selectAdjacentClip(-5);
    EXPECT_EQ(store->selectedClipIDs(), QSet<QString>{A});
    store->setSelectedClipIDs({});
    // An offset of 0 without a selection lands on the last clip, B: only a positive offset starts
    // from the front.
    store->selectAdjacentClip(0);
    EXPECT_EQ(store->selectedClipIDs(), QSet<QString>{B});
    store->setSelectedClipIDs({K});
    // K is a connected clip and not on the storyline, so the step is taken as if nothing were
    // selected and leads to the first clip.
    store->selectAdjacentClip(1);
    EXPECT_EQ(store->selectedClipIDs(), QSet<QString>{A});
    // Moving the selection is not an edit and does not count as a mutation.
    EXPECT_EQ(store->mutationCount(), 0);
}

TEST_F(EditsTest, ZoomFitsTheSelectionWithAMarginWithinTheLimits)
{
    struct Case {
        qint64 start, duration, timelineEnd;
        double width;
        double pixelsPerFrame;
        TimelineViewport range;
    };
    // The margin is a tenth of the selection in whole frames: 10 for 100 frames and 0 for 5. The
    // first case shows 190 to 310, 120 frames, where 600 / 120 = 5 is cut to the upper limit 2.5.
    // In the second 100 pixels for 20000 frames falls below the lower limit and is raised to 0.02.
    // In the third the visible range stops at the timeline's end, 1000.
    const QList<Case> cases{
        {200, 100, 1000, 600, 2.5, {190, 310}},
        {0, 20000, 20000, 100, 0.02, {0, 20000}},
        {900, 100, 1000, 1000, 1000.0 / 120, {890, 1000}},
        {2, 5, 1000, 1, 1.0 / 5, {2, 7}},
    };
    for (const Case& c : cases) {
        // The second clip only fixes where the timeline ends; it may overlap the first.
        open({clip(A, c.start, c.duration), clip(B, c.timelineEnd - 1, 1)});
        store->setSelectedClipIDs({A});
        store->zoomToSelection(c.width);
        EXPECT_DOUBLE_EQ(store->viewState().timelinePixelsPerFrame(), std::min(c.pixelsPerFrame, 2.5)) << c.start;
        EXPECT_EQ(store->viewState().visibleFrameRange(), c.range) << c.start;
    }
    open({});
    // An empty timeline has no length to divide by and gets the largest scale. A width of 0 leaves
    // the scale there.
    store->fitTimelineToViewport(500);
    EXPECT_DOUBLE_EQ(store->viewState().timelinePixelsPerFrame(), 2.5);
    store->fitTimelineToViewport(0);
    EXPECT_DOUBLE_EQ(store->viewState().timelinePixelsPerFrame(), 2.5);
}

TEST_F(EditsTest, ProxySettingsChangeTheProjectInPlaceOnly)
{
    open({clip(A, 0, 10)});
    store->updateProject([](Project& p) {
        MediaAsset asset;
        asset.id = QStringLiteral("M1");
        asset.useProxy = true;
        p.mediaAssets.append(asset);
    });
    // Created after the asset is added, so that change is not counted. Of the three calls below
    // only two find their asset, and the unknown id sends no signal.
    QSignalSpy projectSpy(store.get(), &EditorStore::projectChanged);
    store->updateAssetProxyPath(QStringLiteral("M1"), QStringLiteral("/tmp/p.mov"));
    store->updateAssetUseProxy(QStringLiteral("M1"), std::nullopt);
    store->updateAssetUseProxy(QStringLiteral("nope"), true);
    EXPECT_EQ(projectSpy.size(), 2);
    EXPECT_EQ(store->mediaAssets()[0].proxyFilePath, QStringLiteral("/tmp/p.mov"));
    EXPECT_EQ(store->mediaAssets()[0].useProxy, std::nullopt);
    EXPECT_EQ(store->mutationCount(), 0);
    EXPECT_FALSE(store->canUndo());
}

// ---- assistive edits

TEST_F(EditsTest, ChapterMarkersComeFromLongScenesWithTitlesFromWordsOrSummaries)
{
    open({clip(A, 0, 1000)});
    PerceptionGraph graph;
    // Scenes of 300 frames are long enough for a chapter; the one of 100 frames is left out, so
    // four scenes give three markers.
    graph.scenes = {{{}, 0, 300, QString()},
                    {{}, 300, 600, QStringLiteral("Opening shot, wide")},
                    {{}, 600, 700, QString()},
                    {{}, 700, 1000, QString()}};
    auto word = [](const char* text, qint64 frame) {
        TranscriptWord w;
        w.word = QString::fromUtf8(text);
        w.startFrame = frame;
        w.endFrame = frame + 5;
        return w;
    };
    graph.transcriptWords = {word("So,", 0), word("the", 10),     word("plan", 20),
                             word("is", 30), word("simple.", 40), word("Opening", 310)};
    store->analysis().setPerceptionGraph(graph);
    EXPECT_EQ(AssistiveEditRuns::chapterMarkers(*store), 3);
    const Timeline t = now();
    ASSERT_EQ(t.markers.size(), 3);
    // The first scene has no summary, so its title comes from the words spoken in it: punctuation
    // is stripped, and "the" and "is" are left out.
    EXPECT_EQ(t.markers[0].name, QStringLiteral("So plan simple"));
    // The summary supplies this title, without the part from the comma on, although one word is
    // spoken in the scene as well.
    EXPECT_EQ(t.markers[1].name, QStringLiteral("Opening shot"));
    // Neither words nor a summary, so the title is a number. It counts the chapters made, not the
    // scenes: this is the fourth scene but the third chapter.
    EXPECT_EQ(t.markers[2].name, QStringLiteral("Chapter 3"));
    EXPECT_EQ(t.markers[2].color, QStringLiteral("yellow"));
    EXPECT_EQ(lastStep(), QStringLiteral("Auto Chapter Markers"));
    EXPECT_TRUE(store->undoStack().last()->isAIGenerated());
    EXPECT_EQ(AssistiveEditRuns::chapterMarkers(*store), 0); // every scene already has its marker
    EXPECT_EQ(store->undoStack().size(), 1);
}

TEST_F(EditsTest, DuckingAndNormalisingChangeOnlyWhatTheyMustAndReturnTheCount)
{
    Clip music = clip(A, 0, 100, NLEClipType::audio);
    // A is marked as music by its audio role and C by its semantic role. Ducking accepts the audio
    // role, while normalising lowers only C to the music level of 0.35.
    music.editDetails().audio.role = QStringLiteral("Music Bed");
    Clip voice = clip(B, 50, 100, NLEClipType::audio);
    voice.editDetails().semanticRole = QStringLiteral("vocals");
    Clip touching = clip(C, 150, 50, NLEClipType::audio);
    touching.editDetails().semanticRole = QStringLiteral("music");
    open({music, voice, touching});
    // The voice covers 50 to 150, so it overlaps A but not C, which starts on the frame where the
    // voice ends. Only A is lowered.
    EXPECT_EQ(AssistiveEditRuns::duckMusicUnderDialogue(*store, 0.25, 6), 1);
    EXPECT_DOUBLE_EQ(find(now(), A).details().audio.volume, 0.25);
    EXPECT_EQ(find(now(), A).details().audio.fadeInFrames, 6);
    EXPECT_DOUBLE_EQ(find(now(), C).details().audio.volume, 1.0);

    EXPECT_EQ(AssistiveEditRuns::normalizeAudioLevels(*store, 1.0, true), 2); // A back to 1.0, C to 0.35
    EXPECT_DOUBLE_EQ(find(now(), C).details().audio.volume, 0.35);
    const auto steps = store->undoStack().size();
    // Every clip is at its target now, so the second run changes nothing and records no step.
    EXPECT_EQ(AssistiveEditRuns::normalizeAudioLevels(*store, 1.0, true), 0);
    EXPECT_EQ(store->undoStack().size(), steps);
}

TEST_F(EditsTest, MatchGradeCopiesTheSourceGradeToTheOtherSelectedClips)
{
    Clip source = clip(A, 0, 100);
    Effect grade;
    grade.id = QStringLiteral("g");
    grade.type = EffectTypeName::colorGrade;
    grade.parameters.insert(QStringLiteral("exposure"), CodableValue(0.5));
    source.editDetails().effects.append(grade);
    open({source, clip(B, 100, 100)});
    store->setSelectedClipIDs({A});
    // The source is the only selected clip, and it is not its own target.
    EXPECT_EQ(AssistiveEditRuns::matchGradeToSelection(*store, A), 0);
    store->setSelectedClipIDs({A, B, QStringLiteral("gone")});
    // The count is of selected ids other than the source, so "gone" is included although no such
    // clip exists.
    EXPECT_EQ(AssistiveEditRuns::matchGradeToSelection(*store, A), 2);
    ASSERT_EQ(find(now(), B).details().effects.size(), 1);
    EXPECT_EQ(find(now(), B).details().effects[0].id, QStringLiteral("color_grade_B"));
    EXPECT_EQ(find(now(), B).details().effects[0].parameters, grade.parameters);
}

// Only the grade that draws (the first enabled one) is copied, and it lands on the
// target's drawing grade; disabled grades on either side stay as the user left them.
TEST_F(EditsTest, MatchGradeCopiesOnlyTheEnabledGrade)
{
    const auto grade = [](const QString& id, bool enabled, double exposure) {
        return gradeEffect(id, enabled, QStringLiteral("exposure"), exposure);
    };
    Clip source = clip(A, 0, 100);
    source.editDetails().effects = {grade(QStringLiteral("off"), false, 2.0), grade(QStringLiteral("on"), true, 0.5)};
    Clip target = clip(B, 100, 100);
    // The switched-off grade already has the id that a copied grade would normally get on this
    // clip, so the new one has to take another.
    target.editDetails().effects = {grade(QStringLiteral("color_grade_B"), false, -1.0)};
    Clip onlyDisabled = clip(C, 200, 100);
    onlyDisabled.editDetails().effects = {grade(QStringLiteral("x"), false, 1.0)};
    open({source, target, onlyDisabled});

    store->setSelectedClipIDs({A, B});
    EXPECT_EQ(AssistiveEditRuns::matchGradeToSelection(*store, A), 1);
    const QList<Effect> effects = find(now(), B).details().effects;
    ASSERT_EQ(effects.size(), 2);
    EXPECT_EQ(effects[0], target.details().effects[0]);
    EXPECT_TRUE(effects[1].enabled);
    EXPECT_NE(effects[1].id, effects[0].id);
    EXPECT_EQ(effects[1].parameters.value(QStringLiteral("exposure")), CodableValue(0.5));

    const auto steps = store->undoStack().size();
    store->setSelectedClipIDs({C, A});
    // C has a grade, but it is switched off, so there is nothing to copy: the result is 0 and no
    // step is recorded.
    EXPECT_EQ(AssistiveEditRuns::matchGradeToSelection(*store, C), 0);
    EXPECT_EQ(store->undoStack().size(), steps);
}

// With a switched-off grade ahead of the one that draws, the inspector's grade
// sliders and the creator-style grade edit the one that draws, keep its other
// values, and leave the switched-off one as it was.
TEST_F(EditsTest, GradeEditsChangeTheGradeThatDraws)
{
    const auto grade = [](const QString& id, bool enabled, double brightness) {
        return gradeEffect(id, enabled, QStringLiteral("brightness"), brightness);
    };
    Clip graded = clip(A, 0, 100);
    graded.editDetails().effects = {grade(QStringLiteral("off"), false, 0.9), grade(QStringLiteral("on"), true, 0.3)};
    open({graded});
    const Effect off = graded.details().effects[0];

    ASSERT_TRUE(store->setClipsColorGrade({A}, 1.0, 1.1, 1.2));
    QList<Effect> effects = find(now(), A).details().effects;
    ASSERT_EQ(effects.size(), 2);
    EXPECT_EQ(effects[0], off);
    EXPECT_EQ(effects[1].parameters.value(QStringLiteral("exposure")), CodableValue(1.0));
    // Setting the grade writes into the existing parameters, so a value it does not cover, here
    // the brightness, remains.
    EXPECT_EQ(effects[1].parameters.value(QStringLiteral("brightness")), CodableValue(0.3));

    // Returns a command and a count without touching the store. The command is run on a local copy
    // below, so the store still holds the result of the first edit.
    const auto style = CreatorStyleEdits::colorGrade(now(), 0.5, 6.5, 0.8);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->count, 1);
    Timeline styled = now();
    style->command->execute(styled);
    effects = find(styled, A).details().effects;
    ASSERT_EQ(effects.size(), 2);
    EXPECT_EQ(effects[0], off);
    // 0.5 * 3 = 1.5 replaces the 1.0 written before. Saturation 6.5 becomes 0.5, the same distance
    // of 6 as between 8 and 2 in the style tests.
    EXPECT_EQ(effects[1].parameters.value(QStringLiteral("exposure")), CodableValue(1.5));
    EXPECT_EQ(effects[1].parameters.value(QStringLiteral("saturation")), CodableValue(0.5));
}

TEST_F(EditsTest, SmartTrimsAreSpacedCappedAndAvoidClipBoundaries)
{
    open({clip(A, 0, 3000)});
    QList<SilenceRegion> silences;
    // The loop adds a hundred silences, 20 frames apart, far more than the 12 markers one run may
    // set.
    for (qint64 frame = 10; frame < 2000; frame += 20)
        silences.append({QString(), frame - 10, frame, -60});
    silences.append({QString(), 0, 3000, -60}); // on the clip's end: dropped
    store->analysis().setSilenceRegions(silences);
    EXPECT_EQ(AssistiveEditRuns::smartTrims(*store, {}), 12);
    const Timeline t = now();
    ASSERT_EQ(t.markers.size(), 12);
    // The markers are compared with their neighbours, which works because a timeline keeps its
    // markers sorted by frame.
    for (qsizetype i = 1; i < t.markers.size(); ++i)
        EXPECT_GE(t.markers[i].frame - t.markers[i - 1].frame, 7);
    EXPECT_EQ(t.markers[0].name, QStringLiteral("Trim"));
    // The same frames again are all within the spacing of existing trim markers.
    EXPECT_EQ(AssistiveEditRuns::smartTrims(*store, {}), 0);
}
