// The curves of the video tab: the drawn spline, the two editors' pointer rules,
// and the commits through the real store on the fake clock (one shared wait, the
// newer kind wins, a drag is one named step, undo reads the curves back, a commit
// reaches only the clip it was made for).

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Color/CurveAdjustment.h"
#include "Core/Models/Color/HSLCurveAdjustment.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/Inspector/ColorCurvesEditorState.h"
#include "Core/Store/Inspector/HueSatCurvesEditorState.h"
#include "Core/Store/Inspector/InspectorStoreActions.h"
#include "Core/Store/Inspector/VideoCurvesModel.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using namespace test;

// Follows curves from the mathematics to the undo stack. The first tests sample the splines, then
// drive the two editor states with canvas positions and look at the points they leave. The store
// tests pass such curves to a VideoCurvesModel, which holds a change back until a wait on the fake
// clock is over, flush is called or the model is destroyed. The stored clip and the undo steps are
// then checked, and a model built or updated from a clip must read the same curves back.
QList<CurvePoint> rgb(std::initializer_list<std::pair<double, double>> xy)
{
    QList<CurvePoint> out;
    for (const auto& [x, y] : xy)
        out.append(CurvePoint{QUuid::createUuid(), x, y});
    return out;
}

// Points keep the order given, which the sampling test uses to pass an unsorted curve. Every call
// makes new ids, so two lists with the same coordinates are still different curves.
QList<HSLCurvePoint> hsl(std::initializer_list<std::pair<double, double>> xy)
{
    QList<HSLCurvePoint> out;
    for (const auto& [x, y] : xy)
        out.append(HSLCurvePoint{QUuid::createUuid(), x, y});
    return out;
}

// The expected values can be worked out by hand with a Catmull-Rom segment whose missing
// neighbours repeat the end points.
TEST(VideoInspectorCurves, TheDrawnCurvesPassThroughTheirPointsAndStayInsideTheSquare)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        QList<CurvePoint> points;
        // For the identity pair at 0.25 the four heights are 0, 0, 1, 1, which gives 0.5 × (0.25 +
        // 3 × 0.0625 - 2 × 0.015625) = 0.203125.
        double t;
        // The clamped row would reach 1.00625 at 0.75 without the limit. The lifted row at 0.25 is
        // half-way through its first segment and gives 0.5 × (0.45 + 0.65 - 0.2125) = 0.44375.
        double expected;
    } table[] = {
        {"identity pair at 0", rgb({{0, 0}, {1, 1}}), 0, 0},
        {"identity pair at 0.5", rgb({{0, 0}, {1, 1}}), 0.5, 0.5},
        {"identity is a gentle S below", rgb({{0, 0}, {1, 1}}), 0.25, 0.203125},
        {"identity is a gentle S above", rgb({{0, 0}, {1, 1}}), 0.75, 0.796875},
        {"lifted mid at a quarter", rgb({{0, 0}, {0.5, 0.9}, {1, 1}}), 0.25, 0.44375},
        {"through its point", rgb({{0, 0}, {0.5, 0.9}, {1, 1}}), 0.5, 0.9},
        {"overshoot clamped", rgb({{0, 0}, {0.5, 0.9}, {1, 1}}), 0.75, 1},
        {"one point is the identity line", rgb({{0.3, 0.9}}), 0.4, 0.4},
        {"no point is the identity line", rgb({}), 0.7, 0.7},
        {"flat before the first point", rgb({{0.2, 0.3}, {1, 1}}), 0.1, 0.3},
        {"a step takes the first of two at its x", rgb({{0, 0}, {0.5, 0.2}, {0.5, 0.8}, {1, 1}}), 0.5, 0.2},
        {"not a number gives 0", rgb({{0, 0}, {0.5, nan}, {1, 1}}), 0.25, 0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The tolerance leaves room for floating-point rounding only.
        EXPECT_NEAR(catmullRomSample(row.t, row.points), row.expected, 1e-12);
    }
    // These curves are offsets around a neutral 0.5, so fewer than two points give 0.5 and not the
    // identity line. The overshoot row would be 17 / 16 = 1.0625 without the cut at 1.
    const struct {
        const char* name;
        QList<HSLCurvePoint> points;
        double t;
        double expected;
    } hslTable[] = {
        {"empty", hsl({}), 0.3, 0.5},
        {"one point", hsl({{0.3, 0.9}}), 0.3, 0.5},
        {"raised middle, a quarter", hsl({{0, 0.5}, {0.5, 1.0}, {1, 0.5}}), 0.25, 0.78125},
        {"raised middle, three quarters", hsl({{0, 0.5}, {0.5, 1.0}, {1, 0.5}}), 0.75, 0.78125},
        {"order passed does not matter", hsl({{1, 0.5}, {0.5, 1.0}, {0, 0.5}}), 0.25, 0.78125},
        {"overshoot cut at 1", hsl({{0, 0.8}, {0.4, 1.0}, {0.6, 1.0}, {1, 0.2}}), 0.5, 1.0},
        {"ramp middle", hsl({{0, 0.2}, {1, 0.8}}), 0.5, 0.5},
        {"flat left of the ends", hsl({{0, 0.2}, {1, 0.8}}), -0.3, 0.2},
        {"flat right of the ends", hsl({{0, 0.2}, {1, 0.8}}), 1.7, 0.8},
    };
    for (const auto& row : hslTable) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(hslCatmullRomSample(row.t, row.points), row.expected, 1e-12);
    }
    // The step of 0.125 is exact in binary, so the loop does reach t = 1 and takes nine samples.
    for (double t = 0; t <= 1; t += 0.125)
        EXPECT_NEAR(hslCatmullRomSample(t, HSLCurveAdjustment::identity().curves.value(HSLCurveType::hueVsHue)), 0.5,
                    1e-12);
}

