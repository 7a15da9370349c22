#include "TimelineCanvas/CanvasGestures.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"
#include "TimelineCanvas/CanvasLayout.h"
#include "TimelineCanvas/ClipGeometry.h"
#include "TimelineCanvas/ZoomMath.h"

#include <gtest/gtest.h>

#include <utility>

namespace oryn {
namespace {

using namespace CanvasResult;

Clip clip(const QString& id, qint64 start, qint64 duration, qint64 layer = 0, NLEClipType type = NLEClipType::video)
{
    Clip c;
    c.id = id;
    c.type = type;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceOutFrame = duration;
    c.layerIndex = layer;
    return c;
}

// Storyline A 0..100, B 100..250; connected V on 1 at 40, audio M on -1 at 0.
Timeline fixture()
{
    Timeline t;
    t.primaryStoryline = {clip("A", 0, 100), clip("B", 100, 150)};
    t.connectedClips = {clip("V", 40, 50, 1), clip("M", 0, 200, -1, NLEClipType::audio)};
    return t;
}

TEST(CanvasGestures, ClickResults)
{
    struct Case {
        EditorTool tool;
        bool bladeAvailable;
        bool shift;
        std::optional<double> bladeX;
        CanvasGestureResult expected;
    };
    const QList<Case> cases = {
        {EditorTool::select, true, false, std::nullopt, Tap{"A"}},
        {EditorTool::select, true, true, std::nullopt, ShiftTap{"A"}},
        {EditorTool::blade, true, false, 29.5, BladeAt{"A", 14, false}}, // ppf 2: trunc(14.75)
        {EditorTool::blade, true, true, std::nullopt, BladeAt{"A", 77, true}}, // no hover yet: the playhead
        {EditorTool::blade, false, false, 29.5, Tap{"A"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanvasGestures::tap("A", c.tool, c.bladeAvailable, c.shift, c.bladeX, 2.0, 77), c.expected);
}

TEST(CanvasGestures, BodyDragEnds)
{
    const Timeline t = fixture();
    const TLCanvasLayout l = CanvasLayout::makeLayout(t, 400, false);
    const Clip& a = t.primaryStoryline[0];
    const Clip& m = t.connectedClips[1];
    struct Case {
        const Clip* clip;
        QSizeF translation;
        EditorTool tool;
        TrimSubMode mode;
        CanvasGestureResult expected;
    };
    const QList<Case> cases = {
        {&a, {25, 3}, EditorTool::select, TrimSubMode::ripple, Move{"A", 13, 0}}, // 12.5 rounds away from zero
        {&a, {-500, 0}, EditorTool::select, TrimSubMode::ripple, Move{"A", 0, 0}}, // never before 0
        {&a, {0, -1}, EditorTool::select, TrimSubMode::ripple, Move{"A", 0, 1}}, // one point up: lane above
        {&a, {0, 55}, EditorTool::select, TrimSubMode::ripple, Move{"A", 0, 0}}, // less than a lane down stays
        {&a, {0, 60}, EditorTool::select, TrimSubMode::ripple, Move{"A", 0, 0}}, // video onto audio: nearest video
        {&m, {0, -60}, EditorTool::select, TrimSubMode::ripple, Move{"M", 0, -1}}, // audio onto video: stays audio
        {&a, {25, 0}, EditorTool::trim, TrimSubMode::slide, Slide{"A", 13}},
        {&a, {-3.9, 0}, EditorTool::trim, TrimSubMode::slip, Slip{"A", -1}}, // trunc(-1.95)
        {&a, {25, 0}, EditorTool::trim, TrimSubMode::roll, Move{"A", 13, 0}},
        {&a, {25, 0}, EditorTool::blade, TrimSubMode::slip, Move{"A", 13, 0}}, // slip only with the trim tool
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanvasGestures::bodyDragEnd(*c.clip, c.translation, c.tool, c.mode, l, 2.0), c.expected)
            << c.translation.width() << "," << c.translation.height();
}

TEST(CanvasGestures, EdgeDragEnds)
{
    const Timeline t = fixture();
    const Clip& a = t.primaryStoryline[0];
    const Clip& b = t.primaryStoryline[1];
    const Clip& v = t.connectedClips[0];
    struct Case {
        const Clip* clip;
        TimelineTrimEdge edge;
        double dx;
        TrimSubMode mode;
        CanvasGestureResult expected;
    };
    const QList<Case> cases = {
        {&a, TimelineTrimEdge::end, 24, TrimSubMode::ripple, Trim{"A", TimelineTrimEdge::end, 112}},
        {&a, TimelineTrimEdge::start, -50, TrimSubMode::ripple, Trim{"A", TimelineTrimEdge::start, 0}},
        {&a, TimelineTrimEdge::end, 24, TrimSubMode::roll, Roll{"A", "B", 112}},
        {&b, TimelineTrimEdge::start, -20, TrimSubMode::roll, Roll{"A", "B", 90}},
        {&a, TimelineTrimEdge::start, 10, TrimSubMode::roll, Trim{"A", TimelineTrimEdge::start, 5}}, // nothing before A
        {&v, TimelineTrimEdge::end, 10, TrimSubMode::roll, Trim{"V", TimelineTrimEdge::end, 95}},
        {&a, TimelineTrimEdge::end, 1.5, TrimSubMode::slip, Slip{"A", 0}}, // less than a frame still reports
        {&b, TimelineTrimEdge::end, 30, TrimSubMode::slide, Slide{"B", 115}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanvasGestures::edgeDragEnd(*c.clip, c.edge, c.dx, c.mode, t, 2.0), c.expected) << c.dx;
}

TEST(CanvasGestures, TrimDurationLabel)
{
    const Clip c = clip("C", 0, 150);
    EXPECT_EQ(CanvasGestures::trimDurationLabel(c, TimelineTrimEdge::end, 162, 30), QStringLiteral("+12f  0:05+12f"));
    EXPECT_EQ(CanvasGestures::trimDurationLabel(c, TimelineTrimEdge::end, -20, 30), QStringLiteral("-149f  0:00+01f"));
    EXPECT_EQ(CanvasGestures::trimDurationLabel(c, TimelineTrimEdge::start, 30, 30), QStringLiteral("+30f  0:04+00f"));
}

TEST(CanvasGestures, FadeDrags)
{
    Clip c = clip("C", 0, 100);
    c.editDetails().audio.fadeInFrames = 20;
    c.editDetails().audio.fadeOutFrames = 20;
    struct Case {
        qint64 storedIn;
        bool fadeIn;
        double dx;
        qint64 expected;
    };
    const QList<Case> cases = {{20, true, 35, 23},   {20, true, 39.9, 23}, {20, true, -250, 0}, {20, false, 35, 17},
                               {20, false, -35, 23}, {80, true, -400, 40}, {80, true, -100, 50}};
    for (const Case& k : cases) {
        c.editDetails().audio.fadeInFrames = k.storedIn;
        EXPECT_EQ(CanvasGestures::fadeDragFrames(c, k.fadeIn, k.dx, 10), k.expected) << k.dx;
    }
    EXPECT_EQ(CanvasGestures::fadeDragFrames(clip("D", 0, 101), true, 10000, 1), 50);
    EXPECT_EQ(CanvasGestures::fadeDragFrames(clip("E", 0, 1), true, 100, 1), 0);
}

TEST(CanvasGestures, VolumeDragAndReadout)
{
    EXPECT_DOUBLE_EQ(CanvasGestures::volumeDragValue(1.0, -7), 1.5);
    EXPECT_DOUBLE_EQ(CanvasGestures::volumeDragValue(1.0, 10.5), 0.25);
    EXPECT_DOUBLE_EQ(CanvasGestures::volumeDragValue(1.0, 30), 0.0);
    EXPECT_DOUBLE_EQ(CanvasGestures::volumeDragValue(1.0, -20), 2.0);
    EXPECT_DOUBLE_EQ(CanvasGestures::volumeDragValue(3.0, 3), 2.0);
    EXPECT_DOUBLE_EQ(CanvasGestures::volumeDragValue(std::nan(""), 3), 0.0);
    EXPECT_EQ(CanvasGestures::volumeReadout(1.0), QStringLiteral("+0.0 dB"));
    EXPECT_EQ(CanvasGestures::volumeReadout(0.5), QStringLiteral("-6.0 dB"));
    EXPECT_EQ(CanvasGestures::volumeReadout(0.0011), QStringLiteral("-59.2 dB"));
    EXPECT_EQ(CanvasGestures::volumeReadout(0.001), QStringLiteral("-\u221E"));
}

TEST(CanvasGestures, TransitionDurationSteps)
{
    // A 10-frame clip with a 4-frame transition at 2 points per frame.
    EXPECT_EQ(CanvasGestures::transitionDurationStep(4, 4, 10, 9, 2), 5); // asks 13, capped to half the clip
    EXPECT_EQ(CanvasGestures::transitionDurationStep(4, 4, 10, 0.9, 2), std::nullopt); // no change sends nothing
    EXPECT_EQ(CanvasGestures::transitionDurationStep(4, 4, 10, -40, 2), 2);
    EXPECT_EQ(CanvasGestures::transitionDurationStep(4, 2, 10, -60, 2), std::nullopt); // already at 2
    EXPECT_EQ(CanvasGestures::transitionDurationStep(4, 4, 3, 0, 2), 2); // half a 3-frame clip is below 2
}

TEST(ClipGeometry, BoxesHandlesAndHitZones)
{
    Timeline t = fixture();
    t.primaryStoryline.append(clip("tiny", 250, 1));
    const TLCanvasLayout l = CanvasLayout::makeLayout(t, 400, false);
    const ClipGeometryIndex g(t, l, 2.0);
    const ClipBox& a = g.entries()[0];
    EXPECT_EQ(a.rect, QRectF(0, l.layerTop(0) + 2, 200, 52));
    EXPECT_DOUBLE_EQ(g.entries()[2].rect.width(), 4.0); // a one-frame clip is still 4 points wide
    EXPECT_DOUBLE_EQ(ClipGeometryIndex::handleWidth(4), 6);
    EXPECT_DOUBLE_EQ(ClipGeometryIndex::handleWidth(50), 7.5);
    EXPECT_DOUBLE_EQ(ClipGeometryIndex::handleWidth(100), 10);

    const double mid = a.rect.center().y() + 10; // below the header band
    EXPECT_EQ(g.hitTest({3, mid})->zone, ClipHitZone::startHandle);
    EXPECT_EQ(g.hitTest({100, mid})->zone, ClipHitZone::body);
    EXPECT_EQ(g.hitTest({196, mid})->zone, ClipHitZone::endHandle);
    EXPECT_EQ(g.hitTest({5, a.rect.top() + 3})->zone, ClipHitZone::fadeIn);
    EXPECT_EQ(g.hitTest({195, a.rect.top() + 3})->zone, ClipHitZone::fadeOut);
    EXPECT_EQ(g.hitTest({201, mid})->clipID, QStringLiteral("B"));
    EXPECT_FALSE(g.hitTest({100, l.rulerTop() + 5}));
    // The connected clip lies above the storyline clip it overlaps.
    EXPECT_EQ(g.hitTest({100, l.layerTop(1) + 20})->clipID, QStringLiteral("V"));
}

TEST(ClipGeometry, VisibleRangeFindsLongClipsStartingFarLeft)
{
    Timeline t;
    t.connectedClips.append(clip("long", 0, 100000, 1));
    for (int i = 0; i < 5000; ++i)
        t.primaryStoryline.append(clip(QStringLiteral("c%1").arg(i), i * 20, 20));
    const ClipGeometryIndex g(t, CanvasLayout::makeLayout(t, 400, false), 1.0);
    const QList<qsizetype> hits = g.entriesInXRange(50000, 50100);
    QStringList ids;
    for (qsizetype e : hits)
        ids << g.entries()[e].clipID;
    EXPECT_EQ(ids, (QStringList{"c2499", "c2500", "c2501", "c2502", "c2503", "c2504", "c2505", "long"}));
}

// Lists in timeline order, out of order, or both: every range finds exactly the
// clips a look at each box finds.
TEST(ClipGeometry, VisibleRangeMatchesALookAtEveryBoxWhateverTheListOrder)
{
    for (const bool shuffled : {false, true}) {
        Timeline t;
        for (int i = 0; i < 300; ++i) {
            const int k = shuffled ? (i * 97) % 300 : i;
            t.primaryStoryline.append(clip(QStringLiteral("p%1").arg(k), k * 20, 20 + k % 3));
            t.connectedClips.append(clip(QStringLiteral("k%1").arg(k), (k * 37) % 6000, 15 + k % 40, k % 2 ? 1 : -1));
        }
        const ClipGeometryIndex g(t, CanvasLayout::makeLayout(t, 400, false), 1.0);
        for (const auto& [x0, x1] : {std::pair(0.0, 10.0), std::pair(995.0, 1400.0), std::pair(5990.0, 7000.0)}) {
            QList<qsizetype> expected;
            for (qsizetype e = 0; e < g.entries().size(); ++e) {
                const QRectF& r = g.entries()[e].rect;
                if (r.left() <= x1 && r.right() >= x0)
                    expected.append(e);
            }
            EXPECT_EQ(g.entriesInXRange(x0, x1), expected) << shuffled << " " << x0;
        }
    }
}

TEST(ClipGeometry, RubberBandBoxesFollowLayerLanes)
{
    Timeline t = fixture();
    t.primaryStoryline.append(clip("thin", 300, 0));
    const TLCanvasLayout l = CanvasLayout::makeLayout(t, 400, false);
    const ClipGeometryIndex g(t, l, 2.0);
    const double primaryTop = l.layerTop(0);
    EXPECT_EQ(g.clipsIntersecting(QRectF(QPointF(150, primaryTop + 10), QPointF(90, primaryTop - 10)).normalized()),
              (QSet<QString>{"A", "V"}));
    EXPECT_EQ(g.clipsIntersecting(QRectF(600, primaryTop + 5, 5, 5)), (QSet<QString>{"thin"})); // at least 1 wide
    EXPECT_TRUE(g.clipsIntersecting(QRectF(1000, primaryTop, 10, 10)).isEmpty());
}

TEST(ZoomMath, ThresholdsStepsAndAnchor)
{
    EXPECT_FALSE(ZoomMath::requestFromScroll(0.5));
    EXPECT_EQ(ZoomMath::requestFromScroll(0.51), 0.51);
    EXPECT_EQ(ZoomMath::requestFromScroll(-3), -3);
    EXPECT_DOUBLE_EQ(*ZoomMath::requestFromMagnification(0.04), 0.32);
    EXPECT_FALSE(ZoomMath::requestFromMagnification(0.005));
    EXPECT_DOUBLE_EQ(ZoomMath::stepped(1.0, 3), 1.15);
    EXPECT_DOUBLE_EQ(ZoomMath::stepped(1.0, -3), 1 / 1.15);
    EXPECT_DOUBLE_EQ(ZoomMath::stepped(2.4, 1), 2.5);
    EXPECT_DOUBLE_EQ(ZoomMath::stepped(0.021, -1), 0.02);
    // The frame under the pointer stays under the pointer.
    const auto z = ZoomMath::anchoredAt(1.0, 2.0, 300, 100);
    EXPECT_DOUBLE_EQ((z.scrollX + 100) / 2.0, (300 + 100) / 1.0);
    EXPECT_DOUBLE_EQ(ZoomMath::anchoredAt(2.0, 1.0, 10, 100).scrollX, 0);
}

} // namespace
} // namespace oryn
