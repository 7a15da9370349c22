// The Video tab inside the assembled editor window: a selected clip is graded
// through its sliders as one undo step, and the window is rendered at 1× and 2×
// for review.

#include "Core/Models/Effects/EffectTypeName.h"
#include "EditorLayoutTestFixture.h"

#include "AI/Controls/AIConsentGate.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/UI/EditorViewerZone.h"
#include "App/Editor/UI/EditorZoneSlot.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Color/ColorLUT.h"
#include "Core/Store/AdvancedColorState.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/VideoInspectorModel.h"
#include "Media/Viewer/ClipScopeSampler.h"
#include "Media/Viewer/ViewerPlayer.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/SliderRow.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Inspector/ORYNInspectorPanel.h"
#include "Views/Editor/Inspector/ORYNVideoInspector.h"
#include "Views/Editor/Viewer/ORYNViewerPanel.h"
#include "Views/Panels/Color/AdvancedColor/ORYNAdvancedColorPanel.h"

#include <QTest>

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace oryn {
namespace {

using test::EditorLayoutTest;

void save(QWidget* widget, const QString& name)
{
    const QString dir = test::fixtureCacheDir() + QStringLiteral("/renders");
    QDir().mkpath(dir);
    for (const qreal dpr : {1.0, 2.0}) {
        const QString path = dir + QStringLiteral("/%1@%2x.png").arg(name).arg(int(dpr));
        EXPECT_TRUE(WidgetSnapshot::savePng(widget, path, dpr)) << path.toStdString();
    }
}

// The grade is followed through three places: the undo stack, the values stored on the clip, and
// the picture the viewer ends up showing.
TEST_F(EditorLayoutTest, VideoTabGradesTheSelectedClipInsideTheWindow)
{
    openWindow(mediaProject(4), QSize(1440, 900));
    ASSERT_TRUE(waitForOpen());
    EditorStore& store = session->store();
    // Counted once the project is open, so steps made while opening are left out of the sums
    // below.
    const qsizetype steps = store.undoStack().size();
    store.setSelectedClipIDs({QStringLiteral("clip1")});
    session->updateWindowState([](EditorWindowState& w) { w.inspectorTab = ORYNInspectorTab::video; });
    // The window takes up the new selection and tab first, then the panel is synced, so the
    // inspector already holds clip1 when its model is read.
    window->syncNow();
    auto* panel = window->findChild<ORYNInspectorPanel*>();
    ASSERT_NE(panel, nullptr);
    panel->syncNow();
    ORYNVideoInspector* video = panel->videoInspector();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->model().clip()->id, QStringLiteral("clip1"));

    // The viewer on a frame of the clip, before the grade.
    const auto viewerFrame = [&] {
        // Seeks to frame 90 and returns the picture shown there. The frame number alone is not
        // enough, as the player may have reached it with a null picture.
        ViewerPlayer& player = window->viewerZone()->panel()->player();
        store.seek(90);
        session->playbackEngine().setPlayheadFrame(90);
        window->syncNow();
        // The limit is ten minutes, but the wait ends as soon as the condition holds. On a
        // time-out the failure is recorded and whatever picture is there is returned.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                clock.advance(50); // the session's debounced player rebuild runs on this clock
                return player.currentFrame().frame == 90 && !player.currentFrame().picture.isNull();
            },
            600'000));
        return player.currentFrame().picture;
    };
    // Taken before any slider moves, as the baseline the graded picture is compared with.
    const QImage plain = viewerFrame();

    for (const auto& [control, value] :
         {std::pair{VideoGradeControl::exposure, 40.0}, std::pair{VideoGradeControl::saturation, -30.0}}) {
        // A slider's position is not the grade value itself, so positionOf() converts it: exposure
        // 40 becomes whatever position stands for 40.
        BoundSlider* slider = video->sliderRow(control)->slider();
        slider->setValue(slider->positionOf(value));
    }
    // Two controls, two steps, each in the document at once.
    ASSERT_EQ(store.undoStack().size(), steps + 2);
    EXPECT_EQ(store.undoStack().last()->name(), QStringLiteral("Color Grade"));
    const Timeline t = *store.currentTimeline();
    const VideoGradeValues stored = VideoGradeValues::stored(*findClip(t, QStringLiteral("clip1")));
    // The value has passed through a slider position and back, hence a tolerance instead of an
    // exact match.
    EXPECT_NEAR(stored[VideoGradeControl::exposure], 40, 0.02);
    EXPECT_NEAR(stored[VideoGradeControl::saturation], -30, 0.02);

    // The viewer shows the grade: the blue of the clip loses colour.
    const auto spread = [](const QImage& image) {
        // The gap between the strongest and weakest channel of the centre pixel measures its
        // colourfulness: (40, 80, 200) gives 160, while any grey gives 0.
        const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
        return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
    };
    QImage graded;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The ungraded picture is also frame 90, so viewerFrame() may return it at first.
            // Asking again until the spread has dropped by more than 10, say from 160 to below
            // 150, waits for the graded one.
            graded = viewerFrame();
            return spread(graded) < spread(plain) - 10;
        },
        600'000))
        << "the viewer did not show the grade: " << spread(plain) << " vs " << spread(graded);

    // Nothing of the tab sticks out of the inspector column.
    auto* scroll = qobject_cast<QScrollArea*>(video->parentWidget()->parentWidget());
    // A scroll area's content is a child of its viewport, so the area is two parents up. The cast
    // gives null if the tab is ever nested differently.
    ASSERT_NE(scroll, nullptr);
    // Lets pending layout work finish before widths are read.
    QApplication::processEvents();
    EXPECT_LE(video->width(), scroll->viewport()->width());
    // The width the tab asks for matters too: a wider minimum could not fit the column even if the
    // current width happens to.
    EXPECT_LE(video->minimumSizeHint().width(), window->inspectorZone()->width());

    clock.advance(1000); // the sliders' value bubbles fade
    window->syncNow();
    QApplication::processEvents();
    save(window.get(), QStringLiteral("editor-video-inspector"));
    save(window->inspectorZone(), QStringLiteral("editor-video-inspector-column"));
}

