#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "App/Editor/UI/EditorLayoutTestFixture.h"
#include "App/Editor/UI/EditorTimelineZone.h"
#include "App/Editor/UI/FloatingPanels/FloatingPanelHost.h"
#include "Core/Store/EditorStore.h"
#include "Views/Components/FloatingPanelFrame.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"

#include <QAbstractButton>
#include <QTest>

namespace oryn::test {
namespace {

// Clicks go to the window as the platform delivers them, so the widget under the
// pointer is found the way a real click finds it, over or beside the panels.
class FloatingPanelsLetClicksThrough : public EditorLayoutTest {
protected:
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            SyncCoalescer::flushAll();
        }
        clock.advance(2000); // every opening transition has run
        QCoreApplication::processEvents();
    }
    void clickWindowAt(QPoint inWindow)
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow);
        settle();
    }
    TimelineCanvasView* canvas() const { return window->timelineZone()->canvas(); }
    /// Window points on the clip's box that no open panel frame covers.
    std::optional<QPoint> uncoveredPointOf(const QString& clipID, const QList<QRect>& covered) const
    {
        for (const ClipBox& box : canvas()->geometry().entries()) {
            if (box.clipID != clipID)
                continue;
            const QRectF r = box.rect;
            for (const double fx : {0.5, 0.2, 0.8, 0.05, 0.95}) {
                const QPointF content(r.left() + r.width() * fx, r.center().y());
                const QPoint p = canvas()->viewport()->mapTo(window.get(), canvas()->toViewport(content).toPoint());
                if (!canvas()->viewport()->rect().contains(canvas()->toViewport(content).toPoint()))
                    continue;
                if (std::none_of(covered.cbegin(), covered.cend(), [&](const QRect& c) { return c.contains(p); }))
                    return p;
            }
        }
        return std::nullopt;
    }
};

TEST_F(FloatingPanelsLetClicksThrough, AClickBesideAnOpenPanelSelectsTheClipUnderIt)
{
    wireCommands = true;
    openWindow(mediaProject(6), QSize(1600, 1000));
    ASSERT_TRUE(waitForOpen());
    settle();
    // The first opening's What's New sheet is modal; it goes first.
    if (auto* whatsNew = window->findChild<QAbstractButton*>(QStringLiteral("continueButton"));
        whatsNew && whatsNew->isVisible()) {
        whatsNew->click();
        settle();
    }
    EditorStore& store = session->store();
    FloatingPanelHost* host = window->findChild<FloatingPanelHost*>();
    ASSERT_NE(host, nullptr);

    // With nothing open the click reaches the clip, as the control for each panel below.
    {
        const auto point = uncoveredPointOf(QStringLiteral("clip3"), {});
        ASSERT_TRUE(point);
        clickWindowAt(*point);
        EXPECT_EQ(store.selectedClipIDs(), QSet<QString>{QStringLiteral("clip3")});
    }

    for (const char* flag : {"showGeneratorsPanel", "showEQPanel", "showAudioRoleMixer", "showGotoTimecodeHUD"}) {
        SCOPED_TRACE(flag);
        FloatingPanelFlags::setOpen(*session, QString::fromLatin1(flag), true, std::nullopt);
        settle();
        FloatingPanelFrame* frame = host->entry(QString::fromLatin1(flag));
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(frame->isVisible());
        const QList<QRect> covered{QRect(frame->mapTo(window.get(), QPoint(0, 0)), frame->size())};
        saveRenders(window.get(), QStringLiteral("click-through-%1").arg(QLatin1String(flag)));

        int clicked = 0;
        for (const QString& id : {QStringLiteral("clip0"), QStringLiteral("clip3"), QStringLiteral("clip5")}) {
            const auto point = uncoveredPointOf(id, covered);
            if (!point)
                continue;
            store.setSelectedClipIDs({});
            clickWindowAt(*point);
            EXPECT_EQ(store.selectedClipIDs(), QSet<QString>{id}) << id.toStdString();
            ++clicked;
        }
        EXPECT_GT(clicked, 0) << "some clip lies beside the panel";

        // A click inside the panel stays there: the clip under it is not picked.
        store.setSelectedClipIDs({QStringLiteral("clip1")});
        clickWindowAt(covered.first().center());
        EXPECT_EQ(store.selectedClipIDs(), QSet<QString>{QStringLiteral("clip1")});

        FloatingPanelFlags::setOpen(*session, QString::fromLatin1(flag), false, std::nullopt);
        settle();
    }
}

} // namespace
} // namespace oryn::test
