// New Compound Clip from a clip's menu and then from the Clip menu, Synchronize
// Clips and a J-Cut, in the editor window as the application assembles it, its
// viewer, timeline and inspector following every step on their own threads:
// every step lands, each edit's note of how it built its clip lists tells of
// those very lists, and the crash-safe journal replays to the timeline left.

#include "App/Editor/Wiring/ClipMenuRoutes.h"
#include "Core/Engine/Timeline/DerivationCheck.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/RecoveryKey.h"
#include "EditorLayoutTestFixture.h"
#include "Platform/Foundation/FutureThen.h"
#include "TimelineCanvas/ClipContextMenu.h"

#include <QApplication>
#include <QFile>

namespace oryn {
namespace {

using K = ClipContextAction::Kind;
using namespace Qt::StringLiterals;

class ClipMenuEditsInTheWindow : public test::EditorLayoutTest {
protected:
    QStringList noteFaults;

    ClipMenuEditsInTheWindow()
    {
        DerivationCheck::setHandler(
            [this](const QString& edit, const QString& fault) { noteFaults << edit + u": "_s + fault; });
    }
    ~ClipMenuEditsInTheWindow() override { DerivationCheck::setHandler({}); }

    void openEditor()
    {
        wireCommands = true;
        openWindow(mediaProject(4), QSize(1200, 760), {}, false);
        wiring.panelAvailable = [floating = panels.availability(), this](const QString& flag) {
            return floating(flag) || window->hasSheetContent(flag);
        };
        session->open();
        ASSERT_TRUE(waitForOpen());
        QApplication::setActiveWindow(window.get());
    }

    /// Lets the window follow the step: the views redraw and their work lands.
    void settle()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            jobs.waitForIdle();
            session->waitForBackgroundWork();
            FutureThen::settleContinuations();
            window->syncNow();
            QCoreApplication::processEvents();
            clock.advance(50);
        }
    }

    QString selectedOne()
    {
        const QSet<QString> selected = session->store().selectedClipIDs();
        return selected.size() == 1 ? *selected.cbegin() : QString();
    }

    QString status() const { return session->workspaceStatus() ? session->workspaceStatus()->message : QString(); }
};

TEST_F(ClipMenuEditsInTheWindow, CompoundTwiceThenSynchronizeAndJCutKeepTheJournal)
{
    openEditor();
    EditorStore& store = session->store();
    const QString journal = RecoveryKey::of(store);
    ASSERT_FALSE(journal.isEmpty());
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        const qsizetype steps = store.undoStack().size();
        store.setSelectedClipIDs({u"clip1"_s});
        ClipMenuRoutes::perform(*actions, u"clip1"_s, ClipContextAction::plain(K::createCompoundClip));
        settle();
        const QString first = selectedOne();
        ASSERT_FALSE(first.isEmpty()) << status().toStdString();
        commandCenter.call(u"makeCompoundClip"_s);
        settle();
        const QString second = selectedOne();
        ASSERT_FALSE(second.isEmpty()) << status().toStdString();
        EXPECT_NE(second, first);
        ASSERT_EQ(store.undoStack().size(), steps + 2) << status().toStdString();
        store.setSelectedClipIDs({second, u"clip3"_s});
        commandCenter.call(u"synchronizeClips"_s);
        settle();
        EXPECT_EQ(store.undoStack().size(), steps + 3) << status().toStdString();
        for (const QString& id : store.selectedClipIDs()) {
            ClipMenuRoutes::perform(*actions, id, ClipContextAction::withFrames(K::jCut, 12));
            settle();
        }
        EXPECT_TRUE(noteFaults.isEmpty()) << noteFaults.join(u'\n').toStdString();
        CrashSafeUndoLog::flush();
        const auto replay = CrashSafeUndoLog::unsavedSteps(journal);
        ASSERT_TRUE(replay);
        const auto replayed = std::find_if(replay->timelines.cbegin(), replay->timelines.cend(),
                                           [](const auto& entry) { return entry.first == u"t1"_s; });
        ASSERT_NE(replayed, replay->timelines.cend());
        EXPECT_TRUE(replayed->second == *store.currentTimeline());
        // Taken back to the project as it opened, the next run starts where this one did.
        while (store.undoStack().size() > steps)
            store.undo();
        settle();
    }
}

} // namespace
} // namespace oryn
