/*
 * Drives the timeline's index and track stack panels inside the assembled editor window. Commands
 * or window state open a panel, clicks and slider signals act on it, and the outcome is read back
 * from the session's store, its window state or the panel itself. The panels follow a change only
 * once events and coalesced syncs have run, so settle() stands between an act and its check. Index
 * picks and role levels act on the session's store, while the track stack edits a store of its own
 * that goes with the panel.
 */
#include "App/Editor/UI/EditorLayoutTestFixture.h"

#include "App/Editor/EditorWindowRules.h"
#include "App/Editor/UI/EditorTimelineZone.h"
#include "Core/Models/Timeline/Marker.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineIndex/TimelineIndexModel.h"
#include "Core/Store/TimelineTools/TrackStackStore.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Timeline/Index/ORYNIndexRoleRow.h"
#include "Views/Editor/Timeline/Index/ORYNTimelineIndexPanel.h"
#include "Views/Editor/Timeline/Index/TimelineIndexListModel.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelinePanel.h"
#include "Views/Panels/Timeline/TrackStack/ORYNTrackStackPanel.h"

#include <QListView>
#include <QSlider>
#include <QTest>

namespace oryn::test {
namespace {

using Tab = ORYNTimelineContentTab;

class TimelineToolPanelsWindow : public EditorLayoutTest {
protected:
    // Looked up afresh on each call; null when the window holds no index panel.
    ORYNTimelineIndexPanel* index() const { return window->findChild<ORYNTimelineIndexPanel*>(); }
    void settle()
    {
        // Handling events can queue a coalesced sync and a flush can post new events, so the pair
        // runs three times. That is a fixed bound, not a wait for idleness.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            SyncCoalescer::flushAll();
        }
    }
    void clickRow(Tab tab, int row)
    {
        // visualRect() is in viewport coordinates, so the click goes to the viewport, not the
        // view. The row is not scrolled to: it has to lie in the visible part already.
        QListView* view = index()->list(tab);
        const QRect r = view->visualRect(index()->rows(tab)->index(row));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 40, r.center().y()));
        settle();
    }
};

TEST_F(TimelineToolPanelsWindow, TheIndexOpensByCommandAndItsPicksSelectAndSeek)
{
    // Set for the tests that go through commandCenter; the role test calls no command and leaves
    // it alone.
    wireCommands = true;
    openWindow(mediaProject(4), QSize(1600, 1000));
    ASSERT_TRUE(waitForOpen());
    EditorStore& store = session->store();
    Marker m;
    m.id = QStringLiteral("m1");
    // This frame is where the playhead must land when the marker's row is clicked.
    m.frame = 100;
    m.name = QStringLiteral("Pickup");
    store.addMarker(m);
    settle();
    ASSERT_NE(index(), nullptr);
    EXPECT_FALSE(index()->isVisible());

    ASSERT_TRUE(commandCenter.call(QStringLiteral("toggleTimelineIndex")));
    settle();
    ASSERT_TRUE(index()->isVisible());
    EXPECT_EQ(index()->selectedTab(), Tab::clips);
    // Rows and clip ids both count from 0, so row 2 is clip2.
    clickRow(Tab::clips, 2);
    EXPECT_EQ(store.selectedClipIDs(), (QSet<QString>{QStringLiteral("clip2")}));
    const auto& rows = index()->rows(Tab::clips)->rows();
    // The marker is listed after the clips, so the last row is its row. One click there must both
    // seek and select the marker.
    ASSERT_EQ(rows.last().kind, TimelineIndexRow::Kind::marker);
    clickRow(Tab::clips, int(rows.size() - 1));
    EXPECT_EQ(store.playheadFrame(), 100);
    EXPECT_EQ(session->windowState().selectedMarkerID, QStringLiteral("m1"));
    // The folder has to exist before the images are written to it; the scales 1.0 and 2.0 give
    // window-1x.png and window-2x.png.
    QDir().mkpath(buildDir() + QStringLiteral("/ui-gallery/timeline-index"));
    for (const qreal dpr : {1.0, 2.0})
        ASSERT_TRUE(WidgetSnapshot::savePng(
            window->timelineZone(), buildDir() + QStringLiteral("/ui-gallery/timeline-index/window-%1x.png").arg(dpr),
            dpr, ZODColor::bgDeep()));

    // History: the newest step's row undoes that one step.
    session->updateWindowState([](EditorWindowState& w) { w.timelineIndexTab = QStringLiteral("history"); });
    settle();
    ASSERT_EQ(index()->selectedTab(), Tab::history);
    // Counted after the picks above, so only the click on the history row can account for the
    // difference.
    const qsizetype steps = store.undoStack().size();
    ASSERT_GE(steps, 1);
    clickRow(Tab::history, 1);
    EXPECT_EQ(store.undoStack().size(), steps - 1);

    // The Tags opener shows the index on its Tags tab.
    ASSERT_TRUE(commandCenter.call(QStringLiteral("toggleTimelineIndex")));
    settle();
    EXPECT_FALSE(index()->isVisible());
    // The index is hidden and was last on History, so this call has to change both its visibility
    // and its tab.
    EditorWindowRules::openKeywords(*session);
    settle();
    EXPECT_TRUE(index()->isVisible());
    EXPECT_EQ(index()->selectedTab(), Tab::tags);
}

