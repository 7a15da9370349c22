#include "Core/Store/MulticamGroupEdits.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Views/Editor/Multicam/AngleCard.h"
#include "Views/Editor/Multicam/AngleEditorView.h"
#include "Views/Editor/Multicam/SwitchMarkerTimeline.h"
#include "Views/Editor/Timeline/Panel/PanelButton.h"

#include <QPromise>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

MulticamAngle angle(const char* id, const char* color = "#6ba0e0")
{
    MulticamAngle a;
    a.id = QString::fromUtf8(id);
    a.name = QStringLiteral("Angle ") + a.id;
    a.cameraLabel = QStringLiteral("CAM ") + a.id;
    a.color = QString::fromUtf8(color);
    return a;
}

TEST(AngleCardTest, ClickSelectsLongPressActivatesHoverOffersDelete)
{
    FakeScheduler clock;
    QStringList log;
    AngleCard card(
        angle("A", "not a colour"), false, false, -3, [&] { log << QStringLiteral("select"); },
        [&] { log << QStringLiteral("active"); }, [&] { log << QStringLiteral("delete"); }, clock);
    card.show();
    EXPECT_EQ(card.labelColor(), ZODColor::literal(0.6, 0.6, 0.6));
    EXPECT_EQ(card.captionTexts(), QStringList({"Angle A", "-3f", "Waveform"}));

    QWidget* tile = card.tile();
    QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(60, 45));
    clock.advance(499);
    QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(60, 45));
    EXPECT_EQ(log, QStringList({"select"})) << "released before half a second: a click";

    log.clear();
    QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(60, 45));
    clock.advance(500);
    QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(60, 45));
    EXPECT_EQ(log, QStringList({"active"})) << "held: makes active, and is no click";

    EXPECT_FALSE(card.deleteButton()->isVisible());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(tile, &enter);
    ASSERT_TRUE(card.deleteButton()->isVisible());
    card.deleteButton()->click();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(tile, &leave);
    EXPECT_FALSE(card.deleteButton()->isVisible());
    EXPECT_EQ(log.last(), QStringLiteral("delete"));

    AngleCard synced(angle("B"), true, true, 0, {}, {}, {}, clock);
    EXPECT_EQ(synced.captionTexts(), QStringList({"Angle B", "Synced", "Waveform"}));
    AngleCard unknown(angle("C"), false, false, std::nullopt, {}, {}, {}, clock);
    EXPECT_EQ(unknown.captionTexts(), QStringList({"Angle C", "Waveform"}));
}

TEST(SwitchMarkerTimelineTest, ClickAddsToTheFirstAngleDragMovesInPlace)
{
    QList<MulticamSwitchMarker> markers{{QStringLiteral("M1"), 500, QStringLiteral("B"), std::nullopt}};
    int writes = 0;
    Binding<QList<MulticamSwitchMarker>> binding{[&] { return markers; },
                                                 [&](const QList<MulticamSwitchMarker>& m) {
                                                     markers = m;
                                                     ++writes;
                                                 }};
    SwitchMarkerTimeline strip(binding, {angle("A"), angle("B", "zzz")}, 1000, [] { return qint64(0); });
    strip.resize(1000, 24);
    EXPECT_EQ(strip.segmentColor(0), QColor::fromRgbF(0x6b / 255.f, 0xa0 / 255.f, 0xe0 / 255.f));
    EXPECT_EQ(strip.segmentColor(1), ZODColor::iconSecondary()) << "an unreadable colour";
    EXPECT_EQ(strip.segmentLabel(1, 24), std::nullopt);
    EXPECT_EQ(strip.segmentLabel(1, 24.5), QStringLiteral("CAM B"));
    EXPECT_EQ(strip.segmentHelp(1), QStringLiteral("CAM B — Angle B"));

    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(200, 10));
    ASSERT_EQ(markers.size(), 2);
    EXPECT_EQ(markers[1].frame, 200);
    EXPECT_EQ(markers[1].toAngleID, QStringLiteral("A"));
    EXPECT_EQ(markers[1].note, QString());

    // Drag the cut at 500 past the right end: one write per movement, clamped.
    writes = 0;
    QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(500, 10));
    for (const int x : {505, 520, 1200}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 10), strip.mapToGlobal(QPointF(x, 10)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&strip, &move);
    }
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, QPoint(1200, 10));
    EXPECT_EQ(writes, 2) << "the first 5 points are not a drag yet";
    EXPECT_EQ(markers[0].frame, 999);
    EXPECT_EQ(markers[0].id, QStringLiteral("M1")) << "the cut keeps its place";
    EXPECT_EQ(markers.size(), 2) << "a drag adds no cut";
}

class AngleEditorTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Timeline t = timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 100)});
        MulticamClipGroup g;
        g.id = QStringLiteral("G");
        g.name = QStringLiteral("Interview");
        g.angles = {angle("A"), angle("B"), angle("C")};
        g.activeAngleID = QStringLiteral("B");
        g.frameRate = 29.97;
        g.durationFrames = 1800;
        t.multicamGroups = {g};
        store = makeStore(project({t}));
    }
    MulticamClipGroup group() { return *MulticamGroupEdits::group(*store, QStringLiteral("G")); }
    std::unique_ptr<EditorStore> store;
};

TEST_F(AngleEditorTest, EditsAreUndoStepsAndApplyReportsCutsInOrder)
{
    QList<QList<MulticamSwitchMarker>> applied;
    int closes = 0;
    AngleEditorView editor(
        AngleEditorView::storeBinding(*store, QStringLiteral("G")), nullptr, {}, {},
        [&](const QList<MulticamSwitchMarker>& m) { applied.append(m); }, [&] { ++closes; });
    editor.resize(760, 440);
    editor.show();
    EXPECT_EQ(editor.footerText(), QStringLiteral("FR: 29.97 fps  ·  Duration: 00:01:00:00"));
    EXPECT_EQ(editor.cutCountText(), QStringLiteral("0 cuts"));

    editor.cards()[1]->tile()->setFocus();
    QTest::mouseClick(editor.cards()[1]->tile(), Qt::LeftButton, {}, QPoint(60, 45));
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.selectedAngleID(), QStringLiteral("B"));

    // Deleting the active (and selected) angle: two steps, the first remaining angle active.
    editor.removeAngle(QStringLiteral("B"));
    EXPECT_EQ(store->undoStack().size(), 2);
    EXPECT_EQ(group().activeAngleID, QStringLiteral("A"));
    EXPECT_FALSE(editor.selectedAngleID());
    editor.removeAngle(QStringLiteral("C"));
    EXPECT_EQ(store->undoStack().size(), 3) << "an inactive angle: one step";

    // Cuts added at 300 then 100 are applied in that order, then the editor asks to close.
    QCoreApplication::processEvents();
    SwitchMarkerTimeline* cuts = editor.cutsStrip();
    const int w = cuts->width();
    QTest::mouseClick(cuts, Qt::LeftButton, {}, QPoint(int(std::ceil(300.0 / 1800 * w)), 10));
    QTest::mouseClick(cuts, Qt::LeftButton, {}, QPoint(int(std::ceil(100.0 / 1800 * w)), 10));
    EXPECT_EQ(editor.cutCountText(), QStringLiteral("2 cuts"));
    EXPECT_EQ(store->undoStack().size(), 5);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Edit Multicam Group"));
    editor.applyButton()->click();
    ASSERT_EQ(applied.size(), 1);
    ASSERT_EQ(applied[0].size(), 2);
    EXPECT_GT(applied[0][0].frame, applied[0][1].frame);
    EXPECT_EQ(closes, 1);
    editor.cancelButton()->click();
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(group().switchMarkers.size(), 2) << "cancel restores nothing";
    EXPECT_FALSE(editor.addAngleButton()->isEnabled());
}

TEST_F(AngleEditorTest, SyncButtonWaitsForTheHost)
{
    QPromise<void> promise;
    int syncs = 0;
    AngleEditorView editor(AngleEditorView::storeBinding(*store, QStringLiteral("G")), nullptr, {},
                           [&] {
                               ++syncs;
                               promise.start();
                               return promise.future();
                           },
                           {}, {});
    editor.syncButton()->click();
    EXPECT_TRUE(editor.isSyncing());
    EXPECT_EQ(editor.syncButton()->look().text, QStringLiteral("Syncing…"));
    EXPECT_FALSE(editor.syncButton()->isEnabled());
    editor.syncButton()->click();
    EXPECT_EQ(syncs, 1);
    promise.finish();
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor.isSyncing());
    EXPECT_EQ(editor.syncButton()->look().text, QStringLiteral("Auto Sync"));
}

} // namespace
} // namespace oryn::test
