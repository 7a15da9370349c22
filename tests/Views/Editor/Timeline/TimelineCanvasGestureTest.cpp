/*
 * Sends mouse, wheel, key and tooltip events to the timeline canvas and checks the resulting edits
 * in the store. The fixture builds a store with one timeline and a canvas over it at 2 points per
 * frame, so a horizontal distance in points is twice the number of frames. A gesture goes to the
 * viewport, the canvas turns it into a store command or a call to an installed handler, and the
 * test reads the selection, the playhead, the undo stack or the clip. Points are worked out from
 * the canvas's current geometry.
 */
#include "Core/Store/TimelineViewState.h"
#include "Views/Editor/Timeline/TimelineCanvasFixture.h"

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Views/Editor/Timeline/TimelineMarkerEditor.h"

#include <QToolTip>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

// Storyline A 0..100, B 100..200, C 200..300; connected V on layer 1 (40..90) and
// audio M on layer -1 (0..200). At 2 points per frame.
class TimelineCanvasGestures : public StoreTest {
protected:
    // The scale is set before the canvas is built, and the expected frames in the tests rest on
    // it. A failed assertion here keeps the test body from running, so no gesture goes to a window
    // that is not on screen.
    void SetUp() override
    {
        StoreTest::SetUp();
        Clip m = clip(QStringLiteral("M"), 0, 200, NLEClipType::audio);
        m.layerIndex = -1;
        store = makeStore(project({timeline(QStringLiteral("T1"),
                                            {clip(QStringLiteral("A"), 0, 100), clip(QStringLiteral("B"), 100, 100),
                                             clip(QStringLiteral("C"), 200, 100)},
                                            {connected(QStringLiteral("V"), 40, 50, QStringLiteral("A")), m})}));
        store->viewState().setTimelinePixelsPerFrame(2.0);
        canvas = std::make_unique<TimelineCanvasView>(*store, nullptr, nullptr);
        canvas->resize(900, 400);
        canvas->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    }
    // The canvas works on a reference to the store and has to be destroyed before it.
    void TearDown() override
    {
        canvas.reset();
        store.reset();
        StoreTest::TearDown();
    }
    /// A viewport point inside a clip: `fx` of the way along it, below its header band.
    QPoint at(const QString& id, double fx = 0.5) const
    {
        // Reads the boxes as they are now, so a point taken before an edit may no longer lie on
        // its clip afterwards.
        for (const ClipBox& box : canvas->geometry().entries())
            if (box.clipID == id)
                return canvas
                    ->toViewport({box.rect.left() + box.rect.width() * fx, box.rect.top() + box.rect.height() * 0.7})
                    .toPoint();
        // A wrong id marks the test as failed but does not stop it; the gesture then lands at (0,
        // 0).
        ADD_FAILURE() << "no clip " << id.toStdString();
        return {};
    }
    // Copies the current timeline into m_now and returns a reference into that copy. The next call
    // overwrites it, so use the result at once and do not hold two of them. An unknown id yields a
    // default clip, not a failure.
    const Clip& find(const QString& id)
    {
        m_now = *store->currentTimeline();
        for (const ClipList* list : {&m_now.primaryStoryline, &m_now.connectedClips})
            for (const Clip& c : *list)
                if (c.id == id)
                    return c;
        static const Clip none;
        return none;
    }
    // The name of the newest undo step, or an empty string when there is none, which lets a test
    // name the command a gesture ran.
    QString lastStep() const { return store->undoStack().isEmpty() ? QString() : store->undoStack().last()->name(); }
    // The canvas is a scroll area, which takes its mouse, wheel and tooltip events on the viewport
    // widget, so the tests send them there.
    QWidget* vp() const { return canvas->viewport(); }

    std::unique_ptr<EditorStore> store;
    std::unique_ptr<TimelineCanvasView> canvas;
    Timeline m_now;
};

