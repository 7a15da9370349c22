// Leaving a project's editor spreads its work over the event loop's turns: the
// editor's screen and session go on one turn, the project browser is first drawn
// on a later one, so no single turn holds the window for both.

#include "App/AppFixture.h"
#include "App/Editor/EditorSession.h"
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
#include <QTimer>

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
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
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
