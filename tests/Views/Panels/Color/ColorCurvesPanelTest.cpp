#include "Actions/Apply/PanelApply.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "App/Editor/WorkspaceActionStatus.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/RecordedCommand.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ORYNColorCurvesEditor.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Color/ColorCurves/ColorCurvesEffectWriter.h"
#include "Views/Panels/Color/ColorCurves/ColorCurvesWindowCurves.h"
#include "Views/Panels/Color/ColorCurves/ORYNColorCurvesPanel.h"

#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QTest>

using namespace oryn;
using namespace oryn::test;
using namespace Qt::StringLiterals;

namespace {

// Stands in for the curves editor: a square canvas that draws the luma curve.
class StandInCurvesEditor : public QWidget {
public:
    explicit StandInCurvesEditor(const CurveAdjustment* curves)
        : m_curves(curves)
    {
        // 220 is the 200-pixel canvas plus the 10-pixel margin above and below it that paintEvent
        // uses.
        setFixedHeight(220);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(28, 28, 30));
        // Centred across the width and clamped to nothing: a widget 380 wide puts the left edge at
        // (380 - 200) / 2 = 90.
        const QRect canvas((width() - 200) / 2, 10, 200, 200);
        p.setPen(QColor(70, 70, 74));
        p.drawRect(canvas);
        p.setPen(QPen(Qt::white, 2));
        // The line starts in the bottom-left corner, so a first point of (0, 0) adds a segment of
        // no length. Widget y grows downwards, hence the subtraction below: with the bottom at
        // 209, the point (0.4, 0.55) lands 80 pixels right of the left edge at y = 209 - 110 = 99.
        QPointF last = canvas.bottomLeft();
        for (const CurvePoint& point : m_curves->curves.value(CurveChannel::luma)) {
            const QPointF next(canvas.left() + point.x * canvas.width(), canvas.bottom() - point.y * canvas.height());
            p.drawLine(last, next);
            last = next;
        }
    }

private:
    // Not owned. It points at the fixture's curves, so each paint reads their present values, and
    // the fixture has to outlive the widget.
    const CurveAdjustment* m_curves;
};

// Supplies the store, the curves and the counters that the panel's callbacks work on. The
// callbacks capture the fixture, so panels are held in test-body locals, which are destroyed
// before it.
class ColorCurvesPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        store = makeStore(project({timeline(u"T1"_s, {clip(u"c1"_s, 0, 30)})}));
        // Only luma gets points, which lets the Apply test check that a channel without points
        // writes no key. The middle point (0.4, 0.55) is the one read back there.
        curves.curves[CurveChannel::luma] = {CurvePoint{QUuid::createUuid(), 0.0, 0.0},
                                             CurvePoint{QUuid::createUuid(), 0.4, 0.55},
                                             CurvePoint{QUuid::createUuid(), 1.0, 1.0}};
    }
    std::unique_ptr<ORYNColorCurvesPanel> makePanel()
    {
        ORYNColorCurvesPanel::Callbacks callbacks;
        // The lambda returns by value, so the panel receives a copy and cannot alter the fixture's
        // curves through it.
        callbacks.curves = [this] { return curves; };
        callbacks.apply = [this](const CurveAdjustment& value) {
            // Writes to clip c1 whatever is selected elsewhere. The message is recorded in
            // statuses and its tone is dropped.
            ColorCurvesEffectWriter::write(
                PanelApplyContext{
                    *store, u"c1"_s, [this](const QString& m, WorkspaceActionTone) { statuses.append(m); }, {}},
                value);
        };
        // Only counts. The panel stays alive and usable after a close request, which is why one
        // test can click Cancel and then Apply on the same panel.
        callbacks.close = [this] { ++closes; };
        auto panel = std::make_unique<ORYNColorCurvesPanel>(new StandInCurvesEditor(&curves), callbacks);
        // The width is fixed because the render test measures the Apply button against it; the
        // height follows the layout's own hint.
        panel->resize(380, panel->sizeHint().height());
        return panel;
    }

    std::unique_ptr<EditorStore> store;
    FakeScheduler clock;
    JobRegistry jobs{1};
    CurveAdjustment curves;
    QStringList statuses;
    int closes = 0;
};

// Cancel goes first, while the undo stack is still empty, so a write made by Cancel would show at
// once. The close count then runs 1 for Cancel and 2 for Apply.
TEST_F(ColorCurvesPanel, ApplyWritesTheCurvesThenClosesAndCancelOnlyCloses)
{
    auto panel = makePanel();
    QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(store->undoStack().isEmpty());

    QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 2);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Color Curves"_s);
    EXPECT_EQ(statuses, QStringList{u"Color Curves applied."_s});
    const Effect effect = PanelApply::findClip(*store->currentTimeline(), u"c1"_s)->details().effects.first();
    EXPECT_EQ(effect.id, u"color_curves_c1"_s);
    ASSERT_TRUE(effect.parameters.contains(u"curve_Luma"_s));
    EXPECT_FALSE(effect.parameters.contains(u"curve_R"_s)) << "a channel the curves lack has no key";
    const CodableValue luma = effect.parameters.value(u"curve_Luma"_s);
    // asArray() gives a pointer that is null for a value of another kind, so the fatal check must
    // precede the dereference.
    ASSERT_NE(luma.asArray(), nullptr);
    const CodableValue::Array points = *luma.asArray();
    ASSERT_EQ(points.size(), 3);
    // Compares the whole object, so an extra key, such as the point's generated id, would fail the
    // test as well as a wrong coordinate.
    EXPECT_EQ(*points.at(1).asObject(),
              (CodableValue::Object{{u"x"_s, CodableValue(0.4)}, {u"y"_s, CodableValue(0.55)}}))
        << "only x and y, in the stored order";
}

