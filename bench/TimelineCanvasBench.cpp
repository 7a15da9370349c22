// Paint time of one canvas frame, drawn the way the widget draws an exposed
// view: background, ruler, the clips in view (no cached pictures: the worst
// case, right after a zoom) and the overlays, onto a 1600 x 320 image.
// Goal: under 8 ms per frame on one core, for 1,000 clips and for a one-hour
// timeline at the maximum zoom.

#include "BenchHarness.h"
#include "Core/Models/Timeline/Timeline.h"
#include "HeadlineSet.h"
#include "TimelineCanvas/CanvasLayout.h"
#include "TimelineCanvas/ClipGeometry.h"
#include "TimelineCanvas/ZoomMath.h"
#include "Views/Editor/Timeline/TimelineCanvasPainter.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace oryn {
namespace {

namespace bench = oryn::bench;

// Builds the fixture in columns of three clips that start together: i % 3 == 0 goes to the
// storyline on lane 0, 1 to a connected video on lane 1, 2 to connected audio on lane -1. With
// 120-frame clips, clips 3, 4 and 5 all start at frame 120.
Timeline makeTimeline(int clips, qint64 clipFrames)
{
    Timeline t;
    t.frameRate = 30;
    for (int i = 0; i < clips; ++i) {
        Clip c;
        c.id = QStringLiteral("clip-%1").arg(i);
        c.name = QStringLiteral("Shot %1").arg(i);
        c.type = i % 3 == 2 ? NLEClipType::audio : NLEClipType::video;
        c.layerIndex = i % 3 == 2 ? -1 : (i % 3 == 1 ? 1 : 0);
        c.timelineStartFrame = qint64(i / 3) * clipFrames;
        c.durationFrames = clipFrames;
        c.sourceOutFrame = clipFrames;
        c.editDetails().semanticRole = i % 2 ? QStringLiteral("dialogue") : QStringLiteral("broll");
        (c.layerIndex == 0 ? t.primaryStoryline : t.connectedClips).append(c);
    }
    // Markers sit three columns apart, so with 120-frame clips they fall at frames 0, 360, 720 and
    // so on.
    for (int m = 0; m < 200; ++m) {
        Marker marker;
        marker.id = QString::number(m);
        marker.frame = m * clipFrames * 3;
        marker.name = QStringLiteral("Marker %1").arg(m);
        marker.color = QStringLiteral("blue");
        t.markers.append(marker);
    }
    return t;
}

// Layout, geometry and inputs are built once before the loop, so the figures cover painting alone
// and leave out the cost of indexing the clips.
void paintFrame(benchmark::State& state, const QString& task, const Timeline& t, double ppf)
{
    // The height of 320 matches the image and the exposed rectangle below; change all three
    // together.
    const TLCanvasLayout layout = CanvasLayout::makeLayout(t, 320, false);
    const ClipGeometryIndex geometry(t, layout, ppf);
    const QSet<QString> selected{QStringLiteral("clip-3")};
    const QSet<QString> missing;
    const QList<qint64> beats;
    CanvasPaintInputs in;
    // The inputs hold pointers to these locals, which therefore have to outlive the loop.
    in.timeline = &t;
    in.layout = &layout;
    in.geometry = &geometry;
    in.ppf = ppf;
    in.contentWidth = CanvasLayout::contentWidth(t, ppf);
    in.selected = &selected;
    in.missingAssets = &missing;
    in.beats = &beats;
    in.playheadColor = Qt::magenta;
    in.frames = [](const Clip&) { return nullptr; };
    in.samples = [](const Clip&) { return nullptr; };
    in.span = [](const Clip&) { return SourceSpan{}; };
    QImage image(1600, 320, QImage::Format_ARGB32_Premultiplied);
    // Scroll to the middle of the timeline.
    const double scrollX = in.contentWidth / 2;
    // Puts the playhead 400 px right of the view's left edge, so that it lies inside the exposed
    // area.
    in.playhead = qint64((scrollX + 400) / ppf);
    const QRectF exposed(scrollX, 0, 1600, 320);
    double totalMs = 0;
    double totalCpuMs = 0;
    qint64 frames = 0;
    for (auto _ : state) {
        // Started before the painter is made and read after end(), so each frame's painter setup
        // and teardown count too.
        const bench::CpuStopwatch clock;
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        // The translation comes before the clip rectangle because exposed is in timeline
        // coordinates, while the image starts at 0.
        p.translate(-scrollX, 0);
        p.setClipRect(exposed);
        TimelineCanvasPainter::paintBackground(p, in, exposed);
        TimelineCanvasPainter::paintRuler(p, in, exposed);
        for (qsizetype e : geometry.entriesInXRange(exposed.left(), exposed.right())) {
            const ClipBox& box = geometry.entries()[e];
            // listIndex counts within one of two lists, and box.primary tells which.
            const Clip& c = box.primary ? t.primaryStoryline[box.listIndex] : t.connectedClips[box.listIndex];
            p.save();
            p.translate(box.rect.topLeft());
            // The visible span is passed relative to the clip's own left edge: a clip at x = 900
            // in a view from 1000 to 2600 gets 100 to 1700, and one that starts inside the view
            // gets a negative left value.
            TimelineCanvasPainter::paintClip(p, in, c, box.rect.size(), exposed.left() - box.rect.left(),
                                             exposed.right() - box.rect.left());
            p.restore();
        }
        TimelineCanvasPainter::paintOverlays(p, in, exposed);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
        totalCpuMs += clock.cpuMs();
        totalMs += clock.wallMs();
        ++frames;
    }
    state.counters["goal_ms"] = 8;
    // The floor of 1 avoids a division by zero when no frame was painted.
    const double perFrame = 1.0 / double(std::max<qint64>(frames, 1));
    bench::judgeAtMost(QStringLiteral("Canvas paint, %1: CPU ms per frame <= 8 ms").arg(task), totalCpuMs * perFrame,
                       8.0, bench::cpuMsBesideWall(totalMs * perFrame));
}

void BM_CanvasPaint1000Clips(benchmark::State& state)
{
    // 1,000 clips of 4 s on three lanes, zoomed so that ~30 are in view.
    const Timeline t = makeTimeline(1000, 120);
    paintFrame(state, QStringLiteral("1,000 clips"), t, 1.0);
}

// makeTimeline stacks three clips per column, hence 1800 * 3: 1,800 columns of 60 frames make
// 108,000 frames, which is 3,600 s at 30 fps.
void BM_CanvasPaintHourAtMaxZoom(benchmark::State& state)
{
    // One hour at 30 fps in 2-second clips, at the closest zoom.
    const Timeline t = makeTimeline(1800 * 3, 60);
    paintFrame(state, QStringLiteral("one hour at the closest zoom"), t, ZoomMath::kMaxPixelsPerFrame);
}

BENCHMARK(BM_CanvasPaint1000Clips)->Unit(benchmark::kMillisecond);
// The case is named by string here, so a rename of the function has to be repeated in it.
[[maybe_unused]] const bool canvasPaint1000ClipsIsHeadline = oryn::bench::headline({"BM_CanvasPaint1000Clips"});
BENCHMARK(BM_CanvasPaintHourAtMaxZoom)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace oryn