TEST(VideoInspectorCurves, NamesAndNeutralCurvesAreExact)
{
    EXPECT_EQ(curveChannelFromName(QStringLiteral("R")), CurveChannel::red);
    // Names must match exactly, including case; there is no fallback to a default channel.
    EXPECT_EQ(curveChannelFromName(QStringLiteral("luma")), std::nullopt);
    EXPECT_EQ(curveChannelFromName(QStringLiteral("Red")), std::nullopt);
    EXPECT_EQ(hslCurveFromName(QStringLiteral("O vs S")), HSLCurveType::orangeVsSat);
    EXPECT_EQ(hslCurveFromName(QStringLiteral("o vs s")), std::nullopt);
    // Two separate calls compare equal, so the identity has the same point ids each time. The
    // reset checks in the editor tests depend on that.
    EXPECT_EQ(CurveAdjustment::identity(), CurveAdjustment::identity());

    HSLCurveAdjustment a;
    EXPECT_TRUE(a.isIdentity(HSLCurveType::hueVsHue)) << "an empty set is neutral";
    // Neutral has a small tolerance around 0.5: a height 0.004 away still counts as flat, and
    // 0.006 away no longer does.
    a.curves.insert(HSLCurveType::hueVsSat, hsl({{0, 0.504}, {0.3, 0.504}, {1, 0.5}}));
    EXPECT_TRUE(a.isIdentity(HSLCurveType::hueVsSat));
    // One inner point is enough to make the curve count as changed, even with both ends neutral.
    a.curves[HSLCurveType::hueVsSat][1].y = 0.506;
    EXPECT_FALSE(a.isIdentity(HSLCurveType::hueVsSat));
    a.curves.insert(HSLCurveType::satVsSat, {});
    EXPECT_TRUE(a.isIdentity(HSLCurveType::satVsSat)) << "a curve with no points is neutral";
}

