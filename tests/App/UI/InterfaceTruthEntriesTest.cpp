// Menu entries in the real window either do what they say or are disabled and say
// why in their tooltip.

#include "App/CommandLine.h"
#include "App/Editor/EditorWindowState.h"
#include "App/Editor/SessionReadouts.h"
#include "App/UI/AboutDialog.h"
#include "App/UI/EditorWindowFixture.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"

#include <QLabel>

namespace oryn::app {
namespace {

class InterfaceTruthEntries : public test::EditorWindowTest {
public:
    /// Every item of the bar, with the path that names it.
    QList<std::pair<QString, QAction*>> allItems() const
    {
        QList<std::pair<QString, QAction*>> out;
        const std::function<void(const QString&, QMenu*)> walk = [&](const QString& path, QMenu* menu) {
            Q_EMIT menu->aboutToShow();
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                const QString name = path + u'/' + action->text().section(u'\t', 0, 0).remove(u'&');
                if (action->menu())
                    walk(name, action->menu());
                else
                    out.append({name, action});
            }
        };
        for (QAction* top : window->menuBar()->actions())
            walk(QString(top->text()).remove(u'&'), top->menu());
        return out;
    }
};

TEST_F(InterfaceTruthEntries, EveryDisabledItemSaysWhyInItsTooltip)
{
    openEditor();
    int disabled = 0;
    for (const auto& [name, action] : allItems()) {
        if (action->isEnabled())
            continue;
        ++disabled;
        const QString tip = action->toolTip();
        EXPECT_FALSE(tip.isEmpty() || tip == action->text().section(u'\t', 0, 0).remove(u'&'))
            << name.toStdString() << " is disabled without a reason";
        // The window hosts every panel and command its menus name: none is off for want of one.
        EXPECT_FALSE(tip.contains(QStringLiteral("this build has no panel")))
            << name.toStdString() << ": " << tip.toStdString();
        EXPECT_NE(tip, QStringLiteral("Not available in this version of ORYN.")) << name.toStdString();
    }
    EXPECT_GT(disabled, 0);
    // In the browser the editor's items say what they need.
    app->returnToProjectBrowser();
    QAction* save = menuItem(QStringLiteral("File"), QStringLiteral("Save Project"));
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(save->toolTip(), QStringLiteral("Open a project to use this."));
}

TEST_F(InterfaceTruthEntries, AboutOpensFromTheHelpMenuOnEveryScreen)
{
    openEditor();
    for (const char* where : {"editor", "project browser"}) {
        SCOPED_TRACE(where);
        QAction* about = menuItem(QStringLiteral("Help"), QStringLiteral("About ORYN"));
        ASSERT_NE(about, nullptr);
        ASSERT_TRUE(about->isEnabled());
        about->trigger();
        QCoreApplication::processEvents();
        AboutDialog* box = window->aboutDialog();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->rowValue(QStringLiteral("Version")), versionText().section(u' ', 1));
        EXPECT_EQ(box->rowValue(QStringLiteral("Auth contract")), QStringLiteral("oryn.auth.v1"));
        EXPECT_TRUE(box->attribution()->text().endsWith(
            QStringLiteral("All other trademarks are the property of their respective owners.")));
        EXPECT_TRUE(box->attribution()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        box->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app->returnToProjectBrowser();
    }
}

TEST_F(InterfaceTruthEntries, ClipEntriesWorkWithSeveralClipsSelected)
{
    openEditor([this] { writeStoryline({60, 60, 60, 60}); });
    // Select All (Ctrl+A) selects the four clips, as a user does before a burn-in.
    press(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(store().selectedClipIDs().size(), 4);
    QAction* burnIn = menuItem(QStringLiteral("Modify"), QStringLiteral("Timecode Burn-In…"));
    ASSERT_NE(burnIn, nullptr);
    ASSERT_TRUE(burnIn->isEnabled());
    burnIn->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(status().startsWith(QStringLiteral("Select a clip"))) << status().toStdString();
    EXPECT_TRUE(session()->windowState().isFlagSet(QStringLiteral("showTimecodePanel")));
}

TEST_F(InterfaceTruthEntries, ScopesAndColourWheelsOpenForAClickedClip)
{
    openEditor([this] { writeStoryline({90, 90}); });
    TimelineCanvasView* canvas = find<TimelineCanvasView>();
    ASSERT_NE(canvas, nullptr);
    QPoint at;
    for (const ClipBox& box : canvas->geometry().entries())
        if (box.clipID == QLatin1String("clip1"))
            at = canvas->toViewport(box.rect.center()).toPoint();
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    ASSERT_EQ(store().selectedClipIDs(), QSet<QString>{QStringLiteral("clip1")});
    // The clip the inspector, viewer and clip panels act on is the clicked one.
    ASSERT_TRUE(SessionReadouts::selectedClip(*session()).has_value());
    EXPECT_EQ(SessionReadouts::selectedClip(*session())->id, QStringLiteral("clip1"));

    QAction* scopes = menuItem(QStringLiteral("View"), QStringLiteral("Video Scopes"));
    ASSERT_NE(scopes, nullptr);
    ASSERT_TRUE(scopes->isEnabled()) << scopes->toolTip().toStdString();
    scopes->trigger();
    // With the floating scopes panel landed, the menu item opens it (the viewer's
    // own strip stays on the timeline header's button).
    EXPECT_TRUE(session()->windowState().isFlagSet(QStringLiteral("showVideoScopesPanel")));

    QAction* wheels = menuItem(QStringLiteral("Modify"), QStringLiteral("Color Wheels…"));
    ASSERT_NE(wheels, nullptr);
    ASSERT_TRUE(wheels->isEnabled()) << wheels->toolTip().toStdString();
    wheels->trigger();
    EXPECT_TRUE(session()->windowState().showInspector);
    EXPECT_EQ(session()->windowState().inspectorTab, ORYNInspectorTab::video);
    EXPECT_FALSE(status().startsWith(QStringLiteral("Select a clip"))) << status().toStdString();

    // The colour board is a panel of its own now, enabled with a clip selected.
    QAction* board = menuItem(QStringLiteral("Modify"), QStringLiteral("Color Board…"));
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isEnabled()) << board->toolTip().toStdString();
}

} // namespace
} // namespace oryn::app