TEST_F(ColorCurvesPanel, RendersAtOneAndTwoTimes)
{
    auto panel = makePanel();
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    const QString out = buildDir() + u"/ui-gallery"_s;
    QDir().mkpath(out);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + u"/color-curves-1x.png"_s, 1.0, Qt::black));
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + u"/color-curves-2x.png"_s, 2.0, Qt::black));
    // On a panel 380 wide the button's right edge must be at 367 or beyond, which leaves at most
    // the 12 pixel columns 368 to 379 free.
    EXPECT_GE(panel->applyButton()->geometry().right(), panel->width() - 13) << "the apply button ends the row";
}

TEST_F(ColorCurvesPanel, TheWindowsPanelKeepsItsCurvesWhenReopenedAndAppliesThemToTheClip)
{
    // Identifies the window the curves belong to. It is declared before the panels, so it outlives
    // them and its curves can be compared across a close and a reopen.
    QObject session;
    // Builds a new context for each opening, always with the same session, which is what ties the
    // second panel to the first one's curves.
    const auto context = [this, &session] {
        PanelContext c{
            *store,
            clock,
            jobs,
            u"showColorCurvesPanel"_s,
            [this] { ++closes; },
            [this] {
                return PanelApplyContext{
                    *store, u"c1"_s, [this](const QString& m, WorkspaceActionTone) { statuses.append(m); }, {}};
            },
            &session};
        return c;
    };
    const PanelRegistry& registry = LandedFloatingPanels::registry();
    ASSERT_TRUE(registry.hasFactory(u"showColorCurvesPanel"_s));
    // Uses EXPECT because gtest's ASSERT macros return without a value and cannot be used in a
    // lambda that returns one. A failed cast therefore gives back a null pointer, and the caller
    // has to assert on it.
    auto open = [&] {
        auto* panel = dynamic_cast<ORYNColorCurvesPanel*>(registry.build(context()));
        EXPECT_NE(panel, nullptr);
        if (panel) {
            panel->resize(380, 320);
            panel->show();
        }
        return std::unique_ptr<ORYNColorCurvesPanel>(panel);
    };

    auto panel = open();
    ASSERT_TRUE(panel);
    auto* editor = panel->findChild<ORYNColorCurvesEditor*>();
    ASSERT_NE(editor, nullptr);
    QWidget* canvas = editor->canvas();
    const QPoint from = canvas->rect().center();
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    // Moves up 40 pixels in eight steps of 5: i = 1 gives -5 and i = 8 gives -40, the same point
    // where the button is then released.
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(canvas, from + QPoint(0, -40) * i / 8);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(0, -40));
    // Taken as a copy, so it still holds the state right after the drag when the reopened panel is
    // compared with it.
    const CurveAdjustment edited = ColorCurvesWindowCurves::of(&session).curves;
    ASSERT_NE(edited, CurveAdjustment::identity()) << "the drag edits the window's curves";
    EXPECT_TRUE(store->undoStack().isEmpty()) << "nothing reaches the clip before Apply";

    QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
    // Destroys the first panel before the second is opened, so the curves can only survive outside
    // the widget.
    panel.reset();
    EXPECT_TRUE(store->undoStack().isEmpty());

    panel = open();
    ASSERT_TRUE(panel);
    EXPECT_EQ(ColorCurvesWindowCurves::of(&session).curves, edited) << "reopening shows the curves as left";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    const QString out = buildDir() + u"/ui-gallery"_s;
    QDir().mkpath(out);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + u"/color-curves-window-1x.png"_s, 1.0, Qt::black));
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + u"/color-curves-window-2x.png"_s, 2.0, Qt::black));
    QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
    // One close from Cancel on the first panel and one from Apply on the second.
    EXPECT_EQ(closes, 2);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Color Curves"_s);
    const Effect effect = PanelApply::findClip(*store->currentTimeline(), u"c1"_s)->details().effects.first();
    EXPECT_EQ(effect.type, EffectTypeName::colorCurves);
    const CodableValue luma = effect.parameters.value(u"curve_Luma"_s);
    ASSERT_NE(luma.asArray(), nullptr);
    // The clip must receive the edited curve, so the count is compared with the curves saved after
    // the drag and not with a fixed number.
    EXPECT_EQ(luma.asArray()->size(), edited.curves.value(CurveChannel::luma).size());
}

} // namespace
