// Closing the project or quitting when that would lose changes asks first: a
// read-only window with edits (or changes since a save that failed) is not closed
// unasked; "Cancel" keeps the window and its changes.

#include "App/Editor/UI/UnsavedChangesLeaveQuestion.h"
#include "App/AppFixture.h"
#include "App/Editor/EditorSession.h"
#include "App/HubFeatures/AutoSaveStore.h"
#include "App/ORYNApp.h"
#include "App/UI/MainWindow.h"
#include "App/UI/OneProjectAppTest.h"
#include "App/UI/OpenedEditor.h"
#include "Core/Engine/Project/ProjectLock.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/RecoveryKey.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/HeldProjectLock.h"
#include "support/PanelShots.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace oryn::app {
namespace {

using namespace Qt::StringLiterals;

// Drives the leave question through both ways out of an editor, closing the window and returning
// to the project browser, and checks what each button does to the session. A helper queues a click
// before the blocking call that raises the message box, and the fixture collects the box's texts
// for the test to compare. One case makes the window read-only with a lock held elsewhere; the
// other makes a save fail by changing the document on disk, then follows the discard through to
// the recovery data.
constexpr int kWaitMs = 600'000;

class UnsavedChangesLeaveQuestionTest : public test::OneProjectAppTest {
protected:
    /// Answers the question when it shows with the button named; records what it said.
    void answer(QWidget& window, const char* button)
    {
        // Must be queued before the call that asks: the modal box blocks its caller, and the zero
        // timer fires inside the box's own event loop, when it is the active modal widget.
        QTimer::singleShot(0, &window, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            asked << box->text() << box->informativeText();
            test::savePanelShots(box, u"leave-question-"_s + QString::fromLatin1(button));
            box->findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
        });
    }
    // Grows by two strings per answered box, text then informative text, so a size of 2 means
    // exactly one question; clear it before counting again.
    QStringList asked;
};

TEST_F(UnsavedChangesLeaveQuestionTest, QuittingAReadOnlyWindowWithChangesAsks)
{
    // Another editor, elsewhere, holds the project.
    const QString package = onDisk().first().filePath;
    // Taken before the project is opened, and held until the test ends, so the session comes up
    // read-only.
    const test::HeldProjectLock elsewhere(package, test::HeldProjectLock::elsewhere());
    ASSERT_TRUE(elsewhere.isHeld());
    MainWindow window(*app);
    app->windowContentShown();
    EditorSession* session = test::openSelectedProject(*app, window, kWaitMs);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(session->readOnlyReason());
    EXPECT_TRUE(app->mayLeaveEditor(true)) << "nothing changed: nothing asked";

    // An in-memory edit is enough to make leaving lossy here, since the read-only session is never
    // asked to save.
    session->store().commitProjectChange([](Project& p) { p.name = QStringLiteral("Harbour, recut"); });
    answer(window, "keepChanges");
    EXPECT_FALSE(window.close());
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], UnsavedChangesLeaveQuestion::title());
    EXPECT_TRUE(asked[1].contains(QStringLiteral("read-only"))) << asked[1].toStdString();
    EXPECT_EQ(window.editorSession(), session) << "Cancel keeps the window and its changes";

    asked.clear();
    answer(window, "keepChanges");
    app->returnToProjectBrowser();
    EXPECT_EQ(asked.size(), 2) << "closing the project asks too";
    EXPECT_EQ(window.editorSession(), session);

    asked.clear();
    answer(window, "discardChanges");
    app->returnToProjectBrowser();
    EXPECT_EQ(window.editorSession(), nullptr);
    ASSERT_TRUE(test::finishLeavingEditor(window));
}

TEST_F(UnsavedChangesLeaveQuestionTest, DiscardingTheChangesOfARefusedSaveIsTheAnswerToTheirRecovery)
{
    const QString package = onDisk().first().filePath;
    MainWindow window(*app);
    app->windowContentShown();
    EditorSession* session = test::openSelectedProject(*app, window, kWaitMs);
    ASSERT_NE(session, nullptr);
    ASSERT_FALSE(session->readOnlyReason());
    const QString projectID = session->store().project()->id;
    // The same key finds both the recovery folder and the undo log's unsaved steps checked at the
    // end.
    const QString key = RecoveryKey::of(projectID, package);
    const auto folder = AutoSaveStore::recoveryDirPath(key);
    ASSERT_TRUE(folder);
    // Another program saves the document: this window's saves are refused from now on.
    {
        // A trailing newline keeps the JSON valid while making the file differ from what this
        // window opened.
        QFile document(package + QStringLiteral("/nle_project.json"));
        ASSERT_TRUE(document.open(QIODevice::Append));
        document.write("\n");
    }
    session->store().commitProjectChange([](Project& p) { p.name = QStringLiteral("Harbour, recut"); });
    // The call returns true although the save is refused; the refusal only shows in
    // changesLostByClosing() once the background work has finished.
    ASSERT_TRUE(session->saveProject());
    session->waitForBackgroundWork();
    ASSERT_TRUE(session->changesLostByClosing());
    // Lets queued session writes finish, then flushes the undo log, so the checks that follow read
    // settled state.
    const auto settle = [&] {
        JobRegistry::serial(QStringLiteral("oryn.session.writes")).waitForIdle();
        CrashSafeUndoLog::flush();
    };

    // Keeping the changes answers nothing.
    answer(window, "keepChanges");
    app->returnToProjectBrowser();
    ASSERT_EQ(window.editorSession(), session);
    // Waiting matters for the emptiness check below: an answer still being written would otherwise
    // be missed.
    session->waitForBackgroundWork();
    settle();
    EXPECT_TRUE(AutoSaveStore::answerIn(*folder).isEmpty());

    // Throwing them away is the answer to their recovery too.
    answer(window, "discardChanges");
    app->returnToProjectBrowser();
    ASSERT_TRUE(test::finishLeavingEditor(window));
    settle();
    EXPECT_FALSE(AutoSaveStore::answerIn(*folder).isEmpty()) << "the recovery copies are answered";
    EXPECT_FALSE(CrashSafeUndoLog::unsavedSteps(key)) << "the thrown-away steps are not offered";
}

} // namespace
} // namespace oryn::app
