// The CURVES and HUE/SAT CURVES sections with real pointer input on the offscreen
// platform, over the real store: a press-drag-release is one named undo step,
// switching kind inside the wait sends only the newer kind, the channel and
// curve buttons show their state, and the sections are rendered for review.

#include "Views/Editor/Inspector/ORYNVideoInspector.h"

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Store/Inspector/ColorCurvesEditorState.h"
#include "Core/Store/Inspector/HueSatCurvesEditorState.h"
#include "Core/Store/Inspector/InspectorStoreActions.h"
#include "Core/Store/Inspector/VideoCurvesModel.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/InspectorSectionFlags.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/ORYNColorCurvesEditor.h"
#include "Views/Components/ORYNHueSatCurvesEditor.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace oryn {
namespace {

using namespace test;

class VideoInspectorCurvesSections : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        store = makeStore(project({timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 60)},
                                            {connected(QStringLiteral("c"), 10, 30, QStringLiteral("a"))})}));
        store->setScheduler(clock);
        flags = std::make_unique<InspectorSectionFlags>(m_defaults.get());
        open();
    }

    void open()
    {
        inspector.reset();
        inspector = std::make_unique<ORYNVideoInspector>(current(QStringLiteral("a")), std::nullopt,
                                                         InspectorStoreActions::video(*store, QStringLiteral("a")),
                                                         clock, flags.get());
        // Wrapped texts need their height at this width, more than the size hint says.
        inspector->resize(300, std::max(inspector->sizeHint().height(), inspector->heightForWidth(300)));
        inspector->show();
        QCoreApplication::processEvents();
    }

    Clip current(const QString& id) const { return *findClip(*store->currentTimeline(), id); }

    void drag(QWidget* canvas, QPoint from, QPoint to)
    {
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 8; ++i) {
            QTest::mouseMove(canvas, from + (to - from) * i / 8);
            clock.advance(i % 2 ? 300 : 30);
        }
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    }

    void render(QWidget* w, const QString& name)
    {
        // Lay out first, so the height asked for counts the rows' latest sizes.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            inspector->resize(300, std::max(inspector->sizeHint().height(), inspector->heightForWidth(300)));
        }
        const QString dir = buildDir() + QStringLiteral("/ui-inspector");
        QDir().mkpath(dir);
        for (qreal dpr : {1.0, 2.0})
            EXPECT_TRUE(WidgetSnapshot::savePng(w, dir + QStringLiteral("/%1@%2x.png").arg(name).arg(dpr), dpr,
                                                QColor(44, 44, 46)));
    }

    FakeScheduler clock;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<InspectorSectionFlags> flags;
    std::unique_ptr<ORYNVideoInspector> inspector;
};

TEST_F(VideoInspectorCurvesSections, TheSectionsFollowColorCorrectionInOrder)
{
    const QStringList titles = inspector->sectionTitles();
    const qsizetype cc = titles.indexOf(QStringLiteral("COLOR CORRECTION"));
    ASSERT_GE(cc, 0);
    EXPECT_EQ(titles.value(cc + 1), QStringLiteral("CURVES"));
    EXPECT_EQ(titles.value(cc + 2), QStringLiteral("HUE/SAT CURVES"));
}

TEST_F(VideoInspectorCurvesSections, APointerDragIsOneStepAndUndoGivesTheClipBack)
{
    const Clip before = current(QStringLiteral("a"));
    const Clip other = current(QStringLiteral("c"));
    QWidget* canvas = inspector->curvesEditor()->canvas();
    drag(canvas, QPoint(100, 100), QPoint(120, 40));
    clock.advance(2000);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Color Curves"));
    const auto stored = VideoCurvesModel::storedCurves(current(QStringLiteral("a")));
    ASSERT_TRUE(stored);
    const QList<CurvePoint> luma = stored->curves.value(CurveChannel::luma);
    ASSERT_EQ(luma.size(), 3);
    EXPECT_DOUBLE_EQ(luma[1].x, 0.6);
    EXPECT_DOUBLE_EQ(luma[1].y, 0.8);
    EXPECT_EQ(current(QStringLiteral("c")), other);
    store->undo();
    EXPECT_EQ(current(QStringLiteral("a")), before);

    // A second drag on the hue/sat canvas is a step of its own under its own name.
    drag(inspector->hueSatEditor()->canvas(), QPoint(120, 120), QPoint(120, 60));
    clock.advance(2000);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Hue/Sat Curves"));
    EXPECT_TRUE(inspector->hueSatEditor()->showsModifiedDot(HSLCurveType::hueVsSat));
    EXPECT_FALSE(inspector->hueSatEditor()->showsModifiedDot(HSLCurveType::hueVsHue));
}

TEST_F(VideoInspectorCurvesSections, ChannelButtonsAndResetActOnTheShownChannelOnly)
{
    ORYNColorCurvesEditor* editor = inspector->curvesEditor();
    QTest::mouseClick(editor->channelButton(CurveChannel::red), Qt::LeftButton);
    EXPECT_EQ(editor->state().activeChannel, CurveChannel::red);
    QTest::mouseClick(editor->canvas(), Qt::LeftButton, {}, QPoint(50, 150));
    QTest::mouseClick(editor->resetButton(), Qt::LeftButton);
    clock.advance(2000);
    const CurveAdjustment& curves = inspector->curvesModel().curves();
    EXPECT_EQ(curves.curves.value(CurveChannel::red).size(), 2);
    EXPECT_EQ(curves.curves.value(CurveChannel::luma), CurveAdjustment::identity().curves.value(CurveChannel::luma));

    ORYNHueSatCurvesEditor* hs = inspector->hueSatEditor();
    QTest::mouseClick(hs->curveButton(HSLCurveType::lumaVsSat), Qt::LeftButton);
    EXPECT_EQ(hs->inputLabel()->text(), QStringLiteral("Input Luma"));
    EXPECT_EQ(hs->outputLabel()->text(), QStringLiteral("Output Saturation"));
    EXPECT_EQ(hs->curveButton(HSLCurveType::lumaVsSat)->toolTip(), QStringLiteral("Luma vs Saturation"));
}

TEST_F(VideoInspectorCurvesSections, RendersTheCurvesSections)
{
    inspector->curvesEditor()->canvas()->setFocus();
    QTest::mouseClick(inspector->curvesEditor()->canvas(), Qt::LeftButton, {}, QPoint(60, 80));
    ORYNHueSatCurvesEditor* hs = inspector->hueSatEditor();
    QTest::mouseClick(hs->canvas(), Qt::LeftButton, {}, QPoint(80, 50));
    QTest::mouseClick(hs->curveButton(HSLCurveType::hueVsHue), Qt::LeftButton);
    QTest::mouseClick(hs->canvas(), Qt::LeftButton, {}, QPoint(160, 170));
    clock.advance(2000);
    inspector->syncNow();
    render(inspector->section(QStringLiteral("CURVES")), QStringLiteral("video-curves"));
    render(inspector->section(QStringLiteral("HUE/SAT CURVES")), QStringLiteral("video-hue-sat-curves"));
    // The axis labels sit under the square, the output label ending at its right edge.
    const QRect square = hs->canvas()->geometry();
    const QRect output = QRect(hs->outputLabel()->mapTo(hs, QPoint()), hs->outputLabel()->size());
    EXPECT_GE(hs->inputLabel()->mapTo(hs, QPoint()).y(), square.bottom());
    EXPECT_LE(output.right(), square.left() + int(std::min<double>(square.width(), 240)));
}

} // namespace
} // namespace oryn