TEST(VideoInspectorCurves, TheRgbEditorAddsMovesAndResetsByItsRules)
{
    // Canvas positions are divided by this size, and y is turned over because the canvas counts
    // downwards while a curve's value grows upwards.
    const double s = ColorCurvesEditorState::kCanvasSize;
    CurveAdjustment adj = CurveAdjustment::identity();
    ColorCurvesEditorState state;

    // A press in the middle, far from both ends, adds a point before the last one.
    state.drag(adj, QPointF(100, 100), s);
    QList<CurvePoint> luma = adj.curves.value(CurveChannel::luma);
    // The indexed reads below need all three points, so a wrong size ends the test.
    ASSERT_EQ(luma.size(), 3);
    EXPECT_EQ(luma[1].x, 0.5);
    EXPECT_EQ(luma[1].y, 0.5);
    EXPECT_EQ(state.draggingID, luma[1].id);
    // The same press drags it on, clamped to the square.
    state.drag(adj, QPointF(-40, 260), s);
    luma = adj.curves.value(CurveChannel::luma);
    EXPECT_EQ(luma[1].x, 0.0);
    EXPECT_EQ(luma[1].y, 0.0);
    // Ends the press. Without this the next drag call would go on moving the same point instead of
    // picking a new one.
    state.endDrag();

    // The top-right end moves only up and down.
    state.drag(adj, QPointF(s - 6, 6), s);
    // The x of 120 is ignored, and y becomes 1 - 50 / 200 = 0.75.
    state.drag(adj, QPointF(120, 50), s);
    luma = adj.curves.value(CurveChannel::luma);
    EXPECT_EQ(luma.last().x, 1.0);
    EXPECT_EQ(luma.last().y, 0.75);
    state.endDrag();

    // Equal distance to two handles picks the earlier one stored.
    CurveAdjustment tie;
    // On the canvas the two middle handles lie at x 100 and 110, so a press at 105 is 5 from each.
    // A radius of 4.9 then reaches neither.
    tie.curves.insert(CurveChannel::luma, rgb({{0, 0}, {0.5, 0.5}, {0.55, 0.5}, {1, 1}}));
    EXPECT_EQ(state.nearestPoint(tie, QPointF(105, 100), s), tie.curves.value(CurveChannel::luma)[1].id);
    EXPECT_EQ(state.nearestPoint(tie, QPointF(105, 100), s, 4.9), std::nullopt);
    EXPECT_TRUE(state.nearestPoint(tie, QPointF(100, 110), s).has_value()) << "10 points away still picks";

    // A reset of R leaves the other channels alone and gives new ids.
    adj.curves.insert(CurveChannel::red, rgb({{0, 0.2}, {0.4, 0.7}, {1, 0.9}}));
    state.activeChannel = CurveChannel::red;
    // A full copy, since resetChannel changes the adjustment in place.
    const CurveAdjustment before = adj;
    state.resetChannel(adj);
    EXPECT_EQ(adj.curves.value(CurveChannel::luma), before.curves.value(CurveChannel::luma));
    ASSERT_EQ(adj.curves.value(CurveChannel::red).size(), 2);
    EXPECT_EQ(adj.curves.value(CurveChannel::red)[1].y, 1.0);
    // Equal ids would make the reset curve indistinguishable from the shared identity.
    EXPECT_NE(adj.curves.value(CurveChannel::red)[0].id, CurveAdjustment::identity().curves[CurveChannel::red][0].id);

    // A channel with no points is edited from its two ends, never from a lone point.
    CurveAdjustment partial;
    partial.curves.insert(CurveChannel::luma, rgb({{0, 0}, {1, 1}}));
    state.activeChannel = CurveChannel::blue;
    // Clears any point still held from the earlier presses, so that the next call counts as a new
    // press.
    state.endDrag();
    state.drag(partial, QPointF(100, 60), s);
    const QList<CurvePoint> blue = partial.curves.value(CurveChannel::blue);
    // The two ends put in for the empty channel plus the pressed point.
    ASSERT_EQ(blue.size(), 3);
    EXPECT_EQ(blue.first().x, 0.0);
    EXPECT_EQ(blue.last().x, 1.0);
}

