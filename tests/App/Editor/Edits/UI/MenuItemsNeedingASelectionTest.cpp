// Every menu-bar item that edits the selected clips, chosen with nothing selected,
// says so instead of doing nothing in silence. The items come from the menus
// themselves: those that change the timeline when a clip is selected are the ones
// that need a selection.

#include "../EditActionsFixture.h"
#include "App/Editor/Wiring/EditorCommandWiring.h"
#include "App/Editor/Wiring/EditorHandlers.h"
#include "App/Menus/MenuActions.h"
#include "App/Menus/MenuModel.h"
#include "Platform/Foundation/FutureThen.h"

#include <iostream>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

class MenuItemsNeedingASelection : public SessionHandlerTest {
protected:
    MenuItemsNeedingASelection()
    {
        handlers = std::make_unique<EditorHandlers>(*session, nullptr, [](const QString&) {});
        handlers->configure(context);
        context.panelAvailable = [](const QString&) { return true; };
        open({});
        wireEditorCommands(*session, commands, context);
    }

    ~MenuItemsNeedingASelection() override
    {
        settle();
        unwireEditorCommands(commands, context);
        handlers.reset();
    }

    void open(const QSet<QString>& selected)
    {
        Project p;
        p.id = u"p1"_s;
        p.name = u"P"_s;
        p.timelines = {EditActionsTest::fixtureTimeline()};
        store().setProject(p);
        store().setSelectedTimelineID(u"t1"_s);
        store().seek(150);
        store().setSelectedClipIDs(selected);
    }

    void settle()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            for (JobRegistry* registry : {&jobs, &JobRegistry::shared(), &JobRegistry::media()})
                registry->waitForIdle();
            session->waitForBackgroundWork();
            FutureThen::settleContinuations();
            QCoreApplication::processEvents();
            scheduler.advance(50);
        }
    }

    void collect(const QList<MenuEntry>& entries, const QString& path, QList<std::pair<QString, MenuItem>>& out)
    {
        for (const MenuEntry& e : entries) {
            if (e.kind == MenuEntry::Kind::submenu)
                collect(e.children, path + u" › "_s + e.submenuTitle, out);
            else if (e.kind == MenuEntry::Kind::item && e.item.appAction == MenuAppAction::none && !e.item.textArgument
                     && !e.item.presetArgument && isMenuItemSlotBound(e.item, commands))
                out.append({path + u" › "_s + e.item.title, e.item});
        }
    }

    std::unique_ptr<EditorHandlers> handlers;
    EditorCommandCenter commands;
    EditorWiringContext context;
};

TEST_F(MenuItemsNeedingASelection, SayWhatToSelectWhenNothingIs)
{
    QList<std::pair<QString, MenuItem>> items;
    for (const Menu& menu : menuBarModel())
        collect(menu.entries, menu.title, items);
    ASSERT_FALSE(items.isEmpty());
    int needing = 0;
    for (const auto& [path, item] : items) {
        SCOPED_TRACE(path.toStdString());
        // With a clip selected: does the item edit the timeline?
        open({u"b"_s});
        const Timeline withSelection = *store().currentTimeline();
        const qsizetype steps = store().undoStack().size();
        commands.call(item.slot);
        settle();
        const auto after = store().currentTimeline();
        const bool edits = after && !(*after == withSelection);
        while (store().undoStack().size() > steps)
            store().undo();
        if (!edits)
            continue;
        ++needing;
        // With nothing selected: it changes nothing and says why.
        open({});
        const Timeline before = *store().currentTimeline();
        session->showStatus(u"(before)"_s, WorkspaceActionTone::info);
        const EditorWindowState window = session->windowState();
        commands.call(item.slot);
        settle();
        const auto now = store().currentTimeline();
        if (now && !(*now == before))
            continue; // it acts on something other than the selection (the playhead, every clip)
        if (session->windowState() != window)
            continue; // it asks, or shows something
        const auto& said = session->workspaceStatus();
        ASSERT_TRUE(said.has_value());
        EXPECT_NE(said->message, u"(before)"_s) << "did nothing and said nothing";
        while (store().undoStack().size() > steps)
            store().undo();
    }
    std::cout << needing << " menu items edit the selection\n";
    EXPECT_GT(needing, 0);
}

} // namespace
} // namespace oryn::test
