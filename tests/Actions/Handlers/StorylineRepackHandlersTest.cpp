/*
 * These tests run the gap fill, ripple close, reorder and card selection handlers against a
 * timeline opened in the fixture's store, then read the result back. A test opens a timeline,
 * calls a handler with context(), and checks the new storyline through now(), the undo step
 * through lastStep() or steps(), and the messages and closed panels through statuses and closed.
 * Gap rows are built by hand, so a test can pass rows that no longer match the timeline. Where
 * undo is checked, one undo has to bring back the storyline as it was opened.
 */
#include "Actions/Handlers/StorylineRepackHandlers.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Actions/PanelHandlerFixture.h"
#include "Core/Models/Timeline/TimelineGap.h"
#include "Core/Models/Workspace/GapFillToolMode.h"

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// The id is derived from the start frame alone, so two rows with the same start also share an id:
// gap(30, 20) gives "gap-30" each time.
TimelineGap gap(qint64 start, qint64 duration, bool willFill = true)
{
    TimelineGap g;
    g.id = u"gap-"_s + QString::number(start);
    g.startFrame = start;
    g.durationFrames = duration;
    g.willFill = willFill;
    return g;
}

// The source range is as long as the clip and its out frame is exclusive: media("a", 0, 30, 100)
// uses source frames 100 to 129 and has sourceOutFrame 130. The scale of 1.5 is a marker that
// shows whether a fill takes over its neighbour's look.
Clip media(const QString& id, qint64 start, qint64 duration, qint64 sourceIn = 0)
{
    Clip c = clip(id, start, duration);
    c.assetId = u"A-"_s + id;
    c.sourceInFrame = sourceIn;
    c.sourceOutFrame = sourceIn + duration;
    c.editDetails().transform.scale = 1.5;
    return c;
}

MediaAsset asset(const QString& id, qint64 frames)
{
    MediaAsset a;
    a.id = id;
    a.name = id;
    a.durationFrames = frames;
    return a;
}

class StorylineRepackHandlersTest : public PanelHandlerTest { };

// The storyline has holes at 30 to 50 and 80 to 100, and only the second is ticked. The slug
// therefore lands at index 2, between b and c, and the first hole stays open.
TEST_F(StorylineRepackHandlersTest, BlackSlugFillsOnlyTickedGapsWithAGeneratedBlackClip)
{
    open(timeline(u"T"_s, {media(u"a"_s, 0, 30), media(u"b"_s, 50, 30), media(u"c"_s, 100, 10)}));
    StorylineRepackHandlers::fillGaps(context(), {gap(30, 20, false), gap(80, 20)}, GapFillToolMode::blackSlug);

    const Timeline t = now();
    ASSERT_EQ(t.primaryStoryline.size(), 4);
    EXPECT_EQ(ids(t.primaryStoryline).mid(0, 2), (QList<QString>{u"a"_s, u"b"_s}));
    // The lambda lists what the slug must carry: no asset, a source range of 0 to 20 that matches
    // its length, and a solid colour effect with r, g and b at zero. The scale of the neighbouring
    // clips must not appear here.
    expectPanelClip(t.primaryStoryline.at(2), [](Clip& c) {
        c.type = NLEClipType::generated;
        c.name = u"Black Slug"_s;
        c.assetId = QString();
        c.timelineStartFrame = 80;
        c.durationFrames = 20;
        c.sourceOutFrame = 20;
        Effect black;
        black.type = EffectTypeName::solidColor;
        black.parameters = {{u"r"_s, CodableValue(0.0)}, {u"g"_s, CodableValue(0.0)}, {u"b"_s, CodableValue(0.0)}};
        c.editDetails().effects.append(black);
    });
    EXPECT_EQ(lastStep(), u"Fill Gaps (Black Slug)"_s);
    EXPECT_FALSE(lastStepIsAI());
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_TRUE(closed.isEmpty()) << "the gap filler stays open on its result";
    // A single undo has to remove the slug, which shows that the fill was recorded as one step.
    store->undo();
    EXPECT_EQ(now().primaryStoryline.size(), 3);
}

