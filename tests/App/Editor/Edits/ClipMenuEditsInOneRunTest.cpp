// Clip-menu edits in one process as a user makes them one after another, with
// undo among them: each edit's note of how it built its clip lists tells of those
// very lists, the crash-safe journal written from the notes replays to the
// timeline the edits left, and nesting edits keep what the programme shows and
// sounds like. The items come from the menus themselves, routed as the window
// routes them (see ClipMenusSweep for the fixture's timeline).

#include "ClipMenuGroups.h"
#include "ClipMenusFixture.h"

#include "Actions/Registry/CommandRegistry.h"
#include "App/Editor/Wiring/ClipMenuRoutes.h"
#include "App/Editor/Wiring/EditorCommandWiring.h"
#include "App/Editor/Wiring/EditorHandlers.h"
#include "App/EditorCommands.h"
#include "App/Menus/MenuActions.h"
#include "App/Menus/MenuModel.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Timeline/DerivationCheck.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Platform/Foundation/FutureThen.h"
#include "TimelineCanvas/ClipContextMenu.h"
#include "support/ExportedOutputs.h"

#include <QFileInfo>
#include <QUuid>

#include <random>

namespace oryn::test {
namespace {

using K = ClipContextAction::Kind;
using namespace Qt::StringLiterals;

constexpr qint64 kFrames[] = {10, 40, 98, 102, 170, 240, 270};
constexpr QSize kPictureSize(160, 90);
constexpr qint64 kMixedFrames = 300;

/// One item the user can choose, and how to choose it.
struct MenuCase {
    QString path;
    QString title;
    QString group;
    QString clipID;
    QSet<QString> selected;
    std::optional<ClipContextAction> action;
    std::optional<MenuItem> item;
    bool offline = false;
};

class ClipMenuEditsInOneRun : public ClipMenusFixture {
protected:
    ClipMenuEditsInOneRun()
    {
        handlers = std::make_unique<EditorHandlers>(*session, nullptr, [](const QString&) {});
        handlers->configure(context);
        context.panelAvailable = [](const QString&) { return true; };
        open({});
        wireEditorCommands(*session, commands, context);
        m_windowAsOpened = session->windowState();
    }

    ~ClipMenuEditsInOneRun() override
    {
        settle();
        unwireEditorCommands(commands, context);
        handlers.reset();
    }

    ExportedOutputs outputs() { return exportedOutputs(store(), kFrames, kPictureSize, kMixedFrames); }

    QSet<QString> missingAssetIDs() const
    {
        QSet<QString> missing;
        for (const MediaAsset& a : session->store().project()->mediaAssets)
            if (!QFileInfo::exists(a.filePath))
                missing.insert(a.id);
        return missing;
    }

    void collectItems(const QList<ClipMenuEntry>& entries, const QString& path, const MenuCase& on,
                      QList<MenuCase>& out)
    {
        for (const ClipMenuEntry& e : entries) {
            if (!e.enabled)
                continue;
            const QString title = path.isEmpty() ? e.title : path + u" › "_s + e.title;
            if (e.type == ClipMenuEntry::Type::submenu) {
                collectItems(e.children, title, on, out);
            } else if (e.type == ClipMenuEntry::Type::item && e.action) {
                MenuCase c = on;
                c.path = on.path + u" › "_s + title;
                c.title = title;
                c.group = groupOf(e.action->kind);
                c.action = e.action;
                out.append(c);
            }
        }
    }

    void collectItems(const QList<MenuEntry>& entries, const QString& path, QList<MenuCase>& out)
    {
        for (const MenuEntry& e : entries) {
            if (e.kind == MenuEntry::Kind::submenu) {
                collectItems(e.children, path + u" › "_s + e.submenuTitle, out);
            } else if (e.kind == MenuEntry::Kind::item && e.item.appAction == MenuAppAction::none) {
                const QString itemPath = path + u" › "_s + e.item.title;
                // What no group of this session carries out (the typed-command router's
                // own, a second window) is shown disabled; listed, not chosen.
                if (!isMenuItemSlotBound(e.item, commands))
                    m_unbound << itemPath + u" ["_s + groupOf(e.item) + u']';
                else
                    out.append({itemPath, e.item.title, groupOf(e.item), {}, {u"b"_s}, std::nullopt, e.item});
            }
        }
    }