TEST_F(EditorLayoutTest, VideoTabEndsWithTheClipsAdvancedColorPanel)
{
    openWindow(mediaProject(4), QSize(1440, 900));
    ASSERT_TRUE(waitForOpen());
    EditorStore& store = session->store();
    store.setSelectedClipIDs({QStringLiteral("clip1")});
    session->updateWindowState([](EditorWindowState& w) { w.inspectorTab = ORYNInspectorTab::video; });
    window->syncNow();
    auto* panel = window->findChild<ORYNInspectorPanel*>();
    ASSERT_NE(panel, nullptr);
    panel->syncNow();
    ORYNVideoInspector* video = panel->videoInspector();
    ASSERT_NE(video, nullptr);
    // The cast gives null both for a missing foot and for a widget of another type, so the next
    // check covers the two cases.
    auto* colour = qobject_cast<ORYNAdvancedColorPanel*>(video->foot());
    ASSERT_NE(colour, nullptr) << "the tab ends with the advanced colour panel";
    EXPECT_TRUE(colour->scopesExpanded());

    // It shows the tab's own sample of the clip, once measured.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return video->scopeSampler().scopeData().has_value() && !video->scopeSampler().isSampling(); }, 600'000));
    // The wait above also required that no sampling was running, because a run in progress could
    // replace the data while the two sides are compared.
    EXPECT_EQ(colour->scopeData(), video->scopeSampler().scopeData());

    // A LUT added here is the clip's, as one step, and stays with it.
    const qsizetype steps = store.undoStack().size();
    // Picked by position, so a reordering of the built-in list changes which LUT is added; the
    // checks below hold for any of them.
    colour->addLUT(ColorLUT::builtIns()[4]); // Teal & Orange
    ASSERT_EQ(store.undoStack().size(), steps + 1);
    EXPECT_TRUE(store.undoStack().last()->name().startsWith(QStringLiteral("Add LUT: ")));
    // Read from the document's clip and not from the panel, to show that the LUT was stored.
    EXPECT_EQ(
        AdvancedColorState::of(*findClip(*store.currentTimeline(), QStringLiteral("clip1"))).lutStack.entries.size(),
        1);
    colour->findChild<QPushButton*>(QStringLiteral("saveVersion"))->click();
    EXPECT_EQ(colour->versions().size(), 1);
    // Opening these sections and adding a secondary puts more controls in the panel, so the width
    // checks and the render cover them as well.
    colour->setVersionsExpanded(true);
    colour->setSecondariesExpanded(true);
    colour->addSecondary();

    // Nothing of the panel sticks out of the column.
    auto* scroll = qobject_cast<QScrollArea*>(video->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    QApplication::processEvents();
    EXPECT_LE(colour->width(), scroll->viewport()->width());
    EXPECT_LE(video->minimumSizeHint().width(), window->inspectorZone()->width());
    // Laying out an inner widget can post a layout request to its parent, so a single pass may
    // stop partway up. The scroll bar's maximum is right only once the heights have settled, and
    // the render needs it to reach the foot.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    clock.advance(1000);
    window->syncNow();
    QApplication::processEvents();
    save(window->inspectorZone(), QStringLiteral("editor-video-inspector-advanced-color"));
}

TEST_F(EditorLayoutTest, VideoTabAIControlsActThroughTheWindowsRouter)
{
    openWindow(mediaProject(4), QSize(1440, 900));
    ASSERT_TRUE(waitForOpen());
    EditorStore& store = session->store();
    store.setSelectedClipIDs({QStringLiteral("clip1")});
    session->updateWindowState([](EditorWindowState& w) { w.inspectorTab = ORYNInspectorTab::video; });
    window->syncNow();
    auto* panel = window->findChild<ORYNInspectorPanel*>();
    ASSERT_NE(panel, nullptr);
    panel->syncNow();
    ORYNVideoInspector* video = panel->videoInspector();
    ASSERT_NE(video, nullptr);
    // Brings the tab's own controls up to date before the button's enabled state is read.
    video->syncNow();
    ASSERT_TRUE(video->upscaleButton()->isEnabled()) << "the window binds the router, so the AI controls work";

    const qsizetype steps = store.undoStack().size();
    video->upscaleButton()->click();
    // The router asks for consent to AI features once; agreeing runs the held command.
    AIConsentGate& gate = AICommandRouter::of(*session).consentGate();
    // The sheet shows only while consent is still needed. If it was given before, the click has
    // already run the command and there is nothing to agree to.
    if (gate.showAIConsentSheet())
        gate.agree();
    // Checked with no wait in between, so the step has to land within the click or the agreement
    // itself.
    ASSERT_EQ(store.undoStack().size(), steps + 1);
    EXPECT_EQ(store.undoStack().last()->name(), QStringLiteral("AI Upscale to 1080p"));
    bool upscaled = false;
    const auto after = store.currentTimeline(); // kept alive for the loop
    ASSERT_TRUE(after);
    // The effect is looked for on clip1 itself, since the step's name does not show which clip was
    // changed. Its place among the clip's effects does not matter.
    for (const Effect& e : findClip(*after, QStringLiteral("clip1"))->details().effects)
        upscaled = upscaled || e.type == EffectTypeName::aiUpscale;
    EXPECT_TRUE(upscaled);
}

} // namespace
} // namespace oryn
