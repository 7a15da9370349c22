/*
 * Drags a source range on the filmstrip of a three-point edit panel and checks that the model, the
 * comparison text and the insert callback agree on it. The store's in and out points give the
 * timeline range and the asset gives the source length, so both are set up before the drag.
 */
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineTools/ThreePointEditModel.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Timeline/ThreePointEdit/ORYNThreePointEditPanel.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace oryn::test {
namespace {

using ThreePointEditPanel = StoreTest;

TEST_F(ThreePointEditPanel, MarksASourceRangeAndHandsItOn)
{
    OrynSymbols::installTheme();
    auto store = makeStore(project({timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 300)})}));
    MediaAsset asset;
    asset.id = QStringLiteral("src");
    asset.durationFrames = 240;
    QList<QImage> thumbnails;
    for (int i = 0; i < 12; ++i) {
        QImage tile(64, 36, QImage::Format_RGB32);
        // Hues run from 0 to 330, inside the 0 to 359 that fromHsv accepts.
        tile.fill(QColor::fromHsv(i * 30, 160, 200));
        thumbnails.append(tile);
    }
    // Starts at values no drag can produce, so a callback that never ran can't pass for a result.
    std::pair<qint64, qint64> inserted{-1, -1};
    bool closed = false;
    ThreePointEditActions actions;
    actions.onInsert = [&](qint64 in, qint64 out) { inserted = {in, out}; };
    actions.onClose = [&] { closed = true; };
    // The panel takes over the model. The locals captured by the callbacks are declared earlier
    // and so outlive it.
    ORYNThreePointEditPanel panel(std::make_unique<ThreePointEditModel>(*store, asset), thumbnails, actions);
    store->seek(60);
    // The mark is taken at the playhead, so each seek has to come before its mark.
    store->setInPoint();
    store->seek(120);
    store->setOutPoint();
    test::renderToGallery(&panel, QStringLiteral("three-point-edit-empty"));
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("threePointSelection"))->text(), QStringLiteral("--"));
    QWidget* strip = panel.filmstrip();
    // A drag over the second quarter of the strip: the move carries the held
    // button, as the window system sends it.
    const double w = strip->width();
    // A quarter of 240 frames is 60 and half is 120. The extra 0.01 pixel keeps rounding from
    // landing on frame 59 or 119.
    const QPointF from(w * 0.25 + 0.01, 30), to(w * 0.5 + 0.01, 30);
    QMouseEvent press(QEvent::MouseButtonPress, from, strip->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(strip, &press);
    QMouseEvent move(QEvent::MouseMove, to, strip->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
    EXPECT_EQ(panel.model().sourceIn(), 60);
    EXPECT_EQ(panel.model().sourceOut(), 120);
    // Both ranges span 120 - 60 = 60 frames.
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("threePointComparison"))->text(),
              QStringLiteral("Durations match"));
    test::renderToGallery(&panel, QStringLiteral("three-point-edit-marked"));
    panel.findChild<QPushButton*>(QStringLiteral("threePointInsert"))->click();
    EXPECT_EQ(inserted, (std::pair<qint64, qint64>{60, 120}));
    panel.findChild<QPushButton*>(QStringLiteral("threePointClose"))->click();
    EXPECT_TRUE(closed);
}

} // namespace
} // namespace oryn::test
