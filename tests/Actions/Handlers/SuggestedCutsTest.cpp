/*
 * Applying a list of suggested cut frames to the storyline is checked here by comparing the spans
 * of the clips before and after. One table drives the cutting cases, and each case also checks the
 * step, the message, the closed panel and the undo. A last test covers the calls that have nothing
 * to cut.
 */
#include "Actions/Handlers/SuggestedCuts.h"

#include "Actions/PanelHandlerFixture.h"

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

class SuggestedCutsTest : public PanelHandlerTest { };

// Each span is a start and a length. The frames may come unsorted or repeated, and the resulting
// pieces must still cover the same stretch of the storyline.
TEST_F(SuggestedCutsTest, CutsFromTheLatestFrameAsOneStep)
{
    struct Case {
        const char* what;
        QList<Clip> storyline;
        QList<Clip> connectedClips;
        QList<qint64> frames;
        QList<std::pair<qint64, qint64>> spans;
        QString message;
    };
    // The message counts the frames asked for, not the cuts made. Frames 0, 50 and 100 only touch
    // clip ends and split nothing, yet the message says 3. Likewise 60 given twice splits once,
    // because the second 60 falls on the new edge. Frame 75 lies in a gap clip and 150 only under
    // the connected clip, so neither cuts.
    const Case cases[] = {
        {"three frames in one clip",
         {clip(u"a"_s, 0, 120)},
         {},
         {30, 90, 60},
         {{0, 30}, {30, 30}, {60, 30}, {90, 30}},
         u"3 suggested cuts applied."_s},
        {"a repeated frame cuts once and counts twice",
         {clip(u"a"_s, 0, 120)},
         {},
         {60, 60},
         {{0, 60}, {60, 60}},
         u"2 suggested cuts applied."_s},
        {"a clip's own ends are no cuts",
         {clip(u"a"_s, 0, 50), clip(u"b"_s, 50, 50)},
         {},
         {0, 50, 100},
         {{0, 50}, {50, 50}},
         u"3 suggested cuts applied."_s},
        {"gaps and connected clips are never cut",
         {clip(u"a"_s, 0, 50), clip(u"g"_s, 50, 50, NLEClipType::gap)},
         {connected(u"k"_s, 0, 200, u"a"_s)},
         {75, 150},
         {{0, 50}, {50, 50}},
         u"2 suggested cuts applied."_s},
        {"one frame", {clip(u"a"_s, 0, 50)}, {}, {10}, {{0, 10}, {10, 40}}, u"1 suggested cut applied."_s},
    };
    for (const Case& c : cases) {
        open(timeline(u"T"_s, c.storyline, c.connectedClips));
        const Timeline before = now();
        SuggestedCuts::apply(context(), c.frames);
        EXPECT_EQ(spansOf(now().primaryStoryline), c.spans) << c.what;
        EXPECT_EQ(spansOf(now().connectedClips), spansOf(before.connectedClips)) << c.what;
        EXPECT_EQ(steps(), 1) << c.what;
        EXPECT_EQ(lastStep(), u"Apply Suggested Cuts"_s) << c.what;
        EXPECT_FALSE(lastStepIsAI()) << c.what;
        // The cuts are grouped into one step, and a depth of zero shows that no transaction is
        // left open afterwards.
        EXPECT_EQ(store->transactionDepth(), 0) << c.what;
        EXPECT_EQ(statuses, (QList<std::pair<QString, WorkspaceActionTone>>{{c.message, WorkspaceActionTone::success}}))
            << c.what;
        EXPECT_EQ(closed, QStringList{u"showClipLabsPanel"_s}) << c.what;
        // A single undo has to give back a timeline equal to the snapshot, however many cuts were
        // made.
        store->undo();
        EXPECT_EQ(now(), before) << c.what;
    }
}

// Neither an empty frame list nor a store without a timeline may produce a message or close the
// panel.
TEST_F(SuggestedCutsTest, NothingToDoLeavesThePanelOpen)
{
    open(timeline(u"T"_s, {clip(u"a"_s, 0, 50)}));
    SuggestedCuts::apply(context(), {});
    store = makeStore(std::nullopt);
    SuggestedCuts::apply(context(), {10});
    EXPECT_EQ(steps(), 0);
    EXPECT_TRUE(statuses.isEmpty() && closed.isEmpty());
}

} // namespace
} // namespace oryn::test
