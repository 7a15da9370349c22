// The lane headers of the assembled editor window stand beside the lanes the canvas
// draws, level with them, however the canvas is scrolled and whatever height the
// window gives the timeline.

#include "App/Editor/UI/EditorLayoutTestFixture.h"
#include "App/Editor/UI/EditorTimelineZone.h"
#include "TimelineCanvas/CanvasLayout.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineLaneGutter.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelinePanel.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"

#include <QScrollBar>

namespace oryn {
namespace {

class LaneHeaders : public test::EditorLayoutTest {
protected:
    /// Three clips on the primary storyline, connected video on three layers above
    /// and sound on two below: more lanes than a short timeline shows at once.
    Project manyLanes()
    {
        Project project = mediaProject(3);
        Timeline& timeline = project.timelines[0];
        const QString asset = project.mediaAssets[0].id;
        for (const qint64 layer : {1, 2, 3, -1, -2}) {
            Clip clip;
            clip.id = QStringLiteral("layer%1").arg(layer);
            clip.assetId = asset;
            clip.name = QStringLiteral("Layer %1").arg(layer);
            clip.type = layer < 0 ? NLEClipType::audio : NLEClipType::video;
            clip.layerIndex = layer;
            clip.durationFrames = 60;
            clip.sourceOutFrame = 60;
            clip.parentClipId = QStringLiteral("clip0");
            clip.connectionFrame = 0;
            timeline.connectedClips.append(clip);
        }
        return project;
    }

    /// Each header row against the lane drawn for it, in the window's coordinates.
    void expectLevel(const char* when)
    {
        SCOPED_TRACE(when);
        window->syncNow();
        QApplication::processEvents();
        ORYNTimelinePanel* panel = window->timelineZone()->panel();
        ORYNTimelineLaneGutter* gutter = panel->gutter();
        TimelineCanvasView* canvas = panel->canvas();
        const TLCanvasLayout& layout = canvas->canvasLayout();
        const int scroll = canvas->verticalScrollBar()->value();
        const int canvasTop = canvas->viewport()->mapTo(window.get(), QPoint(0, 0)).y();
        const int gutterTop = gutter->mapTo(window.get(), QPoint(0, 0)).y();
        QStringList labels, lanes;
        for (const GutterLane& l : gutter->lanes())
            labels.append(l.label);
        for (const TimelineLane& l : layout.lanes)
            lanes.append(l.label + QString::number(l.layerIndex));
        ASSERT_EQ(gutter->lanes().size(), layout.lanes.size())
            << labels.join(u' ').toStdString() << " | " << lanes.join(u' ').toStdString();
        for (qsizetype i = 0; i < layout.lanes.size(); ++i) {
            const TimelineLane& lane = layout.lanes[i];
            const GutterLane& label = gutter->lanes()[i];
            const QRectF row = gutter->rowRect(i);
            const std::string name = label.label.toStdString() + " / " + lane.label.toStdString();
            EXPECT_EQ(label.kind, lane.kind) << name;
            EXPECT_NEAR(gutterTop + row.top(), canvasTop + layout.layerTop(lane.layerIndex) - scroll, 0.5) << name;
            EXPECT_NEAR(row.height(), lane.height(), 0.5) << name;
        }
    }
};

TEST_F(LaneHeaders, StayBesideTheirLanesWhenScrolledAndResized)
{
    openWindow(manyLanes(), QSize(1440, 900));
    ASSERT_TRUE(waitForOpen());
    expectLevel("opened");
    TimelineCanvasView* canvas = window->timelineZone()->panel()->canvas();
    QScrollBar* bar = canvas->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the lanes fit: nothing to scroll";
    for (const int value : {bar->maximum(), bar->maximum() / 2, 0, 1, bar->maximum()}) {
        bar->setValue(value);
        expectLevel(("scrolled to " + std::to_string(value)).c_str());
    }
    // Another window height lays the lanes out again without a scroll of its own.
    for (const int height : {760, 1080, 900}) {
        window->resize(1440, height);
        expectLevel(("window " + std::to_string(height) + " high").c_str());
    }
    // Tall lanes, the same rule.
    session->updateWindowState([](EditorWindowState& w) { w.clipHeightMode = ORYNClipHeightMode::tall; });
    expectLevel("tall clips");
    bar->setValue(bar->maximum());
    expectLevel("tall clips, scrolled to the end");
    test::saveRenders(window.get(), QStringLiteral("lane-headers-scrolled"));
}

} // namespace
} // namespace oryn
