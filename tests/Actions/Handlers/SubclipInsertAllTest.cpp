/*
 * Inserting a list of subclips is checked here as one edit that lays them end to end from the
 * playhead. Each test opens a timeline with a single 100 frame clip, hands the handler a list
 * built by subclip(), and reads back the placed clips, the step name and the messages. The source
 * range of a subclip is counted in its asset's frames, so the asset's frame rate matters when it
 * differs from the timeline's.
 */
#include "Actions/Handlers/LibraryInsertHandlers.h"

#include "Actions/PanelHandlerFixture.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Subclip.h"

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// All subclips point at the asset id SRC, which a test may or may not add to the project. The
// range runs from in to out with out exclusive, so 10 to 40 is 30 frames.
Subclip subclip(const QString& name, qint64 in, qint64 out)
{
    return {u"ID-"_s + name, name, u"SRC"_s, in, out, {}, 0};
}

class SubclipTool : public PanelHandlerTest { };

// The playhead is at 100, the end of clip a. One takes 100 to 130, Two takes 130 to 145, and Three
// starts at 145. No asset is passed to open() here, and the source frames are used as given.
TEST_F(SubclipTool, InsertAllPlacesTheSubclipsOneAfterAnotherAsOneStep)
{
    open(timeline(u"T"_s, {clip(u"a"_s, 0, 100)}));
    store->seek(100);
    const qsizetype before = steps();
    LibraryInsertHandlers::insertSubclips(
        context(), {subclip(u"One"_s, 10, 40), subclip(u"Two"_s, 0, 15), subclip(u"Three"_s, 50, 50)});
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(lastStep(), u"Insert 3 Subclips"_s);
    const Timeline t = now();
    ASSERT_EQ(t.primaryStoryline.size(), 4);
    QList<std::tuple<QString, qint64, qint64, qint64>> placed;
    for (const Clip& c : t.primaryStoryline.mid(1))
        placed.append({c.name, c.timelineStartFrame, c.durationFrames, c.sourceInFrame});
    // An empty range still takes one frame, as a single insert does.
    EXPECT_EQ(placed,
              (QList<std::tuple<QString, qint64, qint64, qint64>>{
                  {u"One"_s, 100, 30, 10}, {u"Two"_s, 130, 15, 0}, {u"Three"_s, 145, 1, 50}}));
    EXPECT_EQ(statuses.last().first, u"3 subclips inserted."_s);
    EXPECT_EQ(closed, QStringList{u"showSubclipPanel"_s});
    // One undo removes all three inserts together and leaves only a.
    store->undo();
    EXPECT_EQ(now().primaryStoryline.size(), 1);
}

// Frames 25 to 50 at 25 frames per second are the second from 1 to 2, which is 30 to 60 at the
// timeline's 30. Both subclips thus last 30 frames, and the second starts at 130, after the
// converted length of the first rather than its own 25 frames.
TEST_F(SubclipTool, SubclipFramesOfAnotherRateArePlacedAsTheSameStretch)
{
    MediaAsset slow;
    slow.id = u"SRC"_s;
    slow.name = u"Slow"_s;
    slow.frameRate = 25;
    slow.durationFrames = 250;
    open(timeline(u"T"_s, {clip(u"a"_s, 0, 100)}), {slow});
    store->seek(100);
    LibraryInsertHandlers::insertSubclips(context(), {subclip(u"One"_s, 25, 50), subclip(u"Two"_s, 0, 25)});
    const Timeline t = now();
    ASSERT_EQ(t.primaryStoryline.size(), 3);
    const Clip& one = t.primaryStoryline.at(1);
    const Clip& two = t.primaryStoryline.at(2);
    EXPECT_EQ(std::make_tuple(one.timelineStartFrame, one.sourceInFrame, one.sourceOutFrame, one.durationFrames),
              std::make_tuple(100, 30, 60, 30));
    EXPECT_EQ(std::make_tuple(two.timelineStartFrame, two.durationFrames), std::make_tuple(130, 30));
}

// An empty list leaves no step. A list of one is recorded under the single insert's step name,
// with the subclip's name in quotes instead of a count.
TEST_F(SubclipTool, InsertAllOfOneOrNoneIsTheSingleInsertOrNothing)
{
    open(timeline(u"T"_s, {clip(u"a"_s, 0, 100)}));
    LibraryInsertHandlers::insertSubclips(context(), {});
    EXPECT_EQ(steps(), 0);
    LibraryInsertHandlers::insertSubclips(context(), {subclip(u"Only"_s, 0, 20)});
    EXPECT_EQ(lastStep(), u"Insert Subclip 'Only'"_s);
}

} // namespace
} // namespace oryn::test