TEST_F(TimelineCanvasGestures, ClickSelectsAndShiftClickExtends)
{
    QTest::mouseClick(vp(), Qt::LeftButton, {}, at(QStringLiteral("B")));
    EXPECT_EQ(store->selectedClipIDs(), (QSet<QString>{QStringLiteral("B")}));
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::ShiftModifier, at(QStringLiteral("C")));
    EXPECT_EQ(store->selectedClipIDs(), (QSet<QString>{QStringLiteral("B"), QStringLiteral("C")}));
    // A press that moves less than 4 points is still a click, not a move.
    drag(vp(), at(QStringLiteral("A")), at(QStringLiteral("A")) + QPoint(3, 0));
    // Being a click without Shift, it also replaces the selection of B and C with A instead of
    // adding to it.
    EXPECT_EQ(store->selectedClipIDs(), (QSet<QString>{QStringLiteral("A")}));
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(TimelineCanvasGestures, BodyDragMovesTheClipAsOneUndoStep)
{
    store->viewState().setEditMode(TimelineEditMode::position);
    const QPoint from = at(QStringLiteral("M"));
    // The four moves inside the drag must collapse into one undo step, which the next line checks.
    drag(vp(), from, from + QPoint(41, 0)); // 20.5 frames, rounded away from zero
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(lastStep(), QStringLiteral("Move Clip"));
    EXPECT_EQ(find(QStringLiteral("M")).timelineStartFrame, 21);
    EXPECT_EQ(find(QStringLiteral("M")).layerIndex, -1);
    // Undo puts M back at frame 0, so the point in `from` lies on the clip again for the second
    // drag.
    store->undo();
    EXPECT_EQ(find(QStringLiteral("M")).timelineStartFrame, 0);
    // Dragged up onto the video lanes, the audio clip stays on its own lane.
    drag(vp(), from, from + QPoint(0, -80));
    EXPECT_EQ(find(QStringLiteral("M")).layerIndex, -1);
}

// The clips are 100 frames or 200 points long, so 0.995 of the way along is one point from the
// right edge and 0.005 is one point from the left. The drag thus takes hold of an edge and not the
// body, and tool and sub-mode decide which command it becomes.
TEST_F(TimelineCanvasGestures, EdgeDragsFollowTheTrimMode)
{
    struct Case {
        EditorTool tool;
        TrimSubMode mode;
        QString clipID;
        double fx;
        int dx;
        QString step;
    };
    const QList<Case> cases = {
        {EditorTool::select, TrimSubMode::ripple, QStringLiteral("C"), 0.995, -40, QStringLiteral("Trim Clip")},
        {EditorTool::trim, TrimSubMode::roll, QStringLiteral("A"), 0.995, 20, QStringLiteral("Roll Trim")},
        {EditorTool::trim, TrimSubMode::slip, QStringLiteral("B"), 0.005, 20, QStringLiteral("Slip Clip")},
        {EditorTool::trim, TrimSubMode::slide, QStringLiteral("B"), 0.995, 20, QStringLiteral("Slide Clip")},
    };
    for (const Case& c : cases) {
        store->viewState().setActiveTool(c.tool);
        store->viewState().setTrimSubMode(c.mode);
        // The drag has to add exactly one step, and the undo at the end of the pass gives the next
        // case the original layout to start from.
        const qsizetype before = store->undoStack().size();
        const QPoint from = at(c.clipID, c.fx);
        drag(vp(), from, from + QPoint(c.dx, 0));
        ASSERT_EQ(store->undoStack().size(), before + 1) << c.step.toStdString();
        EXPECT_EQ(lastStep(), c.step);
        store->undo();
    }
    // Ripple: C's end moved 20 frames left.
    store->viewState().setActiveTool(EditorTool::select);
    store->viewState().setTrimSubMode(TrimSubMode::ripple);
    drag(vp(), at(QStringLiteral("C"), 0.995), at(QStringLiteral("C"), 0.995) + QPoint(-40, 0));
    // 40 points to the left are 20 frames, so the length goes from 100 to 80.
    EXPECT_EQ(find(QStringLiteral("C")).durationFrames, 80);
    store->undo();
    // Roll: the A|B boundary moves to 110; B keeps its end.
    store->viewState().setActiveTool(EditorTool::trim);
    store->viewState().setTrimSubMode(TrimSubMode::roll);
    drag(vp(), at(QStringLiteral("A"), 0.995), at(QStringLiteral("A"), 0.995) + QPoint(20, 0));
    // 20 points are 10 frames: A grows to 110 while B starts at 110 and shrinks to 90, so B still
    // ends at 200 and C is not moved.
    EXPECT_EQ(find(QStringLiteral("A")).durationFrames, 110);
    EXPECT_EQ(find(QStringLiteral("B")).timelineStartFrame, 110);
    EXPECT_EQ(find(QStringLiteral("B")).durationFrames, 90);
}