// Both rows name the hole at 30 to 50. The first row fills it, so the second row finds no room,
// and neither does the later call with the same list. That later call adds no clip but still
// records its own step, hence two steps for one new clip.
TEST_F(StorylineRepackHandlersTest, AStaleGapListNeverFillsAHoleTwice)
{
    open(timeline(u"T"_s, {media(u"a"_s, 0, 30), media(u"b"_s, 50, 30)}));
    const QList<TimelineGap> gaps{gap(30, 20), gap(30, 20)};
    StorylineRepackHandlers::fillGaps(context(), gaps, GapFillToolMode::blackSlug);
    StorylineRepackHandlers::fillGaps(context(), gaps, GapFillToolMode::freezeFrame);
    EXPECT_EQ(now().primaryStoryline.size(), 3) << "the second row and the second call find the hole filled";
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(lastStep(), u"Fill Gaps (Freeze Frame)"_s);
}

// Clip a plays source frames 100 to 129, so the hold shows frame 129 as the range 129 to 130.
// Speed 0.0 stretches that one frame over the 20 frames of the gap, and the scale of 1.5 comes
// along from a.
TEST_F(StorylineRepackHandlersTest, FreezeHoldsTheLastFrameOfTheClipBeforeTheGap)
{
    open(timeline(u"T"_s, {media(u"a"_s, 0, 30, 100), media(u"b"_s, 50, 30)}));
    StorylineRepackHandlers::fillGaps(context(), {gap(30, 20)}, GapFillToolMode::freezeFrame);
    const Clip& freeze = now().primaryStoryline.at(1);
    expectPanelClip(freeze, [](Clip& c) {
        c.name = u"Freeze Frame"_s;
        c.assetId = u"A-a"_s;
        c.timelineStartFrame = 30;
        c.durationFrames = 20;
        c.sourceInFrame = 129;
        c.sourceOutFrame = 130; // a hold plays the one frame
        c.editDetails().speed = 0.0;
        c.editDetails().transform.scale = 1.5;
    });
}

// The copy goes on from where the clip before the gap stopped reading its asset, and falls back to
// a held last frame once the asset runs out.
TEST_F(StorylineRepackHandlersTest, CopyNeighbourContinuesItsMediaAndHoldsAtTheAssetsEnd)
{
    struct Case {
        qint64 assetFrames;
        QList<std::tuple<qint64, qint64, qint64, std::optional<double>>> pieces; // start, length, source in, speed
    };
    // Clip a ends at source frame 130 and the gap needs 20 more. An asset of 1000 frames covers
    // them in one piece. One of 140 has 10 left, so a second piece at 40 holds frame 139 at speed
    // 0.0. One of 130 has none left, so the whole gap holds frame 129. A missing speed means the
    // piece leaves the speed unset.
    const Case cases[] = {
        {1000, {{30, 20, 130, std::nullopt}}},
        {140, {{30, 10, 130, std::nullopt}, {40, 10, 139, 0.0}}},
        {130, {{30, 20, 129, 0.0}}},
        {0, {{30, 20, 130, std::nullopt}}}, // a length nobody measured: continue
    };
    for (const Case& c : cases) {
        open(timeline(u"T"_s, {media(u"a"_s, 0, 30, 100), media(u"b"_s, 50, 30)}), {asset(u"A-a"_s, c.assetFrames)});
        StorylineRepackHandlers::fillGaps(context(), {gap(30, 20)}, GapFillToolMode::copyNeighbor);
        const Timeline t = now();
        // The pieces sit between a and b, which is why the total is two more than the pieces and
        // piece i is found at index 1 + i.
        ASSERT_EQ(t.primaryStoryline.size(), 2 + c.pieces.size()) << c.assetFrames;
        for (qsizetype i = 0; i < c.pieces.size(); ++i) {
            const auto [start, length, in, speed] = c.pieces.at(i);
            const Clip& piece = t.primaryStoryline.at(1 + i);
            EXPECT_EQ(piece.name, u"Copy Neighbor"_s);
            EXPECT_EQ(piece.assetId, u"A-a"_s);
            EXPECT_EQ(std::tuple(piece.timelineStartFrame, piece.durationFrames, piece.sourceInFrame),
                      std::tuple(start, length, in))
                << c.assetFrames;
            EXPECT_EQ(piece.details().speed, speed) << c.assetFrames;
        }
        EXPECT_EQ(lastStep(), u"Fill Gaps (Copy Neighbor)"_s);
    }
}

