// A recovery offer the user has answered stays answered: a real editor is killed,
// the next launch offers its work and the user discards it (or the user throws
// changes away through the leave question); no launch after that offers it again,
// whether the answering window quit cleanly or crashed in turn.

#include "App/Editor/ReadOnlyFixture.h"

#include <QProcess>

using namespace oryn;
using namespace oryn::test;

namespace {

/// Helper modes: each runs only in a child started with its role in the environment.
class RecoveryAnswerChild : public ReadOnlyTest {
protected:
    /// "offer none", or "offer <clips>: <the banner's text>".
    static QByteArray offerLine(const EditorSession& session)
    {
        const auto& offer = session.pendingRecovery();
        if (!offer)
            return "offer none";
        return "offer " + QByteArray::number(offer->clipCount()) + ": " + offer->describe().toUtf8();
    }
};

/// Opens the project as a new launch does, says what it offers, answers Discard
/// when it offers anything, and quits cleanly, or waits to be killed.
TEST_F(RecoveryAnswerChild, Looks)
{
    if (!isRole("looker") && !isRole("discarder"))
        GTEST_SKIP() << "helper mode of the recovery answer tests";
    EditorSession& session = openSession();
    sayToParent(offerLine(session));
    if (qgetenv(kRoleEnv) == "discarder")
        session.discardRecovery();
    settle();
    sayToParent("answered");
    if (heardFromParent() != "quit")
        return;
    m_session.reset();
    settle();
    sayToParent("closed");
}

/// Edits while another program replaces the project file, so the saves are
/// refused; the user then quits through the leave question's "Discard Changes".
TEST_F(RecoveryAnswerChild, DiscardsChangesAtQuit)
{
    if (!isRole("quitter"))
        GTEST_SKIP() << "helper mode of the recovery answer tests";
    EditorSession& session = openSession();
    ASSERT_FALSE(session.readOnlyReason());
    {
        QFile document(documentPath());
        ASSERT_TRUE(document.open(QIODevice::Append));
        document.write("\n");
    }
    deleteFirstClip(session);
    m_clock.advance(EditorSession::kAutoSaveDelayMs);
    settle();
    ASSERT_TRUE(session.changesLostByClosing()) << "the save was refused, so quitting asks";
    session.discardChangesAtClose();
    m_session.reset();
    settle();
    sayToParent("closed");
}

class RecoveryOfferAnswered : public ReadOnlyTest {
protected:
    /// The project the killed editor worked on: a title above the storyline of each timeline.
    void writeTitledPackage()
    {
        writePackage(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("a"), 0, 30)},
                                       {connected(QStringLiteral("title1"), 0, 30, QStringLiteral("a"))}),
                              timeline(QStringLiteral("T2"), {clip(QStringLiteral("b"), 0, 30)},
                                       {connected(QStringLiteral("title2"), 0, 30, QStringLiteral("b"))})}));
    }

    /// Runs a launch in `role`: what it offered; it then quits cleanly or is killed.
    QByteArray launch(const char* role, bool quitsCleanly)
    {
        QProcess child;
        startChild(child, role, "Looks", "RecoveryAnswerChild");
        const QByteArray offered = awaitLine(child, "offer ");
        EXPECT_EQ(awaitLine(child, "answered"), "answered") << child.readAllStandardError().toStdString();
        if (quitsCleanly) {
            child.write("quit\n");
            EXPECT_EQ(awaitLine(child, "closed"), "closed") << child.readAllStandardError().toStdString();
        } else {
            child.kill();
        }
        EXPECT_TRUE(child.waitForFinished(kWaitMs));
        return offered;
    }

    /// Marks the last run as one that did not end cleanly, as a crash leaves it.
    void markLastRunUnclean()
    {
        useFolder(m_dir->path());
        m_defaults->setBool(QLatin1String(EditorSession::kCleanShutdownKey), false);
    }
};

} // namespace

TEST_F(RecoveryOfferAnswered, NoLaunchAfterTheAnswerOffersTheAnsweredWorkAgain)
{
    struct Case {
        const char* what;
        /// The killed editor's work is answered by Discard in the banner (else by
        /// the leave question of a window whose saves were refused).
        bool killedEditor;
        /// The window that answered quits cleanly (else it is killed too).
        bool answererQuitsCleanly;
    };
    const Case cases[] = {
        {"Discard, then a clean quit", true, true},
        {"Discard, then that window crashes", true, false},
        {"Discard Changes and Quit after a refused save", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_session.reset();
        settle();
        for (const QString& folder : {QStringLiteral("data"), QStringLiteral("undo")})
            QDir(m_dir->path() + u'/' + folder).removeRecursively();
        QFile::remove(m_dir->path() + QStringLiteral("/defaults.ini"));
        writeTitledPackage();
        if (c.killedEditor) {
            killEditorAfter(3);
            const QByteArray offered = launch("discarder", c.answererQuitsCleanly);
            // Three edits added a clip to each storyline: 4 clips and a title.
            EXPECT_TRUE(offered.startsWith("offer 5: ")) << offered.toStdString();
            EXPECT_TRUE(offered.contains("5 clips")) << "the banner counts every lane: " << offered.toStdString();
        } else {
            QProcess quitter;
            startChild(quitter, "quitter", "DiscardsChangesAtQuit", "RecoveryAnswerChild");
            ASSERT_EQ(awaitLine(quitter, "closed"), "closed") << quitter.readAllStandardError().toStdString();
            ASSERT_TRUE(quitter.waitForFinished(kWaitMs));
        }
        // Three launches after the answer, the middle one as after a crash of the
        // one before: none offers what was answered.
        for (int launchNumber = 1; launchNumber <= 3; ++launchNumber) {
            SCOPED_TRACE(launchNumber);
            if (launchNumber == 2)
                markLastRunUnclean();
            EXPECT_EQ(launch("looker", true).toStdString(), "offer none");
        }
    }
}

TEST_F(RecoveryOfferAnswered, WorkAfterTheAnswerIsOfferedAfterTheNextCrash)
{
    // The answer settles the copies it was given, not what comes later.
    writeTitledPackage();
    killEditorAfter(1);
    const QByteArray answered = launch("discarder", true);
    ASSERT_TRUE(answered.startsWith("offer 3: ")) << answered.toStdString();
    killEditorAfter(1);
    const QByteArray offered = launch("looker", true);
    EXPECT_TRUE(offered.startsWith("offer ")) << offered.toStdString();
    EXPECT_NE(offered.toStdString(), "offer none");
}
