#include "App/UI/MainWindow.h"
#include "App/Editor/EditorSession.h"
#include "App/UI/WindowPlacement.h"

#include "App/AppFixture.h"
#include "App/ORYNApp.h"
#include "Core/Input/ShortcutRouter.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Creator/CreatorOSDashboard.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn::app {
namespace {

class MainWindowTest : public test::AppTest {
public:
    std::unique_ptr<ORYNApp> app;

    void SetUp() override
    {
        AppTest::SetUp();
        newProject(QStringLiteral("Launch Film"));
        app = make();
    }
};

class MainWindowRoutes : public MainWindowTest { };

QMenu* topMenu(MainWindow& window, const QString& title)
{
    for (QAction* action : window.menuBar()->actions())
        if (QString(action->text()).remove(u'&') == title)
            return action->menu();
    return nullptr;
}

TEST_F(MainWindowRoutes, OpensTitledWithItsMinimumSizeAndFullMenuBar)
{
    MainWindow window(*app);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ORYN"));
    // Never more than the screen offers, never more than the window's own minimum.
    const QSize available = window.screen()->availableGeometry().size();
    EXPECT_LE(window.minimumWidth(), std::min(available.width(), WindowPlacement::kMinimum.width()));
    EXPECT_LE(window.minimumHeight(), WindowPlacement::kMinimum.height());
    QStringList titles;
    for (QAction* action : window.menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{"&File", "E&dit", "&View", "&Clip", "M&ark", "&Modify", "A&I", "Wi&ndow", "&Help"}));
    EXPECT_TRUE(window.textOnlyShortcuts().contains(QStringLiteral("Modify/Change Duration…")));
}

TEST_F(MainWindowRoutes, ShowsScreensByRouteAndTogglesEditorItems)
{
    MainWindow window(*app);
    EXPECT_EQ(window.screenName(), QStringLiteral("Project Browser"));
    QMenu* clip = topMenu(window, QStringLiteral("Clip"));
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->actions().first()->isEnabled());

    app->windowContentShown();
    // An item is enabled only while its slot holds a handler.
    app->commandCenter().setAction(clip->actions().first()->data().toString(), [] {});
    app->openSelectedProject();
    EXPECT_EQ(window.screenName(), QStringLiteral("Editor — Launch Film"));
    EXPECT_TRUE(clip->actions().first()->isEnabled());

    // The session binds its own handlers once its project is read; the test's goes in after.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.editorSession() && !window.editorSession()->isProjectLoading(); },
                                ::oryn::test::kHangBoundMs));
    QCoreApplication::processEvents();
    int saves = 0;
    app->commandCenter().setAction(QStringLiteral("saveProject"), [&] { ++saves; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);

    app->returnToProjectBrowser();
    EXPECT_EQ(window.screenName(), QStringLiteral("Project Browser"));
    EXPECT_FALSE(clip->actions().first()->isEnabled());
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
}

TEST_F(MainWindowRoutes, TheCreatorDashboardRouteShowsCreatorOSWithItsWayToTheProjects)
{
    defaults().setBool(QStringLiteral("oryn.launch.creatorDashboard.v1"), true);
    auto dashboardApp = make();
    MainWindow window(*dashboardApp);
    ASSERT_EQ(window.screenName(), QStringLiteral("Creator Dashboard"));
    auto* screen = qobject_cast<CreatorOSDashboard*>(window.screenWidget());
    ASSERT_NE(screen, nullptr);
    auto* projects = screen->findChild<QPushButton*>(QStringLiteral("openProjectBrowser"));
    ASSERT_NE(projects, nullptr);
    projects->click();
    EXPECT_EQ(window.screenName(), QStringLiteral("Project Browser"));
}

// True when the area holds drawn text: pixels that stand well apart from its own
// background (light text on the dark theme).
bool hasInk(const QImage& image, const QRect& area)
{
    const QRect inside = area.intersected(image.rect());
    if (inside.isEmpty())
        return false;
    const int background = qGray(image.pixel(inside.topLeft()));
    int ink = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ink += std::abs(background - qGray(image.pixel(x, y))) > 80 ? 1 : 0;
    return ink >= 3;
}

// Sends one drop of `mime` onto the window; true when the window took it.
bool dropOnto(MainWindow& window, QMimeData& mime)
{
    const QPointF centre = QRectF(window.rect()).center();
    QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

TEST_F(MainWindowRoutes, TheBrowserTakesDroppedPackagesAndRefusesEverythingElse)
{
    app->windowContentShown();
    MainWindow window(*app);

    QMimeData image;
    image.setImageData(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_FALSE(dropOnto(window, image));

    QMimeData movie;
    movie.setText(root() + QStringLiteral("/clip.mov"));
    EXPECT_TRUE(dropOnto(window, movie));
    scheduler.advance(0);
    EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Drop a valid .orynproj package."));
    EXPECT_EQ(app->projectCatalog().size(), 1);

    QMimeData package;
    package.setUrls({QUrl::fromLocalFile(makePackage(QStringLiteral("in/Dropped.orynproj")))});
    EXPECT_TRUE(dropOnto(window, package));
    scheduler.advance(0);
    EXPECT_EQ(window.screenName(), QStringLiteral("Editor — Dropped"));

    // The editor is no drop target.
    QMimeData again;
    again.setUrls({QUrl::fromLocalFile(makePackage(QStringLiteral("in/Second.orynproj")))});
    EXPECT_FALSE(dropOnto(window, again));
    scheduler.advance(0);
    EXPECT_EQ(app->projectCatalog().size(), 2);
}

TEST_F(MainWindowRoutes, RendersWithMenuBarAndOpenMenusToPng)
{
    app->windowContentShown();
    app->openSelectedProject();
    MainWindow window(*app);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString out = test::fixtureCacheDir() + QStringLiteral("/renders");
    QDir().mkpath(out);
    const QString file = out + QStringLiteral("/main-window.png");
    ASSERT_TRUE(WidgetSnapshot::savePng(&window, file, 1.0));

    // The picture holds the bar: every top-level title is drawn where the bar places it.
    const QImage image(file);
    ASSERT_EQ(image.size(), window.size());
    QMenuBar* bar = window.menuBar();
    ASSERT_FALSE(bar->isNativeMenuBar());
    const QPoint barOrigin = bar->mapTo(&window, QPoint(0, 0));
    QStringList drawn;
    for (QAction* action : bar->actions())
        if (hasInk(image, bar->actionGeometry(action).translated(barOrigin)))
            drawn << QString(action->text()).remove(u'&');
    EXPECT_EQ(drawn, (QStringList{"File", "Edit", "View", "Clip", "Mark", "Modify", "AI", "Window", "Help"}));
    // Below the bar: the screen of the route, here the editor's placeholder.
    EXPECT_TRUE(hasInk(image, QRect(0, bar->height(), image.width(), image.height() - bar->height())));

    for (const QString& title : {QStringLiteral("File"), QStringLiteral("Clip")}) {
        QMenu* menu = topMenu(window, title);
        ASSERT_NE(menu, nullptr);
        menu->adjustSize();
        EXPECT_TRUE(WidgetSnapshot::savePng(
            menu, out + QStringLiteral("/menu-") + title.toLower() + QStringLiteral(".png"), 1.0));
    }
}

} // namespace
} // namespace oryn::app
