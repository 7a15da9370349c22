// The status line in the assembled editor window: it has a row of its own under the
// toolbar, so it covers no zone's controls (the sidebar's and the inspector's tab
// rows among them), and a success or a refusal goes by itself 3 s later on the
// window's clock while a warning stays until closed.

#include "App/Editor/UI/EditorLayoutTestFixture.h"
#include "App/Editor/UI/EditorTimelineZone.h"
#include "App/Editor/UI/EditorToolbarZone.h"
#include "App/Editor/UI/EditorViewerZone.h"
#include "App/Editor/UI/EditorZoneSlot.h"
#include "App/Editor/UI/ORYNWorkspaceStatusBanner.h"
#include "App/Editor/WorkspaceStatusBanner.h"

#include <QAbstractButton>
#include <QApplication>

namespace oryn {
namespace {

class StatusLine : public test::EditorLayoutTest {
protected:
    QRect inWindow(const QWidget* w) const { return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()); }

    /// Every zone's place in the window, by name.
    QList<std::pair<const char*, QRect>> zones()
    {
        return {{"toolbar", inWindow(window->toolbarZone())},     {"sidebar", inWindow(window->sidebarZone())},
                {"browser", inWindow(window->browserZone())},     {"viewer", inWindow(window->viewerZone())},
                {"inspector", inWindow(window->inspectorZone())}, {"timeline", inWindow(window->timelineZone())}};
    }

    void settle()
    {
        window->syncNow();
        QApplication::processEvents();
    }
};

TEST_F(StatusLine, CoversNoZoneAndMovesNone)
{
    for (const QSize size : {QSize(1440, 900), QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        openWindow(mediaProject(3), size);
        ASSERT_TRUE(waitForOpen());
        settle();
        const auto before = zones();
        for (const auto& [name, rect] : before)
            ASSERT_FALSE(rect.isEmpty()) << name;
        session->showStatus(QStringLiteral("Imported 3 files."), WorkspaceActionTone::success);
        settle();
        ORYNWorkspaceStatusBanner* line = window->statusBanner();
        ASSERT_TRUE(line->isVisible());
        const QRect shown = inWindow(line);
        EXPECT_EQ(shown.height(), ORYNWorkspaceStatusBanner::kHeight);
        EXPECT_EQ(shown.width(), window->width()) << "the line spans the window";
        EXPECT_EQ(shown.top(), inWindow(window->toolbarZone()).bottom() + 1) << "right under the toolbar";
        for (const auto& [name, rect] : zones())
            EXPECT_FALSE(shown.intersects(rect)) << "the status line covers the " << name;
        EXPECT_EQ(zones(), before) << "a zone moved when the line came";
        ASSERT_NE(line->closeButton(), nullptr);
        EXPECT_TRUE(shown.contains(inWindow(line->closeButton()))) << "the close button lies on the line";
        if (size == QSize(1440, 900))
            test::saveRenders(window.get(), QStringLiteral("status-line-1440x900"));
        line->closeButton()->click();
        settle();
        EXPECT_FALSE(line->isVisible());
        EXPECT_EQ(zones(), before) << "a zone moved when the line went";
        window.reset();
        actions.reset();
        session->close();
        session->waitForBackgroundWork();
        session.reset();
    }
}

TEST_F(StatusLine, ASuccessOrARefusalGoesAfter3sAWarningStays)
{
    openWindow(mediaProject(2), QSize(1440, 900));
    ASSERT_TRUE(waitForOpen());
    settle();
    // What the opening project reports over its first minutes (a suggested content
    // type, say) has had its say before the messages under test.
    clock.advance(10 * 60'000);
    settle();
    session->statusBanner().dismiss();
    struct Case {
        WorkspaceActionTone tone;
        bool goes;
    };
    for (const Case& c : {Case{WorkspaceActionTone::success, true}, Case{WorkspaceActionTone::blocked, true},
                          Case{WorkspaceActionTone::warning, false}, Case{WorkspaceActionTone::info, false}}) {
        SCOPED_TRACE(int(c.tone));
        session->showStatus(QStringLiteral("Message"), c.tone);
        settle();
        ORYNWorkspaceStatusBanner* line = window->statusBanner();
        ASSERT_TRUE(line->isVisible());
        clock.advance(2999);
        settle();
        EXPECT_TRUE(line->isVisible()) << "gone early";
        clock.advance(1);
        settle();
        EXPECT_EQ(line->isVisible(), !c.goes);
        clock.advance(60'000);
        settle();
        EXPECT_EQ(line->isVisible(), !c.goes) << "a minute later";
        if (line->isVisible()) {
            line->closeButton()->click();
            settle();
            EXPECT_FALSE(line->isVisible()) << "the close button closes it";
        }
    }
}

} // namespace
} // namespace oryn