TEST_F(TimelineCanvasGestures, BladeClickCutsUnderTheCursor)
{
    store->viewState().setActiveTool(EditorTool::blade);
    // A quarter of the way along B is 50 points or 25 frames in, so the cut falls at frame 125 and
    // the storyline goes from three clips to four.
    const QPoint p = at(QStringLiteral("B"), 0.25);
    hover(vp(), p);
    QTest::mouseClick(vp(), Qt::LeftButton, {}, p);
    EXPECT_EQ(lastStep(), QStringLiteral("Blade Clip"));
    EXPECT_EQ(store->currentTimeline()->primaryStoryline.size(), 4);
    EXPECT_TRUE(store->selectedClipIDs().isEmpty()); // a blade click does not select
    // Shift cuts every lane at the frame.
    hover(vp(), at(QStringLiteral("M"), 0.3));
    // Three tenths of M is frame 60, which also lies within A and V, so there is more than one
    // lane to cut there.
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::ShiftModifier, at(QStringLiteral("M"), 0.3));
    EXPECT_EQ(lastStep(), QStringLiteral("Blade All"));
}

TEST_F(TimelineCanvasGestures, RubberBandSelectsTheClipsItTouches)
{
    const QRectF a = canvas->geometry().entries()[0].rect;
    // The band starts below the audio lane, on empty ground, since a press on a clip would drag
    // that clip. It is drawn up and to the left, so its corners arrive in reverse order.
    const QPoint start = canvas->toViewport({a.left() + 150, canvas->canvasLayout().layerTop(-1) + 60}).toPoint();
    const QPoint end = canvas->toViewport({a.left() + 30, a.top() + 10}).toPoint();
    drag(vp(), start, end);
    // The band spans frames 15 to 75 and reaches up just into A. V covers 40..90 and overlaps it
    // in time, but sits on the layer above and is not selected, so the height of the band counts
    // as well as its width.
    EXPECT_EQ(store->selectedClipIDs(), (QSet<QString>{QStringLiteral("A"), QStringLiteral("M")}));
    // Too flat a band reports nothing.
    store->setSelectedClipIDs({});
    // 200 points wide but 3 high: width alone does not make a selection.
    drag(vp(), start, start + QPoint(-200, -3));
    EXPECT_TRUE(store->selectedClipIDs().isEmpty());
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(TimelineCanvasGestures, FadeAndVolumeDragsAreNamedUndoSteps)
{
    const QRectF a = canvas->geometry().entries()[0].rect;
    // The fade handle is taken near A's top left corner. 30 points of travel at 2 points per frame
    // make the 15 frames expected below.
    const QPoint handle = canvas->toViewport({a.left() + 5, a.top() + 4}).toPoint();
    drag(vp(), handle, handle + QPoint(30, 0));
    EXPECT_EQ(lastStep(), QStringLiteral("Audio"));
    EXPECT_EQ(find(QStringLiteral("A")).details().audio.fadeInFrames, 15);

    // The volume line is dragged in the audio animation strip, so that strip is switched on before
    // its position is worked out.
    store->viewState().setShowAudioAnimation(true);
    const double stripTop = canvas->canvasLayout().layerTop(-1) + 44 + 1;
    const QPoint line = canvas->toViewport({100, stripTop + 14}).toPoint();
    // A drag of 7 points upward raises the volume, here to 1.5. Content x 100 is frame 50, well
    // inside M.
    drag(vp(), line, line + QPoint(0, -7));
    EXPECT_EQ(lastStep(), QStringLiteral("Adjust Volume"));
    EXPECT_DOUBLE_EQ(find(QStringLiteral("M")).details().audio.volume, 1.5);
}

TEST_F(TimelineCanvasGestures, RulerScrubAndZoomAtThePointer)
{
    const double rulerY = canvas->canvasLayout().rulerTop() + 12;
    // The drag ends at x 121, which is frame 60.5, and the playhead lands on 60: scrubbing rounds
    // down, unlike a clip move, which took 20.5 to 21. The end lies 100 points below the ruler,
    // and the scrub goes on all the same.
    drag(vp(), canvas->toViewport({60, rulerY}).toPoint(), canvas->toViewport({121, rulerY + 100}).toPoint());
    EXPECT_EQ(store->playheadFrame(), 60); // the band test applies to the press only

    canvas->scrollToContentX(100);
    const QPointF pointer(300, 150);
    // The pointer is at content x 400, which is frame 200 before the zoom.
    const double frameBefore = (100 + pointer.x()) / 2.0;
    QWheelEvent wheel(pointer, canvas->viewport()->mapToGlobal(pointer), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(vp(), &wheel);
    // One wheel notch of -120 with Control held zooms out by a factor of 1.15.
    EXPECT_DOUBLE_EQ(store->viewState().timelinePixelsPerFrame(), 2.0 / 1.15);
    const double ppf = store->viewState().timelinePixelsPerFrame();
    // After the zoom, frame 200 lies at content x of about 347.8, so the canvas has to scroll to
    // about 47.8 to keep it under the pointer. Scroll bars hold whole numbers, hence the tolerance
    // of 1 / ppf, one point expressed in frames.
    EXPECT_NEAR((canvas->toContent(pointer).x()) / ppf, frameBefore, 1.0 / ppf);
}

TEST_F(TimelineCanvasGestures, ContextMenuRunsStoreCommandsAndDisablesTheRest)
{
    // Frame 150 is in the middle of B, so a blade at the playhead has something to cut and its
    // entry is enabled.
    store->seek(150);
    const QList<ClipMenuEntry> menu = canvas->contextMenuModel(QStringLiteral("B"));
    EXPECT_TRUE(ClipContextMenu::find(menu, QStringLiteral("Blade at Playhead"))->enabled);
    EXPECT_FALSE(ClipContextMenu::find(menu, QStringLiteral("Duplicate Clip"))->enabled);
    EXPECT_FALSE(ClipContextMenu::find(menu, QStringLiteral("AI Tools"))->enabled);
    canvas->performContextAction(QStringLiteral("B"),
                                 ClipContextAction::plain(ClipContextAction::Kind::bladeAtPlayhead));
    EXPECT_EQ(lastStep(), QStringLiteral("Blade Clip"));
    canvas->performContextAction(QStringLiteral("A"), ClipContextAction::withLabel(QStringLiteral("green")));
    // The action carries the plain label "green"; the undo step shows it with a capital.
    EXPECT_EQ(lastStep(), QStringLiteral("Color Label: Green"));
    // With the editor's handler every entry is live and goes there.
    QList<std::pair<QString, ClipContextAction>> seen;
    TimelineCanvasHandlers handlers;
    handlers.clipContextAction = [&](const QString& id, const ClipContextAction& a) { seen.append({id, a}); };
    canvas->setHandlers(handlers);
    EXPECT_TRUE(ClipContextMenu::find(canvas->contextMenuModel(QStringLiteral("A")), QStringLiteral("Duplicate Clip"))
                    ->enabled);
    canvas->performContextAction(QStringLiteral("A"), ClipContextAction::plain(ClipContextAction::Kind::duplicate));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].second.kind, ClipContextAction::Kind::duplicate);
    // An editor that says what it carries out gets only those; the rest are disabled.
    handlers.canHandleContextAction = [](const ClipContextAction& a) {
        return a.kind != ClipContextAction::Kind::duplicate;
    };
    // The changed handlers have to be installed again before the canvas is asked for its menu.
    canvas->setHandlers(handlers);
    const QList<ClipMenuEntry> limited = canvas->contextMenuModel(QStringLiteral("A"));
    EXPECT_FALSE(ClipContextMenu::find(limited, QStringLiteral("Duplicate Clip"))->enabled);
    EXPECT_TRUE(ClipContextMenu::find(limited, QStringLiteral("Blade at Playhead"))->enabled);
    // Refusal applies to performing an action too, not just to its menu entry: the direct call
    // does not reach the handler, so the list keeps its one element.
    canvas->performContextAction(QStringLiteral("A"), ClipContextAction::plain(ClipContextAction::Kind::duplicate));
    EXPECT_EQ(seen.size(), 1);
}

