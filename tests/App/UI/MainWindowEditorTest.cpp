#include "App/AppFixture.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/ORYNApp.h"
#include "App/UI/MainWindow.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn::app {
namespace {

class MainWindowEditorTest : public test::AppTest {
public:
    std::unique_ptr<ORYNApp> app;

    void SetUp() override
    {
        AppTest::SetUp();
        newProject(QStringLiteral("Harbour"));
        app = make();
    }
};

TEST_F(MainWindowEditorTest, OpeningAProjectShowsTheEditorAndLeavingItClosesTheSession)
{
    MainWindow window(*app);
    app->windowContentShown();
    app->openSelectedProject();
    auto* editor = qobject_cast<ORYNEditorLayout*>(window.screenWidget());
    ASSERT_NE(editor, nullptr);
    EditorSession* session = window.editorSession();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(&editor->session(), session);
    if (session->isProjectLoading()) {
        QSignalSpy opened(session, &EditorSession::projectOpened);
        ASSERT_TRUE(opened.wait(60000));
    }
    // The editor's handlers fill their command slots once the project is in.
    EXPECT_TRUE(app->commandCenter().hasAction(QStringLiteral("importMedia")));
    EXPECT_TRUE(app->commandCenter().hasAction(QStringLiteral("exportProject")));
    // A slot that opens one of the window's sheets is live once that sheet is built.
    ASSERT_TRUE(app->commandCenter().call(QStringLiteral("showKeyboardHelp")));
    EXPECT_TRUE(session->windowState().showKeyboardHelp);
    editor->syncNow();
    EXPECT_NE(editor->presentedSheet(QStringLiteral("showKeyboardHelp")), nullptr);
    EXPECT_TRUE(app->commandCenter().call(QStringLiteral("showProjectProperties")));
    EXPECT_TRUE(session->windowState().showProjectProperties);
    // The notes sheet is kept with the package and closes with its own "Done".
    session->updateWindowState([](EditorWindowState& w) { w.showProjectProperties = w.showKeyboardHelp = false; });
    ASSERT_TRUE(app->commandCenter().call(QStringLiteral("showProjectNotesPanel")));
    editor->syncNow();
    QWidget* notes = editor->presentedSheet(QStringLiteral("showProjectNotesPanel"));
    ASSERT_NE(notes, nullptr);
    auto* done = notes->findChild<QPushButton*>(QStringLiteral("notesDone"));
    ASSERT_NE(done, nullptr);
    done->click();
    EXPECT_FALSE(session->windowState().showProjectNotesPanel);

    QPointer<QObject> sessionAlive(session);
    QPointer<QWidget> screen(editor);
    app->returnToProjectBrowser();
    EXPECT_EQ(window.screenName(), QStringLiteral("Project Browser"));
    EXPECT_EQ(window.editorSession(), nullptr);
    EXPECT_FALSE(app->commandCenter().hasAction(QStringLiteral("importMedia")));
    // The session goes with its screen, once that has been deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(sessionAlive.isNull());
}

} // namespace
} // namespace oryn::app
