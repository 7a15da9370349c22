// Typed AI commands in the real window: their toasts (a success, a failure and a
// hostile, capped one) and the analysis strip of a long command, rendered at 1x
// and 2x; the timecode reaches the real clipboard.

#include "AI/Provider/AILearningConsentState.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/BackgroundProgress.h"
#include "Core/Store/EditorStore.h"
#include "EditorLayoutTestFixture.h"
#include "Views/Components/ORYNAIResultToast.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Components/WidgetSnapshot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using test::EditorLayoutTest;

void save(QWidget* widget, const QString& name)
{
    // Pending coalesced updates run first, then the events they post, so the picture shows the
    // settled layout.
    SyncCoalescer::flushAll();
    QCoreApplication::processEvents();
    const QString out = test::fixtureCacheDir() + u"/renders"_s;
    QDir().mkpath(out);
    for (const qreal dpr : {1.0, 2.0})
        EXPECT_TRUE(WidgetSnapshot::savePng(widget, out + QStringLiteral("/%1@%2x.png").arg(name).arg(int(dpr)), dpr));
}

class AICommandToastRender : public EditorLayoutTest {
protected:
    void SetUp() override
    {
        // The consent answer is stored before the window opens, so the window starts with that
        // question already decided.
        AILearningConsentStore::save(AILearningConsentState::declined, defaults);
        openWindow(mediaProject(3), QSize(1200, 760));
        ASSERT_TRUE(waitForOpen());
        // Switched off in the state and then synced, so the panel does not appear in the renders.
        session->updateWindowState([](EditorWindowState& w) { w.showWhatsNew = false; });
        window->syncNow();
    }
    // Looks the toast up anew on each call and gives null when none is shown, so callers sync the
    // window and assert on the result before using it.
    QLabel* toastMessage() const
    {
        auto* toast = qobject_cast<ORYNAIResultToast*>(window->aiToast());
        return toast ? toast->messageLabel() : nullptr;
    }
};

TEST_F(AICommandToastRender, ToastsOfTypedCommandsAndTheAnalysisStrip)
{
    AICommandRouter& router = AICommandRouter::of(*session);
    session->store().setSelectedClipIDs({u"clip1"_s});
    router.handleAICommand(u"improve sound"_s);
    // The command changes the session's state; this sync brings the toast into the widgets at
    // once.
    window->syncNow();
    ASSERT_NE(toastMessage(), nullptr);
    EXPECT_TRUE(toastMessage()->text().startsWith(u"Audio enhanced on"_s));
    // Lets the layout finish, since the height and width checks below need final geometry.
    QCoreApplication::processEvents();
    EXPECT_GE(toastMessage()->height(), toastMessage()->sizeHint().height()) << "the message is not cut off";
    EXPECT_LE(toastMessage()->sizeHint().width(), toastMessage()->width()) << "nor wrapped out of its lines";
    save(window.get(), u"ai-command-toast-success"_s);

    // A typed command's toast names the clips its edit changed, on one line.
    router.handleAICommand(u"mute clips 1 and 3"_s);
    window->syncNow();
    ASSERT_NE(toastMessage(), nullptr);
    EXPECT_EQ(toastMessage()->text(), u"Muted 2 clips: Interview A and Test Card."_s);
    QCoreApplication::processEvents();
    EXPECT_LE(toastMessage()->sizeHint().width(), toastMessage()->width()) << "the names are not wrapped out";
    save(window.get(), u"ai-command-toast-named"_s);

    // With nothing selected the command has no clip to work on and must answer with a failure
    // toast.
    session->store().setSelectedClipIDs({});
    router.handleAICommand(u"sample color"_s);
    window->syncNow();
    ASSERT_NE(toastMessage(), nullptr);
    EXPECT_EQ(toastMessage()->text(), u"Select a clip before sampling its color."_s);
    save(window.get(), u"ai-command-toast-failure"_s);

    // Built by hand and shown directly, without running a command. The name is 12 + 400 = 412
    // characters and the message 22 + 16 * 200 = 3222, both containing markup.
    AIEditResult hostile;
    hostile.success = false;
    hostile.appliedCommandName = u"<b>Trim</b>\n"_s + QString(400, u'x');
    hostile.message = u"<img src=x onerror=1> "_s + u"very long reply "_s.repeated(200);
    router.showAIToast(hostile);
    window->syncNow();
    ASSERT_NE(toastMessage(), nullptr);
    // Plain text makes the label show the tags as typed instead of rendering them as rich text.
    EXPECT_EQ(toastMessage()->textFormat(), Qt::PlainText);
    QCoreApplication::processEvents();
    // QRect::right() is the last column inside the rectangle, hence the extra 1: in a window 1200
    // wide, a toast ending at column 1179 leaves 1200 - 1179 - 1 = 20.
    EXPECT_EQ(window->width() - window->aiToast()->geometry().right() - 1, 20) << "in its corner";
    // The limits are checked on the stored result, so the text is already cut before a widget
    // reads it.
    EXPECT_LE(session->windowState().aiToastResult->message.size(), AICommandRouter::kMaxToastMessageLength);
    EXPECT_LE(session->windowState().aiToastResult->appliedCommandName.size(), 120);
    save(window.get(), u"ai-command-toast-capped"_s);

    session->progress().startAnalysis(u"Measuring loudness\u2026"_s);
    session->progress().setAnalysisProgress(0.42);
    window->syncNow();
    save(window.get(), u"ai-command-analysis-strip"_s);
    session->progress().endAnalysis();
}

TEST_F(AICommandToastRender, CopyTimecodePutsThePlayheadOnTheClipboard)
{
    // Events are processed after the seek so the window state's playhead timecode is current when
    // the command runs.
    session->store().seek(45);
    QCoreApplication::processEvents();
    AICommandRouter::of(*session).handleAICommand(u"copy timecode"_s);
    // Taken from the window state instead of being spelled out, so clipboard and toast must both
    // match the timecode the window holds.
    const QString timecode = session->windowState().playheadTimecode;
    EXPECT_EQ(QGuiApplication::clipboard()->text(), timecode);
    ASSERT_TRUE(session->windowState().aiToastResult);
    EXPECT_TRUE(session->windowState().aiToastResult->success);
    EXPECT_EQ(session->windowState().aiToastResult->message,
              QStringLiteral("Timecode %1 copied to clipboard.").arg(timecode));
}

} // namespace
} // namespace oryn