TEST(VideoInspectorCurves, TheHueSatEditorAddsMovesAndResetsByItsRules)
{
    const double s = 240;
    HSLCurveAdjustment adj = HSLCurveAdjustment::identity();
    HueSatCurvesEditorState state;
    EXPECT_EQ(state.activeCurve, HSLCurveType::hueVsSat);

    // A press on empty canvas appends a point, limited inside 0.01…0.99 in x.
    state.drag(adj, QPointF(-30, -10), s);
    QList<HSLCurvePoint> curve = adj.curves.value(HSLCurveType::hueVsSat);
    ASSERT_EQ(curve.size(), 3);
    // The new point is last in the list although its x is among the smallest, so the stored order
    // is not the order along x.
    EXPECT_EQ(curve.last().x, 0.01);
    EXPECT_EQ(curve.last().y, 1.0);
    // Still the same press, so the added point moves to the opposite limits and no fourth point
    // appears.
    state.drag(adj, QPointF(400, 300), s);
    curve = adj.curves.value(HSLCurveType::hueVsSat);
    EXPECT_EQ(curve.last().x, 0.99);
    EXPECT_EQ(curve.last().y, 0.0);
    state.endDrag();
    EXPECT_FALSE(adj.isIdentity(HSLCurveType::hueVsSat));
    EXPECT_TRUE(adj.isIdentity(HSLCurveType::hueVsHue)) << "other curves are never touched";

    // An end point only moves up and down, whichever point was added last.
    state.drag(adj, QPointF(3, s / 2), s);
    state.drag(adj, QPointF(100, 60), s);
    curve = adj.curves.value(HSLCurveType::hueVsSat);
    EXPECT_EQ(curve.first().x, 0.0);
    EXPECT_EQ(curve.first().y, 0.75);
    state.endDrag();

    // Picking is strictly inside the radius.
    EXPECT_EQ(state.nearestPoint(adj, QPointF(10, 60), s), std::nullopt);
    EXPECT_EQ(state.nearestPoint(adj, QPointF(9.9, 60), s), curve.first().id);

    // Reset with a new pair, only the shown curve.
    state.resetCurve(adj);
    EXPECT_TRUE(adj.isIdentity(HSLCurveType::hueVsSat));
    EXPECT_EQ(adj.curves.value(HSLCurveType::hueVsSat).size(), 2);
    // The coordinates are neutral again, so the inequality comes from the point ids, which take
    // part in the comparison.
    EXPECT_NE(adj, HSLCurveAdjustment::identity()) << "a reset curve gets ids of its own";
}

// Sets up a store with clips a and b side by side and c connected to a. Store and model share one
// fake clock, so a single advance moves both the undo merging and the model's wait.
class VideoCurvesStoreTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store = makeStore(project(
            {timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 60), clip(QStringLiteral("b"), 60, 60)},
                      {connected(QStringLiteral("c"), 10, 30, QStringLiteral("a"))})}));
        store->setScheduler(clock);
    }

    // Returns a copy of the clip as the store has it now; the id must exist on the current
    // timeline.
    Clip current(const QString& id) const { return *findClip(*store->currentTimeline(), id); }

    // A model may still send a waiting change when it is destroyed, so it must go before the store
    // does. Tests keep it as a local, which is gone before the fixture's members are.
    std::unique_ptr<VideoCurvesModel> inspect(const QString& id)
    {
        return std::make_unique<VideoCurvesModel>(current(id), InspectorStoreActions::video(*store, id), clock);
    }

    // Comes before the store, so it outlives the store that is given a reference to it.
    FakeScheduler clock;
    std::unique_ptr<EditorStore> store;
};

