// File › New Window: a second window on the editor session the main window has
// open, as a user meets it in the real application window.

#include "App/UI/ReferenceWindow.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/EditorWindowState.h"
#include "App/Editor/UI/EditorTimelineZone.h"
#include "App/Editor/UI/EditorViewerZone.h"
#include "App/EditorCommandCenter.h"
#include "App/UI/EditorWindowFixture.h"
#include "App/UI/ReferenceWindowManager.h"
#include "App/UI/WindowPlacement.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/RecordedCommand.h"
#include "Media/Viewer/ViewerAudio.h"
#include "Media/Viewer/ViewerPlayer.h"
#include "Views/Editor/Inspector/ORYNInspectorPanel.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelinePanel.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"
#include "Views/Editor/Viewer/ORYNViewerPanel.h"
#include "Views/Panels/AI/Inspector/ORYNAIInspectorTab.h"
#include "support/PanelShots.h"

#include <QAbstractButton>
#include <QScreen>

namespace oryn::app {
namespace {

// Most checks here read both canvases and the shared store, so the fixture works from the open
// session. Call openEditor() before the helpers that reach session() or store().
class ReferenceWindows : public test::EditorWindowTest {
public:
    // One manager serves the whole process, so a window that one test leaves open would still be
    // listed in the next.
    ReferenceWindowManager& manager() const { return ReferenceWindowManager::shared(); }

    // Dereferences session() without a check, so it may be called only while a project is open. A
    // test that closes the project asks manager().referenceWindows() instead.
    QList<ReferenceWindow*> opened() const { return manager().windowsOn(*session()); }

    /// Opens one window from File › New Window and returns it.
    ReferenceWindow* openFromMenu()
    {
        QAction* item = menuItem(QStringLiteral("File"), QStringLiteral("New Window"));
        // EXPECT with a hand-written return, because the ASSERT macros can only be used in
        // functions that return void. Callers must check the result for null.
        EXPECT_NE(item, nullptr);
        if (!item)
            return nullptr;
        // Counted before the trigger, so the check holds whatever is open already: a second call
        // expects 1 to become 2.
        const qsizetype before = opened().size();
        item->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(opened().size(), before + 1);
        // Takes the last entry as the new window, which relies on windowsOn() listing windows in
        // the order they opened. The empty check matters because last() must not be called on an
        // empty list.
        return opened().isEmpty() ? nullptr : opened().last();
    }

    /// Clicks a clip in a window's timeline as the mouse would.
    static void clickClip(TimelineCanvasView* canvas, const QString& id)
    {
        // Pending paints and events run before the boxes are read, so the click aims at the
        // current layout and not at one from before the last edit.
        canvas->viewport()->update();
        QCoreApplication::processEvents();
        for (const ClipBox& box : canvas->geometry().entries())
            if (box.clipID == id) {
                // The point is halfway across and 70 % down the box: a box with top 100 and height
                // 50 is hit at y = 135. The boxes are in canvas coordinates, so the point is
                // converted before the viewport gets the click.
                const QPointF inside(box.rect.center().x(), box.rect.top() + box.rect.height() * 0.7);
                QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, canvas->toViewport(inside).toPoint());
                QCoreApplication::processEvents();
                // Leaves the loop at once, as the events just processed may have changed the
                // entries it walks over.
                return;
            }
        // Records a failure but does not stop the calling test, whose own checks then run without
        // the click.
        ADD_FAILURE() << "no clip " << id.toStdString() << " in the timeline";
    }

    // Looks at the boxes laid out in this canvas and not at the store, so it tells whether that
    // one window has caught up with an edit.
    static bool shows(TimelineCanvasView* canvas, const QString& id)
    {
        QCoreApplication::processEvents();
        for (const ClipBox& box : canvas->geometry().entries())
            if (box.clipID == id)
                return true;
        return false;
    }

    TimelineCanvasView* mainCanvas() const { return find<TimelineCanvasView>(); }

    // Lists clip ids in storyline order. Gaps are skipped, so an expected list stays the same
    // whether a deletion closes the hole or leaves a gap in it.
    QStringList storylineIDs(const Timeline& timeline) const
    {
        QStringList ids;
        for (const Clip& clip : timeline.primaryStoryline)
            if (clip.type != NLEClipType::gap)
                ids.append(clip.id);
        return ids;
    }

