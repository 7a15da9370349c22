/*
 * Opens a project in a real main window, works in its editor, and checks what is left after going
 * back to the project browser. Both tests start alike: build the window, report its content as
 * shown, then open the selected project to get its session. Leaving happens in two steps: the
 * window drops the editor at once, while the screen, the session and a stream tied to it are
 * checked for deletion only after finishLeavingEditor. The second test adds a live broadcast and
 * answers the modal question that leaving then raises.
 */
#include "App/AppFixture.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/UI/LiveStreamLeaveQuestion.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/ORYNApp.h"
#include "App/UI/MainWindow.h"
#include "App/UI/OneProjectAppTest.h"
#include "App/UI/OpenedEditor.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/LiveStream/LiveStreamStore.h"
#include "Export/LiveStream/LiveStreamSession.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Security/InMemorySecretStore.h"
#include "Views/GalleryRender.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn::app {
namespace {

// Adds nothing to the base fixture, which supplies the app; it gives these tests a suite name of
// their own.
class MainWindowEditorTest : public test::OneProjectAppTest { };

TEST_F(MainWindowEditorTest, OpeningAProjectShowsTheEditorAndLeavingItClosesTheSession)
{
    MainWindow window(*app);
    app->windowContentShown();
    EditorSession* session = test::openSelectedProject(*app, window);
    ASSERT_NE(session, nullptr);
    auto* editor = qobject_cast<ORYNEditorLayout*>(window.screenWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(&editor->session(), session);
    // The window's zones and sheets are made over the turns after it opens.
    ASSERT_TRUE(QTest::qWaitFor([editor] { return editor->sheetsShown(); }, 600'000));
    // The editor's handlers fill their command slots once the project is in.
    EXPECT_TRUE(app->commandCenter().hasAction(QStringLiteral("importMedia")));
    EXPECT_TRUE(app->commandCenter().hasAction(QStringLiteral("exportProject")));
    // A slot that opens one of the window's sheets is live once that sheet is built.
    ASSERT_TRUE(app->commandCenter().call(QStringLiteral("showKeyboardHelp")));
    EXPECT_TRUE(session->windowState().showKeyboardHelp);
    // The command has so far been checked only through the window state. The sync brings the
    // layout in line with that state now, so the sheet can be looked up without waiting for an
    // event loop turn.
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

    // Taken while both objects still exist: a QPointer turns null when its object is destroyed,
    // whereas the raw session and editor pointers would dangle after the project is left.
    QPointer<QObject> sessionAlive(session);
    QPointer<QWidget> screen(editor);
    app->returnToProjectBrowser();
    EXPECT_EQ(window.screenName(), QStringLiteral("Project Browser"));
    EXPECT_EQ(window.editorSession(), nullptr);
    EXPECT_FALSE(app->commandCenter().hasAction(QStringLiteral("importMedia")));
    // The session goes with its screen, once that has been taken apart.
    ASSERT_TRUE(test::finishLeavingEditor(window));
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(sessionAlive.isNull());
}

// Closing the project or quitting while live asks first: "Cancel" keeps the
// project and the broadcast, "Stop Stream and Close" ends the stream, then closes.
TEST_F(MainWindowEditorTest, ClosingWhileLiveAsksAndCancelKeepsBoth)
{
    MainWindow window(*app);
    app->windowContentShown();
    EditorSession* session = test::openSelectedProject(*app, window);
    ASSERT_NE(session, nullptr);
    // The stream objects are handed these locals by pointer or reference, so the locals must
    // outlive them. The last leave below deletes the stream before the test returns.
    FakeScheduler liveClock;
    InMemorySecretStore liveSecrets;
    JobRegistry liveJobs{1};
    auto* stream = new LiveStreamStore(&liveSecrets, liveClock);
    auto* live = new LiveStreamSession(
        *stream, liveJobs, liveClock, [] { return std::optional<TimelineExportRequest>(); }, [] { return qint64(0); },
        nullptr, &session->store());
    // The store has to exist first to be passed to the session, so it is parented afterwards. As a
    // child it is deleted in the session's QObject base destructor, after the session's own
    // destructor body has run.
    stream->setParent(live);
    ASSERT_EQ(LiveStreamSession::existing(session->store()), live);
    stream->choosePlatform(StreamPlatform::twitch);
    StreamConfig config = stream->config();
    config.streamKey = QStringLiteral("k");
    stream->setConfig(config);
    ASSERT_TRUE(stream->startStream());

    // Answers the question when it shows: what it said, then the button named.
    QStringList asked;
    // Call this before the action that asks. The message box blocks its caller, and the zero timer
    // fires inside the box's own event loop, where it can read and click it. One round appends
    // three entries: title, detail, then the label of the stop button.
    const auto answer = [&](const char* button, const QString& shot = {}) {
        QTimer::singleShot(0, &window, [&asked, button, shot] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            asked << box->text() << box->informativeText();
            // Found by object name because the label changes with the action, "Stop Stream and
            // Close" or "Stop Stream and Quit".
            for (QAbstractButton* b : box->buttons())
                if (b->objectName() == QLatin1String("stopStream"))
                    asked << b->text();
            if (!shot.isEmpty())
                test::renderToGallery(box, shot);
            // The click dismisses the box, so reading its texts and rendering it come first.
            box->findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
        });
    };

    answer("keepStreaming", QStringLiteral("live-stream-close-question"));
    app->returnToProjectBrowser();
    EXPECT_EQ(asked,
              (QStringList{QStringLiteral("Stop the Live Stream?"),
                           QStringLiteral("You are live on Twitch. Closing the project ends the broadcast."),
                           QStringLiteral("Stop Stream and Close")}));
    EXPECT_EQ(window.editorSession(), session) << "Cancel keeps the project open";
    EXPECT_TRUE(stream->isLive()) << "and the broadcast going";

    // Without clearing, the new entries would land at 3 to 5 and value(1) would still read the
    // text about closing the project.
    asked.clear();
    answer("keepStreaming");
    // QWidget::close() returns false when the close event is refused, so the window stays usable
    // for the next round.
    EXPECT_FALSE(window.close());
    EXPECT_EQ(asked.value(1), QStringLiteral("You are live on Twitch. Quitting ORYN ends the broadcast."));
    EXPECT_EQ(asked.value(2), QStringLiteral("Stop Stream and Quit"));
    EXPECT_TRUE(stream->isLive());
    EXPECT_EQ(window.editorSession(), session);

    asked.clear();
    // The stream may be deleted while leaving, so its state is recorded on each change instead of
    // read afterwards. Starting from true makes the check fail if no change is ever signalled.
    QPointer<LiveStreamStore> ended(stream);
    bool endedLive = true;
    QObject::connect(stream, &LiveStreamStore::changed, &window, [&] {
        if (ended)
            endedLive = ended->isLive();
    });
    answer("stopStream");
    app->returnToProjectBrowser();
    // Three entries are exactly one question's worth.
    EXPECT_EQ(asked.size(), 3);
    EXPECT_FALSE(endedLive) << "the stream ended before the project closed";
    EXPECT_EQ(window.screenName(), QStringLiteral("Project Browser"));
    EXPECT_EQ(window.editorSession(), nullptr);
    ASSERT_TRUE(test::finishLeavingEditor(window));
    EXPECT_TRUE(ended.isNull()) << "the broadcast went with its project";

    // Nothing live, nothing asked.
    EXPECT_TRUE(app->mayLeaveEditor(true));
}

} // namespace
} // namespace oryn::app
