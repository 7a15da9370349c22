#include "App/Editor/UI/EditorTimelineZone.h"
#include "App/HubFeatures/UI/ORYNQuickActionFAB.h"
#include "EditorLayoutTestFixture.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineLaneGutter.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelinePanel.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

class QuickActionPlacement : public test::EditorLayoutTest { };

// The quick-action button covers nothing of the timeline at a large and a small
// window: no lane or clip (the canvas), no lane header, no scroll bar, no button
// or field of the window but its own.
TEST_F(QuickActionPlacement, CoversNoLaneScrollBarOrControl)
{
    for (const QSize size : {QSize(1920, 1080), QSize(960, 540)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        openWindow(mediaProject(3), size);
        ASSERT_TRUE(waitForOpen());
        session->updateWindowState([](EditorWindowState& w) {
            w.emptyStateOverlayDismissed = true;
            w.showWhatsNew = false;
        });
        window->syncNow();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 600'000));
        SyncCoalescer::flushAll();
        QCoreApplication::sendPostedEvents();
        auto* fab = window->findChild<ORYNQuickActionFAB*>();
        ASSERT_NE(fab, nullptr);
        ASSERT_TRUE(fab->isVisible());
        const auto at = [this](const QWidget* w) { return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()); };
        const QRect button = at(fab->mainButton());
        EXPECT_TRUE(window->rect().contains(button));

        ORYNTimelinePanel* panel = window->timelineZone()->panel();
        ASSERT_TRUE(panel->canvas()->isVisible());
        EXPECT_FALSE(button.intersects(at(panel->canvas()))) << "over the lanes";
        EXPECT_FALSE(button.intersects(at(panel->gutter()))) << "over the lane headers";
        int controls = 0;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible() || fab->isAncestorOf(w) || w == fab)
                continue;
            if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QScrollBar*>(w) && !qobject_cast<QLineEdit*>(w))
                continue;
            ++controls;
            EXPECT_FALSE(button.intersects(at(w)))
                << w->metaObject()->className() << " " << w->objectName().toStdString() << " "
                << w->accessibleName().toStdString();
        }
        EXPECT_GT(controls, 0);
        test::saveRenders(window.get(), QStringLiteral("quick-action-%1x%2").arg(size.width()).arg(size.height()));
    }
}

} // namespace
} // namespace oryn
