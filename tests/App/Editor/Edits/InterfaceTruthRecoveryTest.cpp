// Killed right after an edit: the next open offers what the crash-safe log holds
// and the saved project lacks, and restoring it brings the edits back, whether
// or not a recovery snapshot made it to disk before the kill.

#include "App/Editor/Edits/TimelineEditActions.h"
#include "App/Editor/SessionFixture.h"
#include "App/Editor/ShellEditHandlers.h"
#include "App/EditorCommandCenter.h"
#include "App/HubFeatures/AutoSaveStore.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Learning/StyleMatchHistoryStore.h"
#include "Core/Store/CrashSafeUndoLog.h"

#include <QCoreApplication>
#include <QProcess>

#include <csignal>

using namespace oryn;
using namespace oryn::test;

namespace {

constexpr const char* kRootEnv = "ORYN_KILL_AFTER_EDIT_ROOT";
constexpr const char* kRoundEnv = "ORYN_KILL_AFTER_EDIT_ROUND";
const QList<qint64> kCuts{45, 15, 75};

/// What round `round` does before the kill: blades at the first 1–3 cuts, and
/// every fourth round undoes the last one.
struct RoundPlan {
    QList<qint64> cuts;
    bool undoLast = false;
    static RoundPlan of(int round) { return {kCuts.mid(0, 1 + round % 3), round % 4 == 3}; }
    QList<qint64> kept() const { return undoLast ? cuts.mid(0, cuts.size() - 1) : cuts; }
};

/// The storyline's spans of the three 30-frame clips after cutting at `cuts`.
QList<std::pair<qint64, qint64>> spansAfter(QList<qint64> cuts)
{
    cuts += QList<qint64>{0, 30, 60, 90};
    std::sort(cuts.begin(), cuts.end());
    QList<std::pair<qint64, qint64>> spans;
    for (qsizetype i = 0; i + 1 < cuts.size(); ++i)
        spans.append({cuts[i], cuts[i + 1] - cuts[i]});
    return spans;
}

class InterfaceTruthRecovery : public SessionTest {
protected:
    /// The recovery folder's place taken by a file: no snapshot can land, as when
    /// the kill comes before the snapshot of the edit is written.
    QString snapshotBlocker() const
    {
        return *StandardLocations::applicationSupport(u"recovery") + u'/' + recoveryKey();
    }
};

// Helper mode of the loop below: opens the parent's package, edits through the
// editor's own slots and dies as soon as the edits are in the log's file.
TEST_F(InterfaceTruthRecovery, HelperEditThenDie)
{
    const QByteArray root = qgetenv(kRootEnv);
    if (root.isEmpty())
        GTEST_SKIP() << "helper mode of the kill loop";
    const RoundPlan plan = RoundPlan::of(qEnvironmentVariableIntValue(kRoundEnv));
    m_dir->remove();
    useFolder(QString::fromLocal8Bit(root));
    EditorSession& session = openSession();
    ShellEditHandlers shell(session);
    TimelineEditActions actions(session, shell);
    EditorCommandCenter commands;
    actions.bindSlots(commands);
    for (const qint64 cut : plan.cuts) {
        session.store().seek(cut);
        ASSERT_TRUE(commands.call(QStringLiteral("bladeAtPlayhead")));
    }
    if (plan.undoLast)
        session.store().undo();
    // The moment a user takes to reach for kill: the log's queue has written,
    // the snapshots may or may not have.
    CrashSafeUndoLog::flush();
    std::raise(SIGKILL);
}

TEST_F(InterfaceTruthRecovery, KilledRightAfterAnEditTheNextOpenOffersAndRestoresTheEdits)
{
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const RoundPlan plan = RoundPlan::of(round);
        useFolder(m_dir->path());
        writePackage(filmProject());
        QFile::remove(snapshotBlocker());
        QDir(snapshotBlocker()).removeRecursively();
        if (round % 2 == 0) {
            QFile blocker(snapshotBlocker());
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kRootEnv), m_dir->path());
        env.insert(QLatin1String(kRoundEnv), QString::number(round));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=InterfaceTruthRecovery.HelperEditThenDie")});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(child.waitForFinished(600'000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);

        // The next launch: the saved document is the one before the edits.
        useFolder(m_dir->path());
        EditorSession& session = openSession();
        ASSERT_EQ(spansOf(session.store().currentTimeline()->primaryStoryline), spansAfter({}));
        if (plan.kept().isEmpty()) {
            // Every edit was undone: the saved document is what the user had.
            EXPECT_FALSE(session.pendingRecovery());
            session.close();
            // The package's lock goes on the session's write queue: the next round
            // opens it again only once it is let go.
            session.waitForBackgroundWork();
            continue;
        }
        ASSERT_TRUE(session.pendingRecovery()) << "nothing offered after the kill";
        EXPECT_EQ(spansOf(session.pendingRecovery()->timeline.primaryStoryline), spansAfter(plan.kept()));

        session.restoreRecoverySnapshot(*session.pendingRecovery());
        EXPECT_EQ(spansOf(session.store().currentTimeline()->primaryStoryline), spansAfter(plan.kept()));
        // The restored edits are saved like any change, and the log lets go of them.
        m_clock.advance(EditorSession::kAutoSaveDelayMs);
        session.waitForBackgroundWork();
        EXPECT_EQ(spansOf(readPackage().timelines.first().primaryStoryline), spansAfter(plan.kept()));
        session.close();
        session.waitForBackgroundWork();
        CrashSafeUndoLog::flush();
        EXPECT_FALSE(CrashSafeUndoLog::unsavedSteps(recoveryKey()));
    }
}

TEST_F(InterfaceTruthRecovery, SavedStepsAreNotOfferedAgain)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    edit(QStringLiteral("saved"));
    ASSERT_TRUE(session.saveProject());
    session.waitForBackgroundWork();
    session.close();
    CrashSafeUndoLog::flush();
    EXPECT_FALSE(CrashSafeUndoLog::unsavedSteps(recoveryKey()));
    m_defaults->setBool(QLatin1String(EditorSession::kCleanShutdownKey), false);
    EXPECT_FALSE(openSession().pendingRecovery());
}

} // namespace
