// One edit the whole way: the "Blade at Playhead" slot, the blade command, the
// store and its constraint pass, the undo history, the crash-safe command log
// and the recovery snapshot, read back by the next launch after the process was
// killed right after the edit.

#include "App/Editor/Edits/TimelineEditActions.h"
#include "App/Editor/SessionFixture.h"
#include "App/Editor/ShellEditHandlers.h"
#include "App/EditorCommandCenter.h"
#include "App/Menus/MenuModel.h"
#include "Core/Engine/Timeline/ConstraintSolver.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Learning/StyleMatchHistoryStore.h"
#include "Core/Store/TimelineViewState.h"

#include <QCoreApplication>
#include <QProcess>

#include <csignal>

using namespace oryn;
using namespace oryn::test;

namespace {

constexpr const char* kHelperEnv = "ORYN_BLADE_CRASH_HELPER_ROOT";

// c0 0..30 | c1 30..60 | c2 60..90, cut at 45.
const QList<std::pair<qint64, qint64>> kBladed{{0, 30}, {30, 15}, {45, 15}, {60, 30}};

/// The slot of the menu bar's item with the title, searched through every menu.
QString menuSlot(const QString& title)
{
    const std::function<QString(const QList<MenuEntry>&)> search = [&](const QList<MenuEntry>& entries) {
        for (const MenuEntry& entry : entries) {
            if (entry.kind == MenuEntry::Kind::item && entry.item.title == title)
                return entry.item.slot;
            if (const QString found = search(entry.children); !found.isEmpty())
                return found;
        }
        return QString();
    };
    for (const Menu& menu : menuBarModel())
        if (const QString found = search(menu.entries); !found.isEmpty())
            return found;
    return {};
}

class BladeEndToEnd : public SessionTest {
protected:
    /// Opens the package, binds the edit handlers and blades at frame 45 through the slot.
    void bladeThroughTheSlot()
    {
        EditorSession& session = openSession();
        ShellEditHandlers shell(session);
        TimelineEditActions actions(session, shell);
        EditorCommandCenter commands;
        actions.bindSlots(commands);
        session.store().seek(45);
        ASSERT_TRUE(commands.call(QStringLiteral("bladeAtPlayhead")));
        session.waitForBackgroundWork();
        CrashSafeUndoLog::flush();
    }
};

TEST_F(BladeEndToEnd, SlotCommandStoreSolverHistoryAndLog)
{
    writePackage(filmProject());
    // Writes an earlier test left queued land first, so they cannot reach this folder.
    CrashSafeUndoLog::flush();
    CrashSafeUndoLog::purge();
    EditorSession& session = openSession();
    EditorStore& store = session.store();
    ShellEditHandlers shell(session);
    TimelineEditActions actions(session, shell);
    EditorCommandCenter commands;
    actions.bindSlots(commands);
    store.seek(45);
    const Timeline before = *store.currentTimeline();
    const qint64 count = store.mutationCount();

    // The menu item names the slot; choosing it calls the slot.
    const QString slot = menuSlot(QStringLiteral("Blade at Playhead"));
    ASSERT_EQ(slot, QStringLiteral("bladeAtPlayhead"));
    ASSERT_TRUE(commands.call(slot));

    const Timeline after = *store.currentTimeline();
    EXPECT_EQ(spansOf(after.primaryStoryline), kBladed);
    EXPECT_EQ(after.primaryStoryline[2].sourceInFrame, 15);
    // The stored result is the solver's: resolving it again changes nothing.
    EXPECT_EQ(ConstraintSolver::resolve(after, store.viewState().editMode(), before), after);
    ASSERT_EQ(store.undoStack().size(), 1);
    EXPECT_EQ(store.undoStack().last()->name(), QStringLiteral("Blade Clip"));
    EXPECT_FALSE(store.undoStack().last()->isAIGenerated());
    EXPECT_EQ(store.mutationCount(), count + 1);
    EXPECT_TRUE(store.isModified());
    // No status for this action; the playhead and selection stay.
    EXPECT_FALSE(session.workspaceStatus());
    EXPECT_EQ(store.playheadFrame(), 45);
    EXPECT_TRUE(store.selectedClipIDs().isEmpty());

    store.undo();
    EXPECT_EQ(*store.currentTimeline(), before);
    store.redo();
    EXPECT_EQ(*store.currentTimeline(), after);

    CrashSafeUndoLog::flush();
    const auto entries = CrashSafeUndoLog::recent(10);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].commandName, QStringLiteral("Blade Clip"));
    EXPECT_EQ(entries[0].projectID, QStringLiteral("PROJECT-1"));
    EXPECT_EQ(entries[0].beforeTimelineID, QStringLiteral("T1"));
    EXPECT_EQ(entries[0].afterTimelineID, QStringLiteral("T1"));
    EXPECT_EQ(entries[0].affectedClipCount, 4);
    EXPECT_FALSE(entries[0].isAIGenerated);
}

// Helper mode for the crash test below: runs only in a child process started with
// the parent's folder in the environment; blades, then dies without any cleanup.
TEST_F(BladeEndToEnd, HelperBladeThenDie)
{
    const QByteArray root = qgetenv(kHelperEnv);
    if (root.isEmpty())
        GTEST_SKIP() << "helper mode of the crash test";
    m_dir->remove();
    useFolder(QString::fromLocal8Bit(root));
    bladeThroughTheSlot();
    std::raise(SIGKILL);
}

TEST_F(BladeEndToEnd, TheNextLaunchAfterACrashReadsTheLogAndOffersTheBladedTimeline)
{
    writePackage(filmProject());
    // Writes an earlier test left queued land first, so they cannot reach this folder.
    CrashSafeUndoLog::flush();
    CrashSafeUndoLog::purge();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kHelperEnv), m_dir->path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=BladeEndToEnd.HelperBladeThenDie")});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForFinished(600'000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    // The command log the dead process left.
    const auto entries = CrashSafeUndoLog::recent(10);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].commandName, QStringLiteral("Blade Clip"));
    EXPECT_EQ(entries[0].affectedClipCount, 4);

    // The next launch: the document on disk is the one before the blade, and the
    // recovery offer holds the bladed timeline.
    useFolder(m_dir->path());
    EditorSession& session = openSession();
    EXPECT_EQ(spansOf(session.store().currentTimeline()->primaryStoryline),
              (QList<std::pair<qint64, qint64>>{{0, 30}, {30, 30}, {60, 30}}));
    ASSERT_TRUE(session.pendingRecovery());
    EXPECT_EQ(spansOf(session.pendingRecovery()->timeline.primaryStoryline), kBladed);
    session.restoreRecoverySnapshot(*session.pendingRecovery());
    EXPECT_EQ(spansOf(session.store().currentTimeline()->primaryStoryline), kBladed);
    EXPECT_EQ(session.store().currentTimeline()->primaryStoryline[1].sourceOutFrame, 15);
}

} // namespace
