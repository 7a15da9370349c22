// Two projects one after the other in one process, as a user closes one and
// opens another in the same window: New Compound Clip and an export in the
// first, then every clip-menu edit in turn in the second. What the first
// session made goes with it: the crash-safe log keeps none of its states once
// it is closed (they were kept in the log's process-wide lists, to be let go of
// by whichever session queued the next step), and the second session's steps
// land in a journal of their own.

#include "App/Editor/EditorShellActions.h"
#include "App/Editor/ExportEntryHandler.h"
#include "App/Editor/ScriptedFileDialogs.h"
#include "App/Editor/Wiring/ClipMenuRoutes.h"
#include "App/Menus/MenuActions.h"
#include "App/Menus/MenuModel.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Timeline/ClipList.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/RecoveryKey.h"
#include "EditorLayoutTestFixture.h"
#include "Export/ExportDestination.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/OffThreadRelease.h"
#include "TimelineCanvas/ClipContextMenu.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>

namespace oryn {
namespace {

using K = ClipContextAction::Kind;
using namespace Qt::StringLiterals;

/// One item of a clip menu, and how to choose it.
struct ClipMenuChoice {
    QString path;
    std::optional<ClipContextAction> action;
    std::optional<MenuItem> item;
};

class TwoSessionsInOneProcess : public test::EditorLayoutTest {
protected:
    test::ScriptedFileDialogs dialogs;

    /// A project of its own package, its clips over the generated media, small
    /// enough that its export takes a moment.
    Project project(const QString& id, const QString& name, int clips)
    {
        Project p = mediaProject(clips);
        p.id = id;
        p.name = name;
        p.width = 160;
        p.height = 90;
        return p;
    }

    void openEditor(const Project& p, const QString& package)
    {
        packageName = package;
        wireCommands = true;
        EditorSessionServices extra;
        extra.fileDialogs = &dialogs;
        openWindow(p, QSize(1200, 760), std::move(extra), false);
        wiring.panelAvailable = [floating = panels.availability(), this](const QString& flag) {
            return floating(flag) || window->hasSheetContent(flag);
        };
        session->open();
        ASSERT_TRUE(waitForOpen());
        QApplication::setActiveWindow(window.get());
        settle();
    }