TEST_F(VideoCurvesStoreTest, OneSharedWaitSendsOnlyTheNewerKindAfterTheLastChange)
{
    auto model = inspect(QStringLiteral("a"));
    CurveAdjustment curves = model->curves();
    // Index 1 is the right end of the two-point identity curve.
    curves.curves[CurveChannel::red][1].y = 0.6;
    model->setCurves(curves);
    clock.advance(100);
    HSLCurveAdjustment hs = model->hslCurves();
    hs.curves[HSLCurveType::hueVsHue][0].y = 0.7;
    model->setHSLCurves(hs);
    // More than a whole wait has now passed since the RGB change, 100 ms plus all but one of the
    // wait. The empty stack therefore shows that the second change restarted the wait.
    clock.advance(VideoCurvesModel::kDebounceMs - 1);
    EXPECT_TRUE(store->undoStack().isEmpty()) << "nothing before the wait is over";
    clock.advance(1);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Hue/Sat Curves"));
    EXPECT_FALSE(VideoCurvesModel::storedCurves(current(QStringLiteral("a"))).has_value())
        << "the cancelled RGB change is not sent";
    const auto stored = VideoCurvesModel::storedHSLCurves(current(QStringLiteral("a")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->curves.value(HSLCurveType::hueVsHue)[0].y, 0.7);
    // The whole set is stored, not just the curve that was changed.
    EXPECT_EQ(stored->curves.size(), 6);
}

TEST_F(VideoCurvesStoreTest, ADragIsOneColorCurvesStepThatUndoesToTheClipAsItWas)
{
    const Clip before = current(QStringLiteral("a"));
    // The clip connected to a, kept to show that the commits do not spread to it.
    const Clip other = current(QStringLiteral("c"));
    auto model = inspect(QStringLiteral("a"));
    ColorCurvesEditorState editor;
    store->beginGesture();
    for (int i = 0; i < 12; ++i) {
        // Starts each move from the model's latest curves. The editor finds its point in them by
        // the id it kept from the press.
        CurveAdjustment curves = model->curves();
        // The first pass adds a point at 0.5, 0.5. Each later pass lifts it by 4 / 200 = 0.02, up
        // to 0.72 in the last one.
        editor.drag(curves, QPointF(100, 100 - 4 * i), ColorCurvesEditorState::kCanvasSize);
        model->setCurves(curves);
        // The long pauses come after passes 0, 3, 6 and 9, so the last two changes are still
        // waiting when the loop ends.
        clock.advance(i % 3 == 0 ? 400 : 20); // pauses inside the drag commit on the way
    }
    // Must come before endGesture, or the waiting change would be sent after the gesture and could
    // become a second step.
    model->flush(); // the editor's release sends what still waits, inside the gesture
    store->endGesture();
    // Gives a wait that was not cancelled by the flush the time to run, which would show in the
    // step count.
    clock.advance(1000);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Color Curves"));
    const auto stored = VideoCurvesModel::storedCurves(current(QStringLiteral("a")));
    ASSERT_TRUE(stored);
    // The two ends and one added point: twelve moves of one press must not add more.
    EXPECT_EQ(stored->curves.value(CurveChannel::luma).size(), 3);
    EXPECT_EQ(current(QStringLiteral("c")), other) << "only the inspected clip changes";

    store->undo();
    EXPECT_EQ(current(QStringLiteral("a")), before);
    // An undo changes the store and not the model, so the restored clip has to be handed over.
    model->clipChanged(current(QStringLiteral("a")));
    EXPECT_EQ(model->curves(), CurveAdjustment::identity()) << "an undone curve is read back";
}

TEST_F(VideoCurvesStoreTest, SeedingReadsTheStoredCurvesAndReportsNothing)
{
    Effect grade;
    grade.id = QStringLiteral("g");
    grade.type = EffectTypeName::colorGrade;
    CodableValue::Object luma1{{QStringLiteral("x"), CodableValue(0.0)}, {QStringLiteral("y"), CodableValue(0.1)}};
    // The x is an integer on purpose, as stored numbers may be of either kind and must both be
    // read.
    CodableValue::Object luma2{{QStringLiteral("x"), CodableValue(qint64(1))},
                               {QStringLiteral("y"), CodableValue(0.9)}};
    // A point without y is left out, while the valid points on both sides of it are kept.
    CodableValue::Object noY{{QStringLiteral("x"), CodableValue(0.5)}};
    grade.parameters.insert(
        QStringLiteral("curves"),
        CodableValue(CodableValue::Object{
            {QStringLiteral("Luma"),
             CodableValue(CodableValue::Array{CodableValue(luma1), CodableValue(noY), CodableValue(luma2)})},
            {QStringLiteral("R"), CodableValue(QStringLiteral("not a list"))}}));
    // A local copy with the effect put in by hand. The store's own clip stays as it was, and no
    // undo step is made.
    Clip seeded = current(QStringLiteral("b"));
    seeded.editDetails().effects = {grade};
    VideoCurvesModel model(seeded, InspectorStoreActions::video(*store, QStringLiteral("b")), clock);
    const QList<CurvePoint> luma = model.curves().curves.value(CurveChannel::luma);
    ASSERT_EQ(luma.size(), 2);
    EXPECT_EQ(luma[1].x, 1.0);
    // A value of the wrong type leaves the channel out altogether, and it does not spoil the valid
    // Luma list beside it.
    EXPECT_FALSE(model.curves().curves.contains(CurveChannel::red));
    // The effect holds no hue/sat curves, so the model starts from the neutral set.
    EXPECT_EQ(model.hslCurves(), HSLCurveAdjustment::identity());

    // Stored hue/sat curves are read too, so editing one curve never resets the others.
    InspectorStoreActions::video(*store, QStringLiteral("b"))
        .onHSLCurveChange(HSLCurveAdjustment{{{HSLCurveType::satVsSat, hsl({{0, 0.2}, {1, 0.9}})}}}, {});
    // Built without any actions, as this model is used for reading and nothing is sent from it.
    VideoCurvesModel reread(current(QStringLiteral("b")), {}, clock);
    // value(1) gives a default point when the list is too short, so a missing point fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(reread.hslCurves().curves.value(HSLCurveType::satVsSat).value(1).y, 0.9);
    EXPECT_TRUE(reread.hslCurves().curves.value(HSLCurveType::hueVsHue).isEmpty())
        << "a curve stored empty stays empty";
    // Removes the step made by the direct edit above, so the empty-stack check at the end measures
    // the seeding alone.
    store->undo();

    Clip wrongShape = seeded;
    // An array where an object by channel name is expected: the whole value is ignored and the
    // identity is used.
    wrongShape.editDetails().effects[0].parameters.insert(QStringLiteral("curves"),
                                                          CodableValue(CodableValue::Array{}));
    VideoCurvesModel identity(wrongShape, {}, clock);
    EXPECT_EQ(identity.curves(), CurveAdjustment::identity());
    // Time for any commit that a constructor might have started to reach the store.
    clock.advance(1000);
    EXPECT_TRUE(store->undoStack().isEmpty()) << "seeding reports nothing";
}

TEST_F(VideoCurvesStoreTest, AWaitingCommitGoesToItsClipWhenTheTabGoesAwayAndNothingWhenTheClipIsGone)
{
    auto model = inspect(QStringLiteral("b"));
    HSLCurveAdjustment hs = model->hslCurves();
    hs.curves[HSLCurveType::satVsSat][1].y = 0.9;
    model->setHSLCurves(hs);
    // No time has passed since the change, so the commit can only come from the model being
    // destroyed.
    model.reset();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_TRUE(VideoCurvesModel::storedHSLCurves(current(QStringLiteral("b"))).has_value());
    // The commit is bound to the clip the model was made for, and a stays without curves.
    EXPECT_FALSE(VideoCurvesModel::storedHSLCurves(current(QStringLiteral("a"))).has_value());

    auto gone = inspect(QStringLiteral("b"));
    // The model lives on with its own copy of the clip and can still be edited, although the store
    // no longer has that clip.
    store->deleteClips({QStringLiteral("b")});
    // Counted after the deletion, which is an edit of its own.
    const qsizetype steps = store->undoStack().size();
    CurveAdjustment curves = gone->curves();
    curves.curves[CurveChannel::green][0].y = 0.3;
    gone->setCurves(curves);
    // Lets the wait run out, so the commit is really attempted before the steps are compared.
    clock.advance(1000);
    EXPECT_EQ(store->undoStack().size(), steps) << "a commit for a deleted clip changes nothing";
}

} // namespace
} // namespace oryn
