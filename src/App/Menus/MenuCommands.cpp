#include "App/Menus/MenuModel.h"

#include "Actions/Registry/CommandRegistry.h"
#include "Actions/Registry/PanelRegistry.h"

#include <QSet>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

QString fromView(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString menuTitle(PanelMenu menu)
{
    switch (menu) {
    case PanelMenu::none: break;
    case PanelMenu::file: return u"File"_s;
    case PanelMenu::view: return u"View"_s;
    case PanelMenu::clip: return u"Clip"_s;
    case PanelMenu::mark: return u"Mark"_s;
    case PanelMenu::modify: return u"Modify"_s;
    case PanelMenu::ai: return u"AI"_s;
    case PanelMenu::window: return u"Window"_s;
    }
    return {};
}

void collectCommands(const QList<MenuEntry>& entries, QSet<QString>& ids)
{
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::item && !entry.item.slot.isEmpty())
            ids.insert(entry.item.slot);
        else if (entry.kind == MenuEntry::Kind::submenu)
            collectCommands(entry.children, ids);
    }
}

// The panels that name a menu its layout does not place, at the end of that menu.
void appendUnplacedPanels(QList<Menu>& bar, const PanelRegistry& panels)
{
    QSet<QString> placed;
    for (const Menu& menu : bar)
        collectCommands(menu.entries, placed);
    for (const PanelSlot& slot : panels.panelSlots()) {
        const PanelDescriptor* panel = panels.find(fromView(slot.flag));
        if (!panel || panel->slot != slot.slot || panel->menu == PanelMenu::none
            || placed.contains(fromView(slot.slot)))
            continue;
        const QString title = menuTitle(panel->menu);
        for (Menu& menu : bar) {
            if (menu.title != title)
                continue;
            if (!menu.entries.isEmpty() && menu.entries.last().kind != MenuEntry::Kind::separator)
                menu.entries.append(menus::separator());
            MenuEntry entry = menus::item(fromView(panel->title), fromView(panel->shortcut), fromView(slot.slot));
            entry.item.enabled = panel->enabled;
            menu.entries.append(entry);
        }
    }
}

} // namespace

MenuEntry menus::command(const QString& id, const QString& title)
{
    const CommandDescriptor* command = CommandRegistry::shared().find(id);
    if (!command)
        return item(id, {}, id);
    MenuEntry entry =
        item(title.isEmpty() ? fromView(command->title) : title, CommandRegistry::shared().shortcut(id), id);
    entry.item.enabled = command->enabled;
    return entry;
}

QList<Menu> menuBarModel(const PanelRegistry& panels)
{
    QList<Menu> bar{
        {u"File"_s, menus::fileMenu(), u'f'}, {u"Edit"_s, menus::editMenu(), u'd'},
        {u"View"_s, menus::viewMenu(), u'v'}, {u"Clip"_s, menus::clipMenu(), u'c'},
        {u"Mark"_s, menus::markMenu(), u'a'}, {u"Modify"_s, menus::modifyMenu(), u'm'},
        {u"AI"_s, menus::aiMenu(), u'i'},     {u"Window"_s, menus::windowMenu(), u'n'},
        {u"Help"_s, menus::helpMenu(), u'h'},
    };
    appendUnplacedPanels(bar, panels);
    return bar;
}

QList<Menu> menuBarModel()
{
    return menuBarModel(PanelRegistry::shared());
}

} // namespace oryn
