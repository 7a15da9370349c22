// Leaving a project's editor spreads its work over the event loop's turns: the
// session closes on one turn, the editor's zones go one a turn after it, the rest of
// the screen and the session last, and the project browser is first drawn on a later
// turn still, so no single turn holds the window for more than one of them.

#include "App/AppFixture.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/UI/EditorTimelineZone.h"
#include "App/Editor/UI/EditorToolbarZone.h"
#include "App/Editor/UI/EditorViewerZone.h"
#include "App/Editor/UI/EditorZoneSlot.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/Launch/UI/ProjectBrowserView.h"
#include "App/Launch/UI/ProjectCardView.h"
#include "App/ORYNApp.h"
#include "App/UI/MainWindow.h"
#include "App/UI/OneProjectAppTest.h"
#include "App/UI/OpenedEditor.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

namespace oryn::app {
namespace {

/// Counts the event loop's turns: a zero-interval timer fires once per turn.
class TurnCounter : public QObject {
public:
    TurnCounter()
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { ++turns; });
        m_timer.start();
    }
    int turns = 0;

private:
    QTimer m_timer;
};

/// The turn of the first paint of a widget or of any widget inside it.
class FirstPaint : public QObject {
public:
    FirstPaint(const TurnCounter& counter, QEventLoop& loop)
        : m_counter(counter)
        , m_loop(loop)
    {
    }
    int turn = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && turn < 0) {
            turn = m_counter.turns;
            m_loop.quit();
        }
        return false;
    }

private:
    const TurnCounter& m_counter;
    QEventLoop& m_loop;
};

class MainWindowLeaveTurnsTest : public test::OneProjectAppTest { };

TEST_F(MainWindowLeaveTurnsTest, TheBrowserIsFirstDrawnOnATurnAfterTheEditorHasGone)
{
    MainWindow window(*app);
    window.show();
    app->windowContentShown();
    EditorSession* session = test::openSelectedProject(*app, window);
    ASSERT_NE(session, nullptr);
    QCoreApplication::processEvents();

    TurnCounter counter;
    int goneAt = -1;
    QObject::connect(session, &QObject::destroyed, [&] { goneAt = counter.turns; });
    const QPointer<QObject> sessionAlive(session);
    QEventLoop drawn;
    FirstPaint paint(counter, drawn);
    QTimer::singleShot(0, app.get(), [&] {
        app->returnToProjectBrowser();
        ProjectBrowserView* browser = window.projectBrowser();
        ASSERT_NE(browser, nullptr);
        browser->installEventFilter(&paint);
        for (QWidget* child : browser->findChildren<QWidget*>())
            child->installEventFilter(&paint);
    });
    QTimer::singleShot(60000, &drawn, &QEventLoop::quit);
    drawn.exec();

    ASSERT_GE(paint.turn, 0) << "the browser was never drawn";
    EXPECT_TRUE(sessionAlive.isNull()) << "the session outlived the browser's first paint";
    EXPECT_GT(paint.turn, goneAt) << "the editor went on the turn that drew the browser";
    EXPECT_EQ(window.editorSession(), nullptr);
    EXPECT_TRUE(window.updatesEnabled());
}