    // Windows are closed before the base teardown, while session() can still name them. The
    // session is null when the test has already gone back to the project browser.
    void TearDown() override
    {
        // A failed test may leave windows of its own behind; none outlives its session.
        if (session())
            manager().closeWindowsOn(*session());
        test::EditorWindowTest::TearDown();
    }
};

// The count climbs by one for each way in: menu 1, shortcut 2, typed command 3, inspector button
// 4.
TEST_F(ReferenceWindows, NewWindowFromTheMenuTheKeyAndTheTypedCommandOpensOneOnTheOpenSession)
{
    openEditor([this] { writeStoryline({60, 60, 60}); });
    QAction* item = menuItem(QStringLiteral("File"), QStringLiteral("New Window"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(item->toolTip().contains(QStringLiteral("not available"))) << item->toolTip().toStdString();

    ReferenceWindow* first = openFromMenu();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Harbour — Reference"));
    // Compared by address: the window must hold the very same session object, not another one
    // opened on the same project.
    EXPECT_EQ(&first->session(), session());
    EXPECT_EQ(first->timelineZone()->canvas()->window(), first);
    // 1440 × 900 where the screen has room, never more than the screen offers.
    const QSize available = first->screen()->availableGeometry().size();
    // The window's minimum wins over the screen. With 1280 available the bound is min(1440, 1280)
    // = 1280, but a minimum of 1300 would raise it to 1300.
    EXPECT_LE(first->width(), std::max(std::min(1440, available.width()), first->minimumWidth()));
    EXPECT_LE(first->height(), std::max(std::min(900, available.height()), first->minimumHeight()));
    EXPECT_LE(first->minimumSize().width(), WindowPlacement::kMinimum.width());

    // Ctrl+Alt+N in the main window, and the typed command, open one more each.
    QApplication::setActiveWindow(window.get());
    press(Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(opened().size(), 2);
    EXPECT_EQ(AICommandRouter::of(*session()).handleAICommand(QStringLiteral("__new_window__")), 3);
    QCoreApplication::processEvents();
    ASSERT_EQ(opened().size(), 3);
    EXPECT_FALSE(status().contains(QStringLiteral("not available"))) << status().toStdString();

    // The inspector's AI tab offers the command and sends it to the same place.
    session()->updateWindowState([](EditorWindowState& w) {
        w.showInspector = true;
        w.inspectorTab = ORYNInspectorTab::ai;
    });
    // The panel appears some time after the state change, so the test waits for it. The syncNow()
    // calls below then bring the panel and its tab up to date before their controls are read.
    ASSERT_TRUE(QTest::qWaitFor([this] { return find<ORYNInspectorPanel>() != nullptr; }, kWaitMs));
    ORYNInspectorPanel* inspector = find<ORYNInspectorPanel>();
    inspector->syncNow();
    auto* tab = qobject_cast<ORYNAIInspectorTab*>(inspector->aiTab());
    ASSERT_NE(tab, nullptr);
    tab->syncNow();
    // Order matters: the New Window control is looked up only after this click and another sync.
    tab->control(QStringLiteral("moreCommands"))->click();
    tab->syncNow();
    QAbstractButton* newWindow = tab->control(QStringLiteral("quick_New Window"));
    ASSERT_NE(newWindow, nullptr);
    ASSERT_TRUE(newWindow->isEnabled());
    newWindow->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(opened().size(), 4);

    // Each has a command center of its own that no menu fills; the menus keep the
    // main window's.
    EXPECT_NE(ReferenceWindowManager::commandCenter(opened()[0]), ReferenceWindowManager::commandCenter(opened()[1]));
    EXPECT_FALSE(opened()[0]->commandCenter().hasAction(QStringLiteral("undo")));
    EXPECT_TRUE(app->commandCenter().hasAction(QStringLiteral("undo")));
}

// The undo stack's size follows the whole exchange: steps, steps + 1 after the delete, steps after
// the undo, steps + 1 after the redo. The clip's presence is checked against it.
TEST_F(ReferenceWindows, AnEditInEitherWindowShowsInTheOtherAndIsOneUndoHistory)
{
    // Three lengths give three clips, which the tests name clip0, clip1 and clip2.
    openEditor([this] { writeStoryline({60, 60, 60}); });
    ReferenceWindow* second = openFromMenu();
    ASSERT_NE(second, nullptr);
    TimelineCanvasView* there = second->timelineZone()->canvas();
    ASSERT_NE(mainCanvas(), nullptr);
    // Without this, a lookup that returned the second window's canvas would compare that canvas
    // with itself and prove nothing.
    ASSERT_NE(mainCanvas(), there);
    ASSERT_TRUE(shows(there, QStringLiteral("clip1")));

    // Selecting and deleting in the second window, with its own mouse and keys.
    QApplication::setActiveWindow(second);
    clickClip(there, QStringLiteral("clip1"));
    EXPECT_EQ(store().selectedClipIDs(), QSet<QString>{QStringLiteral("clip1")});
    // Taken after the click, so the difference measured below comes from the delete key alone.
    const qsizetype steps = store().undoStack().size();
    QTest::keyClick(there->viewport(), Qt::Key_Backspace);
    QCoreApplication::processEvents();
    // Fatal on failure, because the undo lookup below calls last() on this stack, which must not
    // be empty.
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_FALSE(storylineIDs(*store().currentTimeline()).contains(QStringLiteral("clip1")));
    EXPECT_FALSE(shows(mainCanvas(), QStringLiteral("clip1")));
    EXPECT_FALSE(shows(there, QStringLiteral("clip1")));

    // The main window's Undo takes the very step back, in both windows.
    QApplication::setActiveWindow(window.get());
    // The item names the step it takes back.
    QAction* undo = menuItem(QStringLiteral("Edit"), QStringLiteral("Undo ") + store().undoStack().last()->name());
    ASSERT_NE(undo, nullptr);
    undo->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(store().undoStack().size(), steps);
    EXPECT_TRUE(shows(there, QStringLiteral("clip1")));
    EXPECT_TRUE(shows(mainCanvas(), QStringLiteral("clip1")));

    // Ctrl+Shift+Z pressed in the second window redoes it: its keys act on the one editor.
    QApplication::setActiveWindow(second);
    QTest::keyClick(there->viewport(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_FALSE(shows(mainCanvas(), QStringLiteral("clip1")));
}

// Deletes clip0 in the main window and clip2 in the second, then reads the project file back: a
// save holding both edits leaves clip1 alone.
TEST_F(ReferenceWindows, EditsFromBothWindowsReachThePackageThroughItsOneWriter)
{
    openEditor([this] { writeStoryline({60, 60, 60}); });
    ReferenceWindow* second = openFromMenu();
    ASSERT_NE(second, nullptr);
    // The window opens nothing of its own: it shows the main window's session.
    EXPECT_EQ(&second->session(), session());
    EXPECT_EQ(&second->session().store(), &store());

    QApplication::setActiveWindow(window.get());
    clickClip(mainCanvas(), QStringLiteral("clip0"));
    QTest::keyClick(mainCanvas()->viewport(), Qt::Key_Backspace);
    QApplication::setActiveWindow(second);
    clickClip(second->timelineZone()->canvas(), QStringLiteral("clip2"));
    QTest::keyClick(second->timelineZone()->canvas()->viewport(), Qt::Key_Backspace);
    QCoreApplication::processEvents();
    ASSERT_EQ(storylineIDs(*store().currentTimeline()), QStringList{QStringLiteral("clip1")});

    // Two writers would each save their own document over the other's; the one
    // session's automatic save holds both edits.
    const auto savedStoryline = [this] {
        const auto onDisk = ProjectPackageStore::readProject(project.filePath);
        return onDisk && !onDisk->timelines.isEmpty() ? storylineIDs(onDisk->timelines.first()) : QStringList();
    };
    ASSERT_TRUE(session()->hasPendingAutoSave());
    // The spy must exist before the clock moves, because the save may finish during advance().
    QSignalSpy written(session(), &EditorSession::projectSaved);
    scheduler.advance(EditorSession::kAutoSaveDelayMs);
    EXPECT_FALSE(session()->hasPendingAutoSave());
    // wait() returns on a new signal only. If projectSaved has already come, waiting would run to
    // the timeout, so the count is checked first.
    ASSERT_TRUE(written.count() > 0 || written.wait(kWaitMs));
    EXPECT_EQ(savedStoryline(), QStringList{QStringLiteral("clip1")});
    // Lets the first save finish completely, so that none of its signals reach the spy created
    // next and look like a save caused by closing.
    session()->waitForBackgroundWork();

    // Closing the second window saves nothing and changes nothing.
    QSignalSpy saved(session(), &EditorSession::projectSaved);
    second->close();
    // With no event loop running, processEvents() alone does not carry out deleteLater(), so
    // deferred deletions are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(saved.count(), 0);
    EXPECT_FALSE(session()->hasPendingAutoSave());
    EXPECT_TRUE(session()->isOpen());
    EXPECT_EQ(storylineIDs(*store().currentTimeline()), QStringList{QStringLiteral("clip1")});
}

// Both windows have a viewer with a player of its own on the one playback engine, so starting that
// engine could make both audible.
TEST_F(ReferenceWindows, OnlyTheMainWindowsMonitorPlaysTheSound)
{
    openEditor([this] { writeStoryline({120}); });
    ReferenceWindow* second = openFromMenu();
    ASSERT_NE(second, nullptr);
    auto* mainViewer = find<EditorViewerZone>();
    ASSERT_NE(mainViewer, nullptr);
    ViewerAudio& heard = mainViewer->panel()->player().audio();
    ViewerAudio& silent = second->viewerZone()->panel()->player().audio();
    session()->playbackEngine().togglePlayPause();
    // Waiting until the main player is active gives the next check its meaning: before playback
    // starts, both would be inactive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.isActive(); }, kWaitMs));
    EXPECT_FALSE(silent.isActive()) << "the sound would play twice";
    session()->playbackEngine().pause();
}

TEST_F(ReferenceWindows, QuittingTheMainWindowClosesItsReferenceWindows)
{
    openEditor([this] { writeStoryline({60}); });
    // A QPointer turns null when its window is destroyed, which lets the test tell a hidden window
    // from a deleted one.
    QPointer<ReferenceWindow> second(openFromMenu());
    ASSERT_FALSE(second.isNull());
    // Ctrl+Q pressed in the second window quits from there.
    QApplication::setActiveWindow(second);
    QTest::keyClick(second->timelineZone()->canvas()->viewport(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
    // Closing hides the window at once but its deletion is still pending here, so it can be asked
    // whether it is visible. It goes when the deferred deletions are sent below.
    ASSERT_FALSE(second.isNull());
    EXPECT_FALSE(second->isVisible()) << "a window without menus was left behind";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(manager().referenceWindows().isEmpty());
}

TEST_F(ReferenceWindows, ClosingOneLeavesTheOthersAndClosingTheProjectClosesThemAll)
{
    openEditor([this] { writeStoryline({60, 60}); });
    ReferenceWindow* first = openFromMenu();
    ReferenceWindow* second = openFromMenu();
    ASSERT_TRUE(first && second);
    const qsizetype steps = store().undoStack().size();

    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // The closed window must have left the manager's list as well as the screen, both for this
    // session and in the list of all reference windows.
    EXPECT_EQ(opened(), QList<ReferenceWindow*>{second});
    EXPECT_EQ(manager().referenceWindows(), QList<QWidget*>{second});
    // The main window goes on as it was.
    ASSERT_NE(session(), nullptr);
    EXPECT_TRUE(session()->isOpen());
    EXPECT_EQ(store().undoStack().size(), steps);
    EXPECT_TRUE(shows(mainCanvas(), QStringLiteral("clip0")));

    // Back to the project browser: the session closes, and its window with it.
    QPointer<ReferenceWindow> left(second);
    app->returnToProjectBrowser();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // From here on opened() must not be called, as it would dereference this null session.
    EXPECT_EQ(session(), nullptr);
    EXPECT_TRUE(left.isNull());
    EXPECT_TRUE(manager().referenceWindows().isEmpty());
}

// Compares no pixels: it sets up a scene and saves a picture of each window under its own name.
TEST_F(ReferenceWindows, RendersBothWindowsForReview)
{
    openEditor([this] { writeStoryline({60, 90, 45, 120}); });
    ReferenceWindow* second = openFromMenu();
    ASSERT_NE(second, nullptr);
    second->resize(1200, 760);
    // Laid end to end, the lengths put clip1 from 60 to 150, so the playhead at 75 stands inside
    // the selected clip.
    store().setSelectedClipIDs({QStringLiteral("clip1")});
    store().seek(75);
    // The condition is true from the start, so there is no particular state to wait for before the
    // shots.
    test::settlePanel([] { return true; });
    test::savePanelShots(second, QStringLiteral("reference-window"));
    test::savePanelShots(window.get(), QStringLiteral("reference-window-main"));
}

} // namespace
} // namespace oryn::app
