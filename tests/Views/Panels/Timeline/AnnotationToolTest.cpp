/*
 * Drives one annotation through its whole life with simulated mouse and keyboard input: drawn over
 * the viewer's picture, stored, listed, jumped to, resolved and deleted. The tool panel and the
 * viewer's canvas are separate widgets built on the same project store, so a choice made in the
 * panel shapes what the canvas records, and the finished note comes back as a row in the panel.
 * The steps build on each other: line width, colour and playhead set early are checked in the note
 * much later, so reordering them changes the expected values.
 */
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Store/Annotations/AnnotationDrawing.h"
#include "Core/Store/Annotations/AnnotationStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Theme/OrynIcons.h"
#include "Views/Editor/Viewer/AnnotationCanvas.h"
#include "Views/Editor/Viewer/ORYNViewerPanel.h"
#include "Views/Editor/Viewer/ViewerPictureArea.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Timeline/Annotations/ORYNAnnotationTool.h"

#include "support/MediaFixtures.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;
using StoryPanelsWindow = StoreTest;

// Fetch the rows afresh after each change to the list instead of keeping the pointers, since a row
// removed with deleteLater is gone once this has run.
QList<QWidget*> rows(QWidget& tool)
{
    // A widget passed to deleteLater stays a child of its parent until its DeferredDelete event is
    // handled, so without this flush stale rows would still be found and counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return tool.findChildren<QWidget*>(u"annotationRow"_s);
}

// Matches on the "tool" property, because the buttons share one object name; gives null when no
// button carries the value.
QPushButton* toolButton(QWidget& tool, const QString& raw)
{
    for (QPushButton* b : tool.findChildren<QPushButton*>(u"annotationToolButton"_s))
        if (b->property("tool").toString() == raw)
            return b;
    return nullptr;
}