TEST_F(TimelineToolPanelsWindow, ARoleLevelDragIsOneUndoStepOverTheRolesClips)
{
    openWindow(mediaProject(4), QSize(1600, 1000));
    ASSERT_TRUE(waitForOpen());
    EditorStore& store = session->store();
    // Spelt with a capital: the level handler and the Roles tab match roles alike.
    ASSERT_TRUE(
        store.setClipsSemanticRole({QStringLiteral("clip0"), QStringLiteral("clip2")}, QStringLiteral("Music")));
    session->updateWindowState([](EditorWindowState& w) {
        w.timelineIndexTab = QStringLiteral("roles");
        w.showTimelineIndex = true;
    });
    settle();
    ASSERT_TRUE(index()->isVisible());
    // Taken by position, so the key is checked before anything relies on it. The role was set as
    // "Music" and the key reads "music".
    ORYNIndexRoleRow* music = index()->roleRows()[2];
    ASSERT_EQ(music->row().key, QStringLiteral("music"));
    EXPECT_EQ(music->row().count, 2);
    music->setExpanded(true);
    const qsizetype steps = store.undoStack().size();
    QSlider* slider = music->slider();
    // setValue() emits neither sliderPressed nor sliderReleased, so both are emitted by hand to
    // bracket the three values as one drag.
    Q_EMIT slider->sliderPressed();
    for (const int v : {900, 700, 500})
        slider->setValue(v);
    Q_EMIT slider->sliderReleased();
    settle();
    EXPECT_EQ(store.undoStack().size(), steps + 1);
    const auto t = store.currentTimeline();
    // The last slider value, 500, is stored as volume 0.5. The second clip is outside the role and
    // keeps 1.0.
    EXPECT_NEAR(t->primaryStoryline[0].details().audio.volume, 0.5, 1e-9);
    EXPECT_NEAR(t->primaryStoryline[1].details().audio.volume, 1.0, 1e-9);
    // The row shows the store's level, and keeps showing it when the panel is shown again.
    EXPECT_NEAR(music->row().volume, 0.5, 1e-9);
    session->updateWindowState([](EditorWindowState& w) { w.showTimelineIndex = false; });
    settle();
    session->updateWindowState([](EditorWindowState& w) { w.showTimelineIndex = true; });
    settle();
    // The row is fetched again instead of through music, so the check holds whether or not the
    // panel rebuilt its rows.
    EXPECT_EQ(index()->roleRows()[2]->row().volume, 0.5);
    EXPECT_EQ(TimelineIndexModel::levelText(index()->roleRows()[2]->row().volume), QStringLiteral("50%"));
}

TEST_F(TimelineToolPanelsWindow, TheTrackStackOpensByItsSlotAndStartsEmptyEachTime)
{
    wireCommands = true;
    openWindow(mediaProject(2), QSize(1600, 1000));
    ASSERT_TRUE(waitForOpen());
    const auto stack = [this] {
        // A panel let go of with deleteLater() stays a child of the window until its deferred
        // delete is delivered, and findChild() would still return it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window->findChild<ORYNTrackStackPanel*>();
    };
    EXPECT_EQ(stack(), nullptr);
    ASSERT_TRUE(commandCenter.call(QStringLiteral("showTrackStackPanel")));
    clock.advance(1000);
    settle();
    ASSERT_NE(stack(), nullptr);
    const qsizetype steps = session->store().undoStack().size();
    // This is the panel's own store, not the session's, which is why the undo count below must not
    // move.
    stack()->store().addAudioTrack(TrackRole::dialogue);
    stack()->store().toggleMute(stack()->store().audioTracks()[0].id);
    // Nothing reaches the document.
    EXPECT_EQ(session->store().undoStack().size(), steps);
    EXPECT_FALSE(session->store().isModified());

    // The same command closes an open panel, so this call removes it and the next one makes a new
    // one.
    ASSERT_TRUE(commandCenter.call(QStringLiteral("showTrackStackPanel")));
    clock.advance(1000);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stack(), nullptr);
    ASSERT_TRUE(commandCenter.call(QStringLiteral("showTrackStackPanel")));
    clock.advance(1000);
    settle();
    ASSERT_NE(stack(), nullptr);
    // The dialogue track added earlier went with the first panel.
    EXPECT_TRUE(stack()->store().audioTracks().isEmpty());
}

} // namespace
} // namespace oryn::test