// The gap starts at frame 0, so there is no earlier clip to take a frame from, and the clip after
// it is not used instead. The step is recorded even though the storyline is unchanged.
TEST_F(StorylineRepackHandlersTest, FreezeOrCopyWithNothingBeforeTheGapLeavesItEmpty)
{
    open(timeline(u"T"_s, {media(u"b"_s, 50, 30)}));
    StorylineRepackHandlers::fillGaps(context(), {gap(0, 50)}, GapFillToolMode::freezeFrame);
    EXPECT_EQ(now().primaryStoryline.size(), 1);
    EXPECT_EQ(lastStep(), u"Fill Gaps (Freeze Frame)"_s);
}

// Silence is an audio clip among the connected clips, so the hole in the primary storyline
// remains. The storyline is opened with the later clip first and comes back ordered by start
// frame.
TEST_F(StorylineRepackHandlersTest, SilenceGoesToTheConnectedClipsAndTheStorylineIsOnlySorted)
{
    open(timeline(u"T"_s, {media(u"late"_s, 50, 30), media(u"early"_s, 0, 30)}));
    StorylineRepackHandlers::fillGaps(context(), {gap(30, 20)}, GapFillToolMode::silence);
    const Timeline t = now();
    EXPECT_EQ(ids(t.primaryStoryline), (QList<QString>{u"early"_s, u"late"_s}));
    ASSERT_EQ(t.connectedClips.size(), 1);
    expectPanelClip(t.connectedClips.at(0), [](Clip& c) {
        c.type = NLEClipType::audio;
        c.name = u"Silence"_s;
        c.assetId = QString();
        c.timelineStartFrame = 30;
        c.durationFrames = 20;
        c.sourceOutFrame = 20;
    });
    // The hole is still there after the first call, so the handler has to notice the silent clip
    // already covering 30 to 50. Otherwise each call would stack another one.
    StorylineRepackHandlers::fillGaps(context(), {gap(30, 20)}, GapFillToolMode::silence);
    EXPECT_EQ(now().connectedClips.size(), 1) << "a silent stretch is filled once";
}

// A hole can also be stored as a clip of type gap. The slug takes the place of that clip, so the
// count stays at three instead of growing to four.
TEST_F(StorylineRepackHandlersTest, AFillOverAGapClipReplacesIt)
{
    Clip hole = clip(u"hole"_s, 30, 20, NLEClipType::gap);
    open(timeline(u"T"_s, {media(u"a"_s, 0, 30), hole, media(u"b"_s, 50, 30)}));
    StorylineRepackHandlers::fillGaps(context(), {gap(30, 20)}, GapFillToolMode::blackSlug);
    const Timeline t = now();
    ASSERT_EQ(t.primaryStoryline.size(), 3);
    EXPECT_EQ(t.primaryStoryline.at(1).name, u"Black Slug"_s);
}

// With no rows there is nothing to fill, yet the call still leaves a step named after the chosen
// mode.
TEST_F(StorylineRepackHandlersTest, AnEmptyListStillRecordsTheStep)
{
    open(timeline(u"T"_s, {media(u"a"_s, 0, 30)}));
    StorylineRepackHandlers::fillGaps(context(), {}, GapFillToolMode::copyNeighbor);
    EXPECT_EQ(lastStep(), u"Fill Gaps (Copy Neighbor)"_s);
}