TEST_F(TimelineCanvasGestures, TransitionHandleSendsEachDurationStep)
{
    Timeline t = *store->currentTimeline();
    // transitionOut is empty until a value is assigned, so the effect has to be put in before its
    // fields can be set.
    t.primaryStoryline[0].editDetails().transitionOut = TransitionEffect{};
    t.primaryStoryline[0].editDetails().transitionOut->type = QStringLiteral("crossfade");
    t.primaryStoryline[0].editDetails().transitionOut->durationFrames = 10;
    store->replaceTimeline(t);
    QList<qint64> asked;
    TimelineCanvasHandlers handlers;
    handlers.clipContextAction = [&](const QString& id, const ClipContextAction& a) {
        EXPECT_EQ(id, QStringLiteral("A"));
        asked.append(a.frames);
    };
    canvas->setHandlers(handlers);
    // The handle's right edge is at A's end (frame 100) plus half the transition.
    const double x = 2.0 * (100 + 5) - 6;
    const QPoint from = canvas->toViewport({x, canvas->canvasLayout().layerTop(0) + 40}).toPoint();
    drag(vp(), from, from + QPoint(8, 0), {}, 2);
    // The drag makes two moves of 4 points, or 2 frames, each. Both ends of the centred transition
    // move, so the length grows by 4 frames a time: 10, 14, 18. The handler gets the full length
    // and not the difference, and the release adds no further call.
    EXPECT_EQ(asked, (QList<qint64>{14, 18})); // 2 points of handle travel are 2 frames of length
    EXPECT_TRUE(store->selectedClipIDs().isEmpty());
}

