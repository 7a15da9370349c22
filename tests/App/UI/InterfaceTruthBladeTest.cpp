// The blade tool in the real window: B chooses it, a click on a clip cuts that clip
// where the pointer is, as one undo step.

#include "App/UI/EditorWindowFixture.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorTool.h"
#include "Core/Store/TimelineViewState.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"

namespace oryn::app {
namespace {

class InterfaceTruthBlade : public test::EditorWindowTest {
public:
    /// The viewport point `fx` of the way along a clip, and the frame under it.
    std::optional<std::pair<QPoint, qint64>> pointInClip(const QString& clipID, double fx)
    {
        TimelineCanvasView* canvas = find<TimelineCanvasView>();
        if (!canvas)
            return std::nullopt;
        for (const ClipBox& box : canvas->geometry().entries()) {
            if (box.clipID != clipID)
                continue;
            const QPointF content(box.rect.left() + box.rect.width() * fx, box.rect.center().y());
            const qint64 frame = box.startFrame + qint64(std::floor(double(box.endFrame - box.startFrame) * fx));
            return std::make_pair(canvas->toViewport(content).toPoint(), frame);
        }
        return std::nullopt;
    }

    QList<qint64> durations() const
    {
        QList<qint64> out;
        const auto timeline = store().currentTimeline();
        for (const Clip& clip : timeline->primaryStoryline)
            out.append(clip.durationFrames);
        return out;
    }
};

TEST_F(InterfaceTruthBlade, AClickCutsTheClickedClipAtThePointerAsOneStep)
{
    openEditor([this] { writeStoryline({90, 90, 90}); });
    // Three pixels a frame: the whole storyline in view, a pixel a third of a frame.
    store().viewState().setTimelinePixelsPerFrame(3.0);
    QCoreApplication::processEvents();
    press(Qt::Key_B);
    ASSERT_EQ(store().viewState().activeTool(), EditorTool::blade);

    struct Case {
        const char* what;
        QSet<QString> selection;
        const char* clicked;
        double fx;
    };
    // The playhead stays at 0, away from the clicked clips, and the pointer arrives
    // without a hover move: the cut follows the click, not the playhead or a stale line.
    const Case cases[] = {
        {"nothing selected", {}, "clip1", 0.4},
        {"another clip selected", {QStringLiteral("clip0")}, "clip2", 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().setSelectedClipIDs(c.selection);
        QCoreApplication::processEvents();
        const auto at = pointInClip(QString::fromLatin1(c.clicked), c.fx);
        ASSERT_TRUE(at.has_value());
        TimelineCanvasView* canvas = find<TimelineCanvasView>();
        ASSERT_TRUE(canvas->viewport()->rect().contains(at->first));
        const QList<qint64> before = durations();
        const qint64 start = [&] {
            const auto timeline = store().currentTimeline();
            for (const Clip& clip : timeline->primaryStoryline)
                if (clip.id == QLatin1String(c.clicked))
                    return clip.timelineStartFrame;
            return qint64(-1);
        }();
        const qint64 steps = store().mutationCount();

        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at->first);
        QCoreApplication::processEvents();

        const QList<qint64> after = durations();
        ASSERT_EQ(after.size(), before.size() + 1) << "the click cut nothing";
        EXPECT_EQ(store().mutationCount(), steps + 1);
        // The clicked clip now ends within a frame of the pointer; the others keep their lengths.
        qint64 cutAt = -1;
        const auto cut = store().currentTimeline();
        for (const Clip& clip : cut->primaryStoryline)
            if (clip.timelineStartFrame == start)
                cutAt = clip.timelineStartFrame + clip.durationFrames;
        EXPECT_NEAR(double(cutAt), double(at->second), 1.0);
        qint64 total = 0;
        for (qint64 d : after)
            total += d;
        EXPECT_EQ(total, 270);

        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(durations(), before) << "one undo step takes the cut back";
    }
}

} // namespace
} // namespace oryn::app
