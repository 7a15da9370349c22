// The card a fresh project shows, and its Import Media button, sit clear of the
// viewer's transport and the timeline's command bar at every window size.

#include "EditorLayoutTestFixture.h"

#include "App/Editor/UI/EditorEmptyStateOverlay.h"
#include "App/Editor/UI/ORYNAICommandBar.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Viewer/ORYNTransportControls.h"

#include <QAbstractButton>
#include <QDir>

namespace oryn {
namespace {

using test::EditorLayoutTest;

QRect inWindow(const QWidget* widget, const QWidget* window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

TEST_F(EditorLayoutTest, TheEmptyProjectCardSitsClearOfTheTransportAndTheCommandBar)
{
    const QString out = test::fixtureCacheDir() + QStringLiteral("/renders");
    QDir().mkpath(out);
    for (const QSize size : {QSize(1366, 768), QSize(1200, 760), QSize(1920, 1080)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        Project empty = mediaProject(0);
        empty.mediaAssets.clear();
        openWindow(empty, size);
        ASSERT_TRUE(waitForOpen());
        // As the user sees it after What's New closes.
        session->updateWindowState([](EditorWindowState& w) { w.showWhatsNew = false; });
        window->syncNow();
        SyncCoalescer::flushAll();
        EditorEmptyStateOverlay* overlay = window->emptyStateOverlay();
        ASSERT_TRUE(overlay->isVisible());
        const auto* transport = window->findChild<ORYNTransportControls*>();
        const auto* bar = window->findChild<ORYNAICommandBar*>();
        ASSERT_TRUE(transport && transport->isVisibleTo(window.get()));
        ASSERT_TRUE(bar && bar->isVisibleTo(window.get()));
        const QWidget* w = window.get();
        for (const QWidget* part : {overlay->card(), static_cast<QWidget*>(overlay->importButton())}) {
            const QRect placed = inWindow(part, w);
            EXPECT_TRUE(inWindow(overlay, w).contains(placed));
            EXPECT_FALSE(placed.intersects(inWindow(transport, w))) << "over the transport";
            EXPECT_FALSE(placed.intersects(inWindow(bar, w))) << "over the command bar";
        }
        for (const qreal dpr : {1.0, 2.0})
            EXPECT_TRUE(WidgetSnapshot::savePng(
                window.get(),
                out + QStringLiteral("/editor-empty-%1x%2@%3x.png").arg(size.width()).arg(size.height()).arg(int(dpr)),
                dpr));
        // The next size opens the package afresh, in a session of its own.
        window.reset();
        actions.reset();
        session->close();
        session->waitForBackgroundWork();
        session.reset();
    }
}

} // namespace
} // namespace oryn
