#include "App/AppFixture.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorShellActions.h"
#include "App/Editor/Wiring/EditorCommandWiring.h"
#include "App/EditorCommandCenter.h"
#include "App/ORYNApp.h"
#include "App/UI/MainWindow.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn::app {
namespace {

// The real menu bar over a wired session: items whose slot is empty are greyed,
// the others enabled, and both stay readable on the dark theme.
class WiredMenus : public test::AppTest {
public:
    std::unique_ptr<ORYNApp> app;
    JobRegistry jobs;
    std::unique_ptr<EditorSession> session;
    std::unique_ptr<EditorShellActions> shell;
    EditorWiringContext context;

    void SetUp() override
    {
        AppTest::SetUp();
        newProject(QStringLiteral("Wired Film"));
        app = make();
        app->windowContentShown();
        app->openSelectedProject();
        // The editor's route may come a moment later on a busy machine; items ruled
        // by it are greyed until then.
        ASSERT_TRUE(QTest::qWaitFor([this] { return app->isWorkspaceRoute(); }, 600'000));
        EditorSessionServices services;
        services.scheduler = &scheduler;
        services.defaults = &defaults();
        services.jobs = &jobs;
        session = std::make_unique<EditorSession>(EditorSessionOptions{}, services);
        shell = std::make_unique<EditorShellActions>(*session);
        context.shellActions = shell.get();
        // Only the panels of the View menu's first group exist in this picture.
        context.panelAvailable = [](const QString& flag) { return flag == QStringLiteral("showRolesEditor"); };
        wireEditorCommands(*session, app->commandCenter(), context);
    }

    void TearDown() override
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        unwireEditorCommands(app->commandCenter(), context);
        shell.reset();
        session.reset();
        jobs.shutdown();
        AppTest::TearDown();
    }
};

QMenu* menuTitled(MainWindow& window, const QString& plainTitle)
{
    for (QAction* action : window.menuBar()->actions())
        if (QString(action->text()).remove(u'&') == plainTitle)
            return action->menu();
    return nullptr;
}

TEST_F(WiredMenus, ItemsWithoutAHandlerAreGreyedWhenTheMenuOpens)
{
    MainWindow window(*app);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window's own editor binds its commands once its project has loaded; the
    // menus are read after that, as a user would open them.
    if (EditorSession* own = window.editorSession()) {
        ASSERT_TRUE(QTest::qWaitFor([own] { return !own->isProjectLoading(); }, 600'000));
    }
    const QString out = test::fixtureCacheDir() + QStringLiteral("/renders");
    QDir().mkpath(out);
    // Menus fill up as panels land: the greying is checked item by item.
    for (const char* title : {"File", "Clip", "View", "Window", "Modify"}) {
        QMenu* menu = menuTitled(window, QString::fromLatin1(title));
        ASSERT_NE(menu, nullptr);
        menu->popup(window.menuBar()->mapToGlobal(QPoint(0, window.menuBar()->height())));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        int enabled = 0;
        for (QAction* action : menu->actions()) {
            const QString slot = action->data().toString();
            if (action->isSeparator() || action->menu() || slot.isEmpty())
                continue;
            if (slot == QStringLiteral("setClipAppearance"))
                continue; // the appearance items call the argument slot
            EXPECT_EQ(action->isEnabled(), app->commandCenter().hasAction(slot)) << slot.toStdString();
            enabled += action->isEnabled() ? 1 : 0;
        }
        EXPECT_GT(enabled, 0) << title;
        for (const qreal dpr : {1.0, 2.0}) {
            const QString suffix = dpr > 1 ? QStringLiteral("@2x.png") : QStringLiteral(".png");
            const QImage image = WidgetSnapshot::render(menu, dpr);
            ASSERT_TRUE(
                image.save(out + QStringLiteral("/wired-menu-") + QString::fromLatin1(title).toLower() + suffix));
        }
        menu->close();
    }
    // An item whose slot the editor leaves empty is greyed the next time its menu opens.
    ASSERT_TRUE(app->commandCenter().setAction(QStringLiteral("openReferenceWindow"), {}));
    QMenu* file = menuTitled(window, QStringLiteral("File"));
    ASSERT_NE(file, nullptr);
    Q_EMIT file->aboutToShow();
    int greyed = 0;
    for (QAction* action : file->actions())
        if (action->data().toString() == QStringLiteral("openReferenceWindow")) {
            EXPECT_FALSE(action->isEnabled());
            ++greyed;
        }
    EXPECT_EQ(greyed, 1);
}

} // namespace
} // namespace oryn::app