    std::unique_ptr<EditorHandlers> handlers;
    EditorCommandCenter commands;
    EditorWiringContext context;
    QStringList m_unbound;
};

/// The notes of edits that do not match their lists, while it lives.
struct NoteFaults {
    QStringList faults;
    NoteFaults()
    {
        DerivationCheck::setHandler([this](const QString& edit, const QString& f) { faults << edit + u": "_s + f; });
    }
    ~NoteFaults() { DerivationCheck::setHandler({}); }
    std::string text() const { return faults.join(u"\n"_s).toStdString(); }
};

/// The crash-safe journal of `projectID` replays "t1" to `current`; the journal is then removed.
void expectJournalReplays(const QString& projectID, const Timeline& current, const std::string& what)
{
    CrashSafeUndoLog::flush();
    const auto replay = CrashSafeUndoLog::unsavedSteps(projectID);
    ASSERT_TRUE(replay);
    const auto replayed = std::find_if(replay->timelines.cbegin(), replay->timelines.cend(),
                                       [](const auto& entry) { return entry.first == u"t1"_s; });
    ASSERT_NE(replayed, replay->timelines.cend());
    EXPECT_TRUE(replayed->second == current) << what;
    QFile::remove(replay->path);
}

// The run that once ended the program in the journal's thread: New Compound
// Clip from a clip's menu, then from the Clip menu, then Synchronize Clips and a
// J-Cut, in one process. Each step's note matches its lists, the journal replays
// to the timeline they left, and the programme shows and sounds as it did.
TEST_F(ClipMenuEditsInOneRun, CompoundTwiceThenSynchronizeAndJCutKeepTheJournalAndTheProgramme)
{
    const NoteFaults notes;
    open({});
    const ExportedOutputs before = outputs();
    open({u"b"_s});
    const QString projectID = u"compound-sync-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    store().updateProject([&projectID](Project& p) { p.id = projectID; });
    // Each choice made and taken back, as the sweep does, then the next.
    const auto chooseAndTakeBack = [&](const QSet<QString>& selected, const std::function<void()>& choose,
                                       const char* what) {
        store().setSelectedClipIDs(selected);
        const qsizetype steps = store().undoStack().size();
        choose();
        settle();
        ASSERT_EQ(store().undoStack().size(), steps + 1)
            << what << ": " << (session->workspaceStatus() ? session->workspaceStatus()->message.toStdString() : "");
        // Against the same clips un-nested: where the edit left them, switched on
        // as they were, without the clip that nests them.
        const ExportedOutputs nested = outputs();
        const Timeline now = *store().currentTimeline();
        Timeline flat = now;
        const QString wrap = *store().selectedClipIDs().cbegin();
        ASSERT_NE(findClip(now, wrap), nullptr);
        EXPECT_EQ(findClip(now, wrap)->type, NLEClipType::compound) << what;
        for (ClipList* list : {&flat.primaryStoryline, &flat.connectedClips}) {
            list->removeIf([&wrap](const Clip& c) { return c.id == wrap; });
            for (Clip& c : *list)
                if (selected.contains(c.id))
                    c.disabled = false;
        }
        // A compound clip takes its clips in; a synchronized clip leaves them
        // switched off where the sound put them, a move the user asked for.
        const bool clipsStayed = findClip(now, *selected.cbegin()) != nullptr;
        if (clipsStayed) {
            store().execute(std::make_shared<const TimelineSnapshotCommand>(u"Un-nested"_s, now, flat, false));
            settle();
        }
        const ExportedOutputs reference = clipsStayed ? outputs() : before;
        const OutputChange change = compareOutputs(reference, nested, 1, -90);
        EXPECT_FALSE(change.picture) << what << " keeps the picture";
        EXPECT_FALSE(change.sound) << what << " keeps the sound";
        while (store().undoStack().size() > steps)
            store().undo();
        settle();
    };
    chooseAndTakeBack(
        {u"b"_s}, [&] { ClipMenuRoutes::perform(*handlers, u"b"_s, ClipContextAction::plain(K::createCompoundClip)); },
        "New Compound Clip from the clip's menu");
    chooseAndTakeBack(
        {u"b"_s}, [&] { commands.call(u"makeCompoundClip"_s); }, "Clip > New Compound Clip");
    chooseAndTakeBack(
        {u"b"_s, u"k"_s}, [&] { commands.call(u"synchronizeClips"_s); }, "Synchronize Clips");
    ClipMenuRoutes::perform(*handlers, u"b"_s, ClipContextAction::withFrames(K::jCut, 12));
    settle();
    EXPECT_EQ(store().undoStack().last()->name(), u"J-Cut (12f)"_s);
    EXPECT_TRUE(notes.faults.isEmpty()) << notes.text();
    expectJournalReplays(projectID, *store().currentTimeline(), "");
}

// The same choices one after another without taking any back, as the run that
// ended the program made them: the second compound nests the first, Synchronize
// Clips takes the nested compound and k, and the J-Cut falls on what it left
// selected. Five times in one process, each on a journal of its own: every step's
// note matches its lists and every journal replays to the timeline left.
TEST_F(ClipMenuEditsInOneRun, CompoundOfACompoundThenSynchronizeAndJCutInARowKeepTheJournal)
{
    const NoteFaults notes;
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        open({u"b"_s});
        const QString projectID = u"compound-row-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
        store().updateProject([&projectID](Project& p) { p.id = projectID; });
        const qsizetype steps = store().undoStack().size();
        ClipMenuRoutes::perform(*handlers, u"b"_s, ClipContextAction::plain(K::createCompoundClip));
        settle();
        ASSERT_EQ(store().selectedClipIDs().size(), 1);
        const QString first = *store().selectedClipIDs().cbegin();
        commands.call(u"makeCompoundClip"_s);
        settle();
        ASSERT_EQ(store().selectedClipIDs().size(), 1);
        const QString second = *store().selectedClipIDs().cbegin();
        EXPECT_NE(second, first);
        EXPECT_EQ(store().undoStack().size(), steps + 2);
        store().setSelectedClipIDs({second, u"k"_s});
        commands.call(u"synchronizeClips"_s);
        settle();
        EXPECT_EQ(store().undoStack().size(), steps + 3)
            << (session->workspaceStatus() ? session->workspaceStatus()->message.toStdString() : "");
        for (const QString& id : store().selectedClipIDs()) {
            ClipMenuRoutes::perform(*handlers, id, ClipContextAction::withFrames(K::jCut, 12));
            settle();
        }
        EXPECT_TRUE(notes.faults.isEmpty()) << notes.text();
        expectJournalReplays(projectID, *store().currentTimeline(), "");
    }
}

// Every clip-menu edit, from a clip's context menu and from the Clip menu, chosen
// in a seeded random order on the timeline each leaves, with undo and redo among
// them: each edit's note of how it built its clip lists tells of those very lists,
// and the crash-safe journal, written from the notes, replays to the timeline the
// edits left.
TEST_F(ClipMenuEditsInOneRun, ClipMenuEditsInARandomOrderKeepTheirNotesAndJournalTrue)
{
    const NoteFaults notes;
    QList<MenuCase> clipMenu;
    for (const Menu& menu : menuBarModel())
        if (menu.title == u"Clip"_s)
            collectItems(menu.entries, menu.title, clipMenu);
    ASSERT_FALSE(clipMenu.isEmpty());
    open({});
    // A journal of this run's own: the folder it lies in may be shared with other runs.
    const QString projectID = u"random-edits-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    store().updateProject([&projectID](Project& p) { p.id = projectID; });
    std::mt19937 random(184);
    const auto below = [&random](qsizetype n) { return qsizetype(random() % quint32(std::max<qsizetype>(n, 1))); };
    QStringList chosen;
    for (int step = 0; step < 160; ++step) {
        const Timeline now = *store().currentTimeline();
        QList<QString> ids;
        for (const ClipList* list : {&now.primaryStoryline, &now.connectedClips})
            for (const Clip& clip : *list)
                ids << clip.id;
        if (ids.isEmpty() || below(10) == 0) {
            store().undo();
            settle();
            chosen << u"Undo"_s;
            continue;
        }
        const QString id = ids[below(ids.size())];
        QSet<QString> selected{id};
        if (below(3) == 0)
            selected.insert(ids[below(ids.size())]);
        store().setSelectedClipIDs(selected);
        store().seek(below(std::max<qint64>(now.durationFrames, 1)));
        const Clip* clip = findClip(now, id);
        ASSERT_TRUE(clip);
        const ClipMenuContext menuContext{missingAssetIDs(), EditorTool::select, false, selected};
        QList<ClipMenuEntry> menu = ClipContextMenu::build(*clip, menuContext);
        ClipContextMenu::applyAvailability(menu, &ClipMenuRoutes::handles);
        MenuCase on;
        on.clipID = id;
        on.selected = selected;
        QList<MenuCase> cases;
        collectItems(menu, {}, on, cases);
        cases += clipMenu;
        const MenuCase& c = cases[below(cases.size())];
        chosen << c.path;
        SCOPED_TRACE(chosen.join(u" / "_s).toStdString());
        if (c.action)
            ClipMenuRoutes::perform(*handlers, c.clipID, *c.action);
        else
            commands.call(c.item->slot);
        settle();
        // A sheet one choice opened is closed before the next, as the user would.
        if (m_windowAsOpened)
            session->updateWindowState([this](EditorWindowState& w) { w = *m_windowAsOpened; });
        ASSERT_TRUE(notes.faults.isEmpty()) << notes.text();
    }
    expectJournalReplays(projectID, *store().currentTimeline(), chosen.join(u" / "_s).toStdString());
}

} // namespace
} // namespace oryn::test
