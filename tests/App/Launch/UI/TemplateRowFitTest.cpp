/*
 * Shows the project browser at one fixed size and compares widget rectangles, all mapped into the
 * browser's coordinates. Each card is scrolled to in turn and measured against the scroll area's
 * viewport, and snapshots at two pixel ratios are saved at the end.
 */
#include "App/Launch/UI/ProjectBrowserView.h"
#include "App/Launch/UI/ProjectTemplatesRow.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Theme/OrynDesktopLook.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// At 1366 x 768 the project browser's template row is wider than its room: every
// card is then whole once scrolled to, with a scroll bar to get there, and the
// row itself ends inside the window.
TEST(TemplateRowFit, EveryCardIsWholeOrReachableByScrollingAt1366x768)
{
    OrynDesktopLook::install();
    FakeScheduler clock;
    ProjectBrowserView browser(ProjectBrowserView::Callbacks{}, clock);
    browser.resize(1366, 768);
    browser.show();
    // The wait ends as soon as the window is exposed; 600,000 ms, ten minutes, is just the limit
    // for a slow machine.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser, 600'000));
    // Delivers queued layout requests now, so the rectangles read below are the settled ones.
    QCoreApplication::sendPostedEvents();
    QWidget* row = browser.templatesRow();
    ASSERT_NE(row, nullptr);
    auto* scroll = row->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const auto at = [&browser](const QWidget* w) { return QRect(w->mapTo(&browser, QPoint(0, 0)), w->size()); };
    EXPECT_TRUE(browser.rect().contains(at(scroll->viewport())));

    const QList<QAbstractButton*> cards = row->findChildren<QAbstractButton*>(QStringLiteral("templateCard"));
    ASSERT_GE(cards.size(), 2);
    for (QAbstractButton* card : cards) {
        SCOPED_TRACE(card->property("template").toString().toStdString());
        scroll->ensureWidgetVisible(card, 0, 0);
        QCoreApplication::sendPostedEvents();
        // Taken again for each card, after the scroll, because at() gives positions as they are at
        // the moment of the call.
        const QRect shown = at(scroll->viewport());
        EXPECT_TRUE(shown.contains(at(card))) << at(card).x() << "," << at(card).y() << " in " << shown.x() << ","
                                              << shown.y() << " " << shown.width() << "x" << shown.height();
        EXPECT_TRUE(browser.rect().contains(at(card)));
    }
    // The scroll bar is required only when the content overflows, so a row that fits passes
    // without one.
    const bool wider = scroll->widget()->width() > scroll->viewport()->width();
    if (wider) {
        EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible()) << "cards past the edge with no way to them";
    }

    const QString out = test::buildDir() + QStringLiteral("/renders/launch");
    QDir().mkpath(out);
    // Ratio 1.0 gives a name ending in @1x and 2.0 one in @2x, so the second picture does not
    // overwrite the first.
    for (const qreal ratio : {1.0, 2.0})
        EXPECT_TRUE(WidgetSnapshot::savePng(
            &browser, out + QStringLiteral("/templates-1366x768@%1x.png").arg(int(ratio)), ratio));
}

} // namespace
} // namespace oryn
