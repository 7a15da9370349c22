// An on-screen drag is one undo step named "OSC Transform", whatever the number
// of pointer moves; each move reaches the document (and the viewer) at once.

#include "Media/Viewer/ViewerOSCEditor.h"
#include "Core/Store/StoreFixtures.h"
#include "Media/Viewer/ViewerOSCSession.h"

namespace oryn {
namespace {

using namespace test;

// Gives each test a fresh store with one timeline holding clips A and B. StoreTest::SetUp runs
// before the store is made.
class ViewerOSCEditorTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store = makeStore(project({timeline(QStringLiteral("T1"), {clip("A", 0, 100), clip("B", 100, 100)})}));
    }
    std::unique_ptr<EditorStore> store;
};

TEST_F(ViewerOSCEditorTest, ADragOfManyMovesIsOneUndoStep)
{
    store->setSelectedClipIDs({"B"});
    const qint64 count = store->mutationCount();
    const qsizetype steps = store->undoStack().size();
    ViewerOSCEditor editor(*store);
    ViewerOSCSession session;
    const ViewerOSCSession::Inputs in{ViewerOSCMode::transform, QSizeF(960, 540), 1920, 1080};
    // (480, 270) is the centre of the 960 × 540 view, so the press takes hold of the box for a
    // move.
    ASSERT_TRUE(session.press(in, store->selectedClip()->details().transform, {480, 270}));
    for (int x = 481; x <= 530; ++x) {
        // The first step, to 481, is only 1 point from the press and yields no value, so nothing
        // is applied for it.
        if (auto t = session.move({double(x), 270}))
            editor.apply(*t);
        // The handles follow the stored value during the drag.
    }
    // The pointer ends 50 points right of the press, and 1920 / 960 gives 2 project pixels per
    // point, hence 100.
    EXPECT_DOUBLE_EQ(store->selectedClip()->details().transform.positionX, 100);
    EXPECT_EQ(store->undoStack().size(), steps + 1) << "one step however many moves";
    // The undo step is already on the stack while the gesture is still open; endGesture closes it
    // and must not add a second one.
    EXPECT_TRUE(store->inGesture());
    EXPECT_GT(store->mutationCount(), count + 1) << "each move is a change the viewer shows";
    session.release();
    editor.endGesture();
    EXPECT_FALSE(store->inGesture());
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), "OSC Transform");
    store->undo();
    EXPECT_DOUBLE_EQ(store->selectedClip()->details().transform.positionX, 0);
    store->redo();
    EXPECT_DOUBLE_EQ(store->selectedClip()->details().transform.positionX, 100);
}

TEST_F(ViewerOSCEditorTest, NoChangeOrNoSelectionRecordsNothing)
{
    const qsizetype steps = store->undoStack().size();
    ViewerOSCEditor editor(*store);
    // Ending a gesture that was never begun must leave the undo stack and the transaction depth
    // alone.
    editor.endGesture();
    Transform t;
    t.scale = 2;
    editor.apply(t); // no clip selected: dropped
    editor.endGesture();
    EXPECT_EQ(store->undoStack().size(), steps);
    EXPECT_EQ(store->transactionDepth(), 0);
    EXPECT_FALSE(store->inGesture());
}

} // namespace
} // namespace oryn