// Ripple close packs the clips from frame 0, while reorder packs them from the frame where the
// storyline began. Both keep the clip lengths and leave no holes.
TEST_F(StorylineRepackHandlersTest, RippleCloseAndReorderLayTheStorylineEndToEnd)
{
    struct Case {
        const char* what;
        QList<Clip> storyline;
        std::optional<QStringList> order; // none: ripple close
        QList<QString> ids;
        QList<qint64> starts;
        QString step;
    };
    // In the "reorder" case the storyline began at 10, so B takes 10 to 20, A takes 20 to 25 and C
    // starts at 25. Clips that the list does not name follow the named ones. For a repeated id the
    // first mention decides, so C, zz, A, C gives C, A, B.
    const Case cases[] = {
        {"ripple close",
         {media(u"a"_s, 100, 50), media(u"b"_s, 300, 20)},
         std::nullopt,
         {u"a"_s, u"b"_s},
         {0, 50},
         u"Ripple Close Gaps"_s},
        {"ripple close sorts first",
         {media(u"b"_s, 300, 20), media(u"a"_s, 100, 50)},
         std::nullopt,
         {u"a"_s, u"b"_s},
         {0, 50},
         u"Ripple Close Gaps"_s},
        {"reorder",
         {media(u"A"_s, 10, 5), media(u"B"_s, 40, 10), media(u"C"_s, 60, 2)},
         QStringList{u"B"_s, u"A"_s},
         {u"B"_s, u"A"_s, u"C"_s},
         {10, 20, 25},
         u"Reorder Clips"_s},
        {"reorder with an empty list closes the gaps",
         {media(u"A"_s, 10, 5), media(u"B"_s, 40, 10)},
         QStringList{},
         {u"A"_s, u"B"_s},
         {10, 15},
         u"Reorder Clips"_s},
        {"repeats count first, unknown ids are ignored",
         {media(u"A"_s, 0, 5), media(u"B"_s, 5, 5), media(u"C"_s, 10, 5)},
         QStringList{u"C"_s, u"zz"_s, u"A"_s, u"C"_s},
         {u"C"_s, u"A"_s, u"B"_s},
         {0, 5, 10},
         u"Reorder Clips"_s},
    };
    for (const Case& c : cases) {
        // Every case also carries a connected clip attached to the first clip given, so the repack
        // runs with an attachment present.
        Clip child = connected(u"k"_s, 320, 5, c.storyline.first().id);
        open(timeline(u"T"_s, c.storyline, {child}));
        // An empty list is still a set optional and goes to reorder; only a missing list means
        // ripple close.
        if (c.order)
            StorylineRepackHandlers::reorder(context(), *c.order);
        else
            StorylineRepackHandlers::rippleClose(context());
        EXPECT_EQ(ids(now().primaryStoryline), c.ids) << c.what;
        EXPECT_EQ(starts(*store), c.starts) << c.what;
        EXPECT_EQ(lastStep(), c.step) << c.what;
        EXPECT_TRUE(statuses.isEmpty() && closed.isEmpty()) << c.what;
        // Undo must restore the order as opened, even where that was unsorted, as in the case that
        // lists b before a.
        store->undo();
        EXPECT_EQ(ids(now().primaryStoryline), ids(c.storyline)) << c.what;
    }
}

// Selecting a card changes the store's selection only, so the undo history must stay empty.
TEST_F(StorylineRepackHandlersTest, SelectingACardShowsItsClipWithoutAStep)
{
    open(timeline(u"T"_s, {media(u"a"_s, 0, 30), media(u"b"_s, 30, 30)}));
    StorylineRepackHandlers::selectCard(context(), u"b"_s);
    EXPECT_EQ(store->selectedClipIDs(), QSet<QString>{u"b"_s});
    EXPECT_EQ(steps(), 0);
}

// The fixture's store is replaced by one without a timeline, and fill, ripple close and reorder
// must each return without recording a step.
TEST_F(StorylineRepackHandlersTest, WithoutATimelineNothingHappens)
{
    store = makeStore(std::nullopt);
    StorylineRepackHandlers::fillGaps(context(), {gap(0, 10)}, GapFillToolMode::blackSlug);
    StorylineRepackHandlers::rippleClose(context());
    StorylineRepackHandlers::reorder(context(), {u"a"_s});
    EXPECT_EQ(steps(), 0);
}

} // namespace
} // namespace oryn::test