TEST_F(TimelineCanvasGestures, DoubleClickRenamesInline)
{
    QTest::mouseDClick(vp(), Qt::LeftButton, {}, at(QStringLiteral("B")));
    ASSERT_TRUE(canvas->renameField());
    canvas->renameField()->setText(QStringLiteral("  Interview  "));
    QTest::keyClick(canvas->renameField(), Qt::Key_Return);
    EXPECT_EQ(lastStep(), QStringLiteral("Rename Clip"));
    // Return commits the text with the spaces around it removed.
    EXPECT_EQ(find(QStringLiteral("B")).name, QStringLiteral("Interview"));
    QTest::mouseDClick(vp(), Qt::LeftButton, {}, at(QStringLiteral("C")));
    ASSERT_TRUE(canvas->renameField());
    canvas->renameField()->setText(QStringLiteral("   "));
    // Escape closes the field and drops what was typed, so C keeps its name.
    QTest::keyClick(canvas->renameField(), Qt::Key_Escape);
    EXPECT_FALSE(canvas->renameField());
    EXPECT_EQ(find(QStringLiteral("C")).name, QStringLiteral("C"));
}

TEST_F(TimelineCanvasGestures, MarkerClickMovesThePlayheadOrTellsTheEditor)
{
    Timeline t = *store->currentTimeline();
    Marker m;
    m.id = QStringLiteral("M1");
    m.frame = 150;
    m.color = QStringLiteral("red");
    t.markers.append(m);
    store->replaceTimeline(t);
    const double rulerY = canvas->canvasLayout().rulerTop() + 12;
    // The marker at frame 150 is drawn at x 300. The click is 6 points off, which would be frame
    // 153 on the bare ruler, yet the playhead goes to the marker's own frame.
    QTest::mouseClick(vp(), Qt::LeftButton, {}, canvas->toViewport({306, rulerY}).toPoint());
    EXPECT_EQ(store->playheadFrame(), 150);
    QStringList tapped;
    TimelineCanvasHandlers handlers;
    handlers.markerTap = [&](const QString& id) { tapped << id; };
    canvas->setHandlers(handlers);
    // The playhead is moved away first, so that the last check can tell a click handed to the
    // editor from one that still seeks.
    store->seek(0);
    QTest::mouseClick(vp(), Qt::LeftButton, {}, canvas->toViewport({296, rulerY}).toPoint());
    EXPECT_EQ(tapped, QStringList{QStringLiteral("M1")});
    EXPECT_EQ(store->playheadFrame(), 0);
}