// The session closes after the editor is left, before any zone goes; then the zones
// go, each on a turn of its own, the last made first; the session is destroyed with
// the rest of the screen, after every zone.
TEST_F(MainWindowLeaveTurnsTest, TheEditorIsTakenApartOneZoneATurnAfterItsSessionCloses)
{
    MainWindow window(*app);
    window.show();
    app->windowContentShown();
    EditorSession* session = test::openSelectedProject(*app, window);
    ASSERT_NE(session, nullptr);
    auto* editor = qobject_cast<ORYNEditorLayout*>(window.screenWidget());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([editor] { return editor->sheetsShown(); }, 600'000));

    const std::map<QString, QPointer<QWidget>> zones{
        {QStringLiteral("toolbar"), editor->toolbarZone()},
        {QStringLiteral("viewer"), editor->viewerZone()},
        {QStringLiteral("timeline"), editor->timelineZone()},
        {QStringLiteral("browser"), editor->browserZone()->content()},
        {QStringLiteral("sidebar"), editor->sidebarZone()->content()},
        {QStringLiteral("inspector"), editor->inspectorZone()->content()},
    };
    for (const auto& [name, zone] : zones)
        ASSERT_FALSE(zone.isNull()) << name.toStdString();

    TurnCounter counter;
    std::map<QString, int> goneAt;
    std::map<QString, bool> openWhenGone;
    for (const auto& [name, zone] : zones)
        QObject::connect(zone.data(), &QObject::destroyed, [&, name] {
            goneAt[name] = counter.turns;
            openWhenGone[name] = session->isOpen();
        });
    int sessionGoneAt = -1;
    QObject::connect(session, &QObject::destroyed, [&] { sessionGoneAt = counter.turns; });
    int leftAt = -1;
    QTimer::singleShot(0, app.get(), [&] {
        leftAt = counter.turns;
        app->returnToProjectBrowser();
        EXPECT_TRUE(session->isOpen()) << "the session closes on a later turn, not inside the click";
        EXPECT_TRUE(window.isLeavingEditor());
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return sessionGoneAt >= 0; }, 600'000));
    EXPECT_FALSE(window.isLeavingEditor());

    ASSERT_GE(leftAt, 0);
    QList<int> turns;
    for (const auto& [name, turn] : goneAt) {
        EXPECT_GT(turn, leftAt) << name.toStdString() << " went on the turn the editor was left";
        EXPECT_FALSE(openWhenGone[name]) << name.toStdString() << " went before its session closed";
        EXPECT_LT(turn, sessionGoneAt) << name.toStdString() << " outlived its session";
        turns.append(turn);
    }
    ASSERT_EQ(turns.size(), qsizetype(zones.size()));
    std::sort(turns.begin(), turns.end());
    EXPECT_EQ(std::adjacent_find(turns.begin(), turns.end()), turns.end()) << "two zones went on one turn";
    // The last made first: the inspector and the browser's column before the timeline,
    // the timeline before the viewer, the viewer before the toolbar.
    EXPECT_LT(goneAt[QStringLiteral("inspector")], goneAt[QStringLiteral("timeline")]);
    EXPECT_LT(goneAt[QStringLiteral("sidebar")], goneAt[QStringLiteral("browser")]);
    EXPECT_LT(goneAt[QStringLiteral("browser")], goneAt[QStringLiteral("timeline")]);
    EXPECT_LT(goneAt[QStringLiteral("timeline")], goneAt[QStringLiteral("viewer")]);
    EXPECT_LT(goneAt[QStringLiteral("viewer")], goneAt[QStringLiteral("toolbar")]);
}

// An editor left before its zones have all been made makes none of the rest: it
// is taken apart as it stands, its session with it.
TEST_F(MainWindowLeaveTurnsTest, AnEditorLeftBeforeItHasFilledMakesNoMoreZones)
{
    MainWindow window(*app);
    window.show();
    app->windowContentShown();
    app->openSelectedProject();
    auto* editor = qobject_cast<ORYNEditorLayout*>(window.screenWidget());
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(editor->hasTimelineZone());
    const QPointer<ORYNEditorLayout> alive(editor);
    const QPointer<EditorSession> session(window.editorSession());
    ASSERT_FALSE(session.isNull());

    app->returnToProjectBrowser();
    for (int turn = 0; alive && turn < 200; ++turn) {
        EXPECT_FALSE(alive->hasTimelineZone()) << "turn " << turn;
        EXPECT_FALSE(alive->sheetsShown()) << "turn " << turn;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(session.isNull());
    EXPECT_FALSE(window.isLeavingEditor());
    // The window draws again on the turn after the editor is gone.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.updatesEnabled());
}

// Opening another project from inside the editor closes this one first: the one
// being taken apart over the next turns leaves the new editor's commands bound.
TEST_F(MainWindowLeaveTurnsTest, AProjectOpenedRightAfterLeavingKeepsItsCommands)
{
    const QUuid second = newProject(QStringLiteral("Lighthouse")).id;
    MainWindow window(*app);
    window.show();
    app->windowContentShown();
    const auto harbour = std::find_if(app->projectCatalog().cbegin(), app->projectCatalog().cend(),
                                      [](const ProjectCatalogItem& p) { return p.name == QStringLiteral("Harbour"); });
    ASSERT_NE(harbour, app->projectCatalog().cend());
    app->openProject(harbour->id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.editorSession() && !window.editorSession()->isProjectLoading(); },
                                600'000));
    EditorSession* first = window.editorSession();
    ASSERT_TRUE(app->commandCenter().hasAction(QStringLiteral("importMedia")));
    const QPointer<EditorSession> firstAlive(first);

    // What the editor's "open project" does: leave, then open on the next turn.
    app->returnToProjectBrowser();
    QTimer::singleShot(0, app.get(), [&] { app->openProject(second); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.editorSession() && firstAlive.isNull(); }, 600'000));
    EditorSession* next = window.editorSession();
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([next] { return !next->isProjectLoading(); }, 600'000));
    EXPECT_TRUE(next->isOpen());
    EXPECT_TRUE(app->commandCenter().hasAction(QStringLiteral("importMedia")))
        << "the editor left before it unbound the new editor's commands";
    EXPECT_TRUE(test::finishLeavingEditor(window));
}

// The browser that opened the editor waits hidden and comes back when the editor
// closes, listing the catalog as it is then; a project made meanwhile is in it.
TEST_F(MainWindowLeaveTurnsTest, GoingBackShowsTheBrowserThatOpenedTheEditorWithTheCatalogAsItIsNow)
{
    MainWindow window(*app);
    window.show();
    app->windowContentShown();
    const QPointer<ProjectBrowserView> browser(window.projectBrowser());
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->cards().size(), 1);

    EditorSession* session = test::openSelectedProject(*app, window);
    ASSERT_NE(session, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(browser.isNull());
    EXPECT_FALSE(browser->isVisibleTo(&window));
    EXPECT_EQ(window.projectBrowser(), nullptr);

    newProject(QStringLiteral("Lighthouse"));
    app->returnToProjectBrowser();
    EXPECT_EQ(window.projectBrowser(), browser.data());
    EXPECT_TRUE(browser->isVisibleTo(&window));
    QStringList names;
    for (ProjectCardView* card : browser->cards())
        names.append(card->project().name);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Harbour"), QStringLiteral("Lighthouse")}));
    // The window draws again once the editor is gone.
    ASSERT_TRUE(test::finishLeavingEditor(window));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.updatesEnabled());
    const QString shots = test::fixtureCacheDir() + QStringLiteral("/renders");
    QDir().mkpath(shots);
    EXPECT_TRUE(WidgetSnapshot::savePng(&window, shots + QStringLiteral("/browser-after-editor.png"), 1.0));
    EXPECT_TRUE(WidgetSnapshot::savePng(&window, shots + QStringLiteral("/browser-after-editor@2x.png"), 2.0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.editorSession(), nullptr);
    EXPECT_FALSE(browser.isNull());
}

} // namespace
} // namespace oryn::app