TEST_F(StoryPanelsWindow, AnAnnotationDrawnInTheViewerIsListedAndJumpedTo)
{
    OrynSymbols::installTheme();
    MediaFixtures fixtures(fixtureCacheDir());
    MediaAsset asset;
    asset.id = u"A"_s;
    asset.filePath = fixtures.indexedH264Mp4();
    // The timeline lasts 90 frames at 30 per second, three seconds, so the frames sought below, 45
    // and 10, both lie inside it.
    Clip c = clip(u"c1"_s, 0, 90);
    c.assetId = asset.id;
    Timeline t = timeline(u"T1"_s, {c});
    t.frameRate = 30;
    t.durationFrames = 90;
    Project p = project({t});
    p.mediaAssets = {asset};
    p.width = 320;
    p.height = 180;
    auto store = makeStore(p);
    FakeScheduler clock;
    PlaybackEngine engine{clock};
    TimelinePlayerCache cache;
    ORYNViewerPanel viewer(*store, engine, cache, nullptr, m_defaults.get(), clock);
    viewer.resize(640, 420);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    auto* canvas = viewer.findChild<AnnotationCanvas*>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->isVisible()); // the viewer takes no drawing without the tool

    // Held by pointer so the tool can be destroyed while the viewer lives on, which the last
    // checks need.
    auto tool = std::make_unique<ORYNAnnotationTool>(
        *store, [&](qint64 frame) { store->seek(std::max<qint64>(frame, 0)); }, [] { return u"JD"_s; },
        m_defaults.get());
    // isVisibleTo asks whether the label would show if the tool did, so the tool need not be on
    // screen.
    EXPECT_TRUE(tool->findChild<QLabel*>(u"annotationEmpty"_s)->isVisibleTo(tool.get()));
    renderToGallery(tool.get(), u"annotation-tool-empty"_s);
    ASSERT_TRUE(canvas->isVisible());

    // The width steps stay within 1 to 8.
    auto* thicker = tool->findChild<QPushButton*>(u"annotationThicker"_s);
    for (int i = 0; i < 9; ++i)
        thicker->click();
    EXPECT_EQ(tool->findChild<QLabel*>(u"annotationLineWidth"_s)->text(), u"8"_s);
    for (int i = 0; i < 5; ++i)
        tool->findChild<QPushButton*>(u"annotationThinner"_s)->click();
    // Five steps down from the cap of 8 leave 3, the width the rectangle must carry below.
    EXPECT_EQ(tool->annotationStore().lineWidth(), 3.0);

    store->seek(45);
    toolButton(*tool, u"Rectangle"_s)->click();
    QTest::mouseClick(tool->findChildren<QWidget*>(u"annotationSwatch"_s).at(1), Qt::LeftButton);
    EXPECT_EQ(tool->annotationStore().selectedColor(), ORYNAnnotationTool::palette().at(1));

    // The picture rectangle is needed to aim the mouse, so nothing is drawn until a frame has
    // arrived; each poll syncs the viewer again, for up to ten minutes.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            viewer.syncNow();
            return !viewer.pictureArea()->frame().picture.isNull();
        },
        600'000));
    const QRectF picture = viewer.pictureArea()->pictureRect();
    ASSERT_FALSE(picture.isEmpty());
    // Turns fractions of the picture into canvas pixels. Rounding to whole pixels is why the
    // stored points are compared with a tolerance of 0.01.
    auto point = [&](double fx, double fy) {
        return canvas->mapFrom(
            viewer.pictureArea(),
            QPointF(picture.left() + fx * picture.width(), picture.top() + fy * picture.height()).toPoint());
    };
    QTest::mousePress(canvas, Qt::LeftButton, {}, point(0.25, 0.25));
    QTest::mouseMove(canvas, point(0.5, 0.4));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, point(0.75, 0.5));
    // Text by a click and typing, in the same note.
    toolButton(*tool, u"Text"_s)->click();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, point(0.1, 0.8));
    QTest::keyClicks(canvas, u"Sky"_s);
    // Rectangle and text both wait in the draft; Return then turns them into a single stored note.
    ASSERT_EQ(AnnotationDrawing::of(*store).draft().size(), 2);
    QTest::keyClick(canvas, Qt::Key_Return);

    ASSERT_EQ(tool->annotationStore().annotations().size(), 1);
    // A copy, so the box reference taken from it stays valid whatever happens to the store's list.
    const FrameAnnotation note = tool->annotationStore().annotations().first();
    EXPECT_EQ(note.frameNumber, 45);
    EXPECT_EQ(note.authorInitials, u"JD"_s);
    EXPECT_EQ(note.projectID, p.id);
    ASSERT_EQ(note.elements.size(), 2);
    const AnnotationElement& box = note.elements.first();
    EXPECT_EQ(box.type, AnnotationElementType::rectangle);
    EXPECT_EQ(box.color, ORYNAnnotationTool::palette().at(1));
    EXPECT_EQ(box.lineWidth, 3.0);
    ASSERT_EQ(box.points.size(), 2);
    EXPECT_NEAR(box.points.first().x(), 0.25, 0.01);
    EXPECT_NEAR(box.points.last().y(), 0.5, 0.01);
    EXPECT_EQ(note.elements.last().text, u"Sky"_s);
    EXPECT_TRUE(AnnotationDrawing::of(*store).draft().isEmpty());
    EXPECT_EQ(AnnotationDrawing::of(*store).shown().size(), 1); // drawn on its frame
    viewer.grab().save(buildDir() + u"/ui-gallery/annotation-viewer-1x.png"_s);

    ASSERT_EQ(rows(*tool).size(), 1);
    auto* jump = rows(*tool).first()->findChild<QPushButton*>(u"annotationJump"_s);
    // Frame 45 at 30 per second is one second and 15 frames.
    EXPECT_EQ(jump->text(), u"0:01:15"_s);
    EXPECT_EQ(rows(*tool).first()->findChild<QLabel*>(u"annotationDetail"_s)->text(), u"2 shapes · JD"_s);
    EXPECT_EQ(tool->findChild<QLabel*>(u"annotationOpenBadge"_s)->text(), u"1 open"_s);
    renderToGallery(tool.get(), u"annotation-tool-filled"_s);

    // "This Frame" follows the playhead itself.
    tool->findChild<QCheckBox*>(u"annotationThisFrame"_s)->click();
    store->seek(10);
    EXPECT_TRUE(rows(*tool).isEmpty());
    EXPECT_TRUE(AnnotationDrawing::of(*store).shown().isEmpty());
    // With the filter off the note is listed again although the playhead is at 10, so the jump has
    // a real distance to cover.
    tool->findChild<QCheckBox*>(u"annotationThisFrame"_s)->click();
    rows(*tool).first()->findChild<QPushButton*>(u"annotationJump"_s)->click();
    EXPECT_EQ(store->playheadFrame(), 45);

    // Resolving and deleting are stored at once.
    rows(*tool).first()->findChild<QPushButton*>(u"annotationResolve"_s)->click();
    EXPECT_TRUE(tool->annotationStore().annotations().first().resolved);
    EXPECT_FALSE(tool->findChild<QLabel*>(u"annotationOpenBadge"_s)->isVisibleTo(tool.get()));
    rows(*tool).first()->findChild<QPushButton*>(u"annotationDelete"_s)->click();
    EXPECT_TRUE(tool->annotationStore().annotations().isEmpty());

    // Closing the tool hands the viewer back its pointer.
    tool.reset();
    EXPECT_FALSE(canvas->isVisible());
    EXPECT_TRUE(canvas->testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace
} // namespace oryn::test