TEST_F(TimelineCanvasGestures, MarkerEditorReportsSwatchesAndCommits)
{
    Timeline t = *store->currentTimeline();
    Marker m;
    m.id = QStringLiteral("M1");
    m.frame = 150;
    m.name = QStringLiteral("Beat");
    m.color = QStringLiteral("#ff00ff");
    t.markers.append(m);
    store->replaceTimeline(t);
    const QPoint at150 = canvas->toViewport({300, canvas->canvasLayout().rulerTop() + 12}).toPoint();
    QTest::mouseDClick(vp(), Qt::LeftButton, {}, at150);
    EXPECT_FALSE(canvas->markerEditor()); // no handler, no editor
    QList<QStringList> edits;
    TimelineCanvasHandlers handlers;
    handlers.markerEdit = [&](const QString& id, const QString& name, const QString& colour) {
        edits.append({id, name, colour});
    };
    canvas->setHandlers(handlers);
    QTest::mouseDClick(vp(), Qt::LeftButton, {}, at150);
    ASSERT_TRUE(canvas->markerEditor());
    TimelineMarkerEditor* editor = canvas->markerEditor();
    editor->nameField()->setText(QStringLiteral("Drop"));
    editor->chooseColor(QStringLiteral("green")); // reported at once, stays open
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits[0], (QStringList{QStringLiteral("M1"), QStringLiteral("Drop"), QStringLiteral("green")}));
    // Return reports once more, now with the colour picked from the swatch, so the earlier choice
    // is not lost when the name is committed.
    QTest::keyClick(editor->nameField(), Qt::Key_Return);
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(edits[1][2], QStringLiteral("green"));
}

TEST_F(TimelineCanvasGestures, NarrowClipsNameThemselvesInATooltip)
{
    Timeline t = *store->currentTimeline();
    t.primaryStoryline.append(clip(QStringLiteral("Insert"), 300, 20)); // 40 points wide
    store->replaceTimeline(t);
    // The clip spans x 600..640, inside the 900 point canvas, so the help event lands on it
    // without scrolling.
    QHelpEvent narrow(QEvent::ToolTip, at(QStringLiteral("Insert")), vp()->mapToGlobal(at(QStringLiteral("Insert"))));
    QCoreApplication::sendEvent(vp(), &narrow);
    // The text is the clip's name and its length, 20 frames, written as minutes, seconds and
    // frames.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Insert \u2014 0:00:20"));
}

TEST_F(TimelineCanvasGestures, EditsRepaintOnlyTheClipsTheyTouch)
{
    // A long timeline: painting touches only the clips in view.
    Timeline big = *store->currentTimeline();
    // Each added clip is 30 frames or 60 points long and they follow on from C's end at 300. A
    // view 900 points wide shows frames 0 to 450, which is the five original clips and about five
    // of the 3000 new ones.
    for (int i = 0; i < 3000; ++i)
        big.primaryStoryline.append(clip(QStringLiteral("X%1").arg(i), 300 + i * 30, 30));
    store->replaceTimeline(big);
    // grab() paints the canvas at once, so the count read next belongs to this paint.
    canvas->grab();
    // Without the lower bound, a canvas that painted no clips at all would pass the limit below.
    EXPECT_GT(canvas->lastPaintedClipCount(), 0);
    EXPECT_LT(canvas->lastPaintedClipCount(), 40);
}

} // namespace
} // namespace oryn::test