    /// The project closed as the window closes it: its screen, then its session,
    /// whose history and clips are let go of on the release queue, without waiting
    /// for the session's last writes (they land after it is gone).
    void closeEditor()
    {
        window.reset();
        actions.reset();
        session->close();
        session.reset();
        OffThreadRelease::waitForReleased();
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

    QString status() const { return session->workspaceStatus() ? session->workspaceStatus()->message : QString(); }

    /// Exports a second of the timeline from `from` to `output` through the export
    /// sheet's steps, for the web at 720p.
    void exportTo(const QString& output, qint64 from)
    {
        EditorStore& store = session->store();
        store.seek(from);
        store.setInPoint();
        store.seek(from + 30);
        store.setOutPoint();
        const auto web = std::find_if(ExportDestination::all().cbegin(), ExportDestination::all().cend(),
                                      [](const ExportDestination& d) { return d.id == u"twitter_x"_s; });
        ASSERT_NE(web, ExportDestination::all().cend());
        ExportEntryHandler& entry = actions->shell().exportEntry();
        QSignalSpy finished(&entry, &ExportEntryHandler::exportFinished);
        dialogs.saveAnswers = {output};
        entry.beginShareExport();
        entry.continueFromReadiness();
        entry.confirmDestination(*web, std::nullopt);
        clock.advance(ExportEntryHandler::kConfirmDelayMs);
        ASSERT_TRUE(finished.count() > 0 || finished.wait(kWaitMs)) << status().toStdString();
        ASSERT_FALSE(entry.exportError()) << entry.exportError()->toStdString();
        EXPECT_GT(QFileInfo(output).size(), 0);
        entry.dismissProgress();
        settle();
    }

    /// Every item of `clipID`'s own menu and of the menu bar's Clip menu that is
    /// on, as the menus build them.
    QList<ClipMenuChoice> clipMenuChoices(const QString& clipID)
    {
        QList<ClipMenuChoice> choices;
        const Clip* clip = findClip(*session->store().currentTimeline(), clipID);
        if (!clip)
            return choices;
        const ClipMenuContext context{{}, EditorTool::select, false, {clipID}};
        QList<ClipMenuEntry> menu = ClipContextMenu::build(*clip, context);
        ClipContextMenu::applyAvailability(menu, &ClipMenuRoutes::handles);
        collect(menu, u"clip menu"_s, choices);
        for (const Menu& bar : menuBarModel())
            if (bar.title == u"Clip"_s)
                collect(bar.entries, bar.title, choices);
        return choices;
    }

private:
    static void collect(const QList<ClipMenuEntry>& entries, const QString& path, QList<ClipMenuChoice>& out)
    {
        for (const ClipMenuEntry& e : entries) {
            if (!e.enabled)
                continue;
            const QString title = path + u" › "_s + e.title;
            if (e.type == ClipMenuEntry::Type::submenu)
                collect(e.children, title, out);
            else if (e.type == ClipMenuEntry::Type::item && e.action)
                out.append({title, e.action, std::nullopt});
        }
    }

    void collect(const QList<MenuEntry>& entries, const QString& path, QList<ClipMenuChoice>& out) const
    {
        for (const MenuEntry& e : entries) {
            if (e.kind == MenuEntry::Kind::submenu)
                collect(e.children, path + u" › "_s + e.submenuTitle, out);
            else if (e.kind == MenuEntry::Kind::item && e.item.appAction == MenuAppAction::none
                     && isMenuItemSlotBound(e.item, commandCenter))
                out.append({path + u" › "_s + e.item.title, std::nullopt, e.item});
        }
    }
};

/// The journal of `key` replays its timeline "t1" to `expected`.
void expectJournalReplays(const QString& key, const Timeline& expected, const char* what)
{
    CrashSafeUndoLog::flush();
    const auto replay = CrashSafeUndoLog::unsavedSteps(key);
    ASSERT_TRUE(replay) << what;
    const auto replayed = std::find_if(replay->timelines.cbegin(), replay->timelines.cend(),
                                       [](const auto& entry) { return entry.first == u"t1"_s; });
    ASSERT_NE(replayed, replay->timelines.cend()) << what;
    EXPECT_TRUE(replayed->second == expected) << what;
}

// New Compound Clip from the clip menu and an export, the project closed; then
// another project, on which every item of a clip's menu and of the Clip menu is
// chosen in turn, each taken back before the next. Once the first session is
// closed and its work has ended, not one of its clips is held anywhere (the
// crash-safe log kept its last states and the states it wrote over); every step
// of the second session lands and its journal replays to the timeline it left.
TEST_F(TwoSessionsInOneProcess, ACompoundAndAnExportThenEveryClipMenuEditOnAnotherProject)
{
    const std::size_t clipsBefore = ClipList::liveNodeBytes();
    {
        openEditor(project(u"harbour"_s, u"Harbour"_s, 4), u"Harbour.orynproj"_s);
        const qsizetype opened = session->store().undoStack().size();
        // From the clip's own menu, then from the Clip menu on what the first made:
        // the second step's journal line is a change against the first's state.
        session->store().setSelectedClipIDs({u"clip1"_s});
        ClipMenuRoutes::perform(*actions, u"clip1"_s, ClipContextAction::plain(K::createCompoundClip));
        settle();
        ASSERT_EQ(session->store().selectedClipIDs().size(), 1) << status().toStdString();
        const QString inner = *session->store().selectedClipIDs().cbegin();
        session->store().setSelectedClipIDs({inner, u"clip2"_s});
        commandCenter.call(u"makeCompoundClip"_s);
        settle();
        ASSERT_EQ(session->store().undoStack().size(), opened + 2) << status().toStdString();
        ASSERT_EQ(session->store().selectedClipIDs().size(), 1);
        const QString outer = *session->store().selectedClipIDs().cbegin();
        const Timeline made = *session->store().currentTimeline();
        const Clip* wrap = findClip(made, outer);
        ASSERT_NE(wrap, nullptr);
        ASSERT_EQ(wrap->type, NLEClipType::compound);
        exportTo(dir->filePath(u"harbour.mp4"_s), wrap->timelineStartFrame);
    }
    closeEditor();
    // Whatever the first session queued has run, and its memory went with it: its
    // steps in the crash-safe log, and the work its edits and export started on every
    // queue of the process (the checkpoint the export recorded, the analyses), whose
    // jobs let go of their timelines when their ends are delivered here.
    for (int round = 0; round < 3; ++round) {
        CrashSafeUndoLog::flush();
        JobRegistry::waitForIdleEverywhere();
        FutureThen::settleContinuations();
        QCoreApplication::processEvents();
    }
    OffThreadRelease::waitForReleased();
    EXPECT_EQ(ClipList::liveNodeBytes(), clipsBefore);

    openEditor(project(u"estuary"_s, u"Estuary"_s, 6), u"Estuary.orynproj"_s);
    EditorStore& store = session->store();
    const QString secondJournal = RecoveryKey::of(store);
    ASSERT_FALSE(secondJournal.isEmpty());
    const EditorWindowState asOpened = session->windowState();
    const QList<ClipMenuChoice> choices = clipMenuChoices(u"clip2"_s);
    ASSERT_GT(choices.size(), 10);
    QStringList made;
    for (const ClipMenuChoice& choice : choices) {
        SCOPED_TRACE(choice.path.toStdString());
        const qsizetype steps = store.undoStack().size();
        store.setSelectedClipIDs({u"clip2"_s});
        store.seek(200);
        if (choice.action)
            ClipMenuRoutes::perform(*actions, u"clip2"_s, *choice.action);
        else
            commandCenter.call(choice.item->slot);
        settle();
        if (store.undoStack().size() > steps) {
            made << choice.path;
            // The journal holds the step as it landed.
            expectJournalReplays(secondJournal, *store.currentTimeline(), "after the choice");
        }
        while (store.undoStack().size() > steps)
            store.undo();
        settle();
        // A sheet the choice opened is closed before the next, as the user would.
        session->updateWindowState([&asOpened](EditorWindowState& w) { w = asOpened; });
        settle();
    }
    // Most choices are edits: the sweep reached the journal with them.
    EXPECT_GT(made.size(), choices.size() / 2) << made.join(u'\n').toStdString();
}

} // namespace
} // namespace oryn
