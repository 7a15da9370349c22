/*
 * Assembles the menu bar from a fixed table of layouts and the panels a registry declares.
 * buildBar hands one plan per table row to buildMenu, which reads the layout once to learn its
 * groups and hand-listed slots, sorts the panels into those groups or the menu's end, then reads
 * it again to emit entries. Placement conflicts do not stop the build; they are collected as text
 * that callers log, return or drop. The command lookup used by the layouts is here too and reads
 * the shared command registry.
 */
#include "App/Menus/MenuModel.h"

#include "Actions/Registry/CommandRegistry.h"
#include "Actions/Registry/PanelRegistry.h"

#include <QHash>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>

namespace oryn {
namespace {

Q_LOGGING_CATEGORY(lcMenus, "oryn.menus")

using namespace Qt::Literals::StringLiterals;

QString fromView(std::string_view s)
{
    // A string_view need not end in a null character, so the length is passed along.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The bar, in order: each menu's title, the panels' name for it (none: no panel
// joins it), its layout and the letter that opens it with Alt.
struct BarMenu {
    const char16_t* title;
    PanelMenu panels;
    MenuLayout (*layout)();
    char16_t mnemonic;
};

// The mnemonics are distinct letters taken from their own titles: m belongs to Modify, so Mark has
// a. A new row needs a letter no other row uses.
constexpr BarMenu kBar[] = {
    {u"File", PanelMenu::file, menus::fileLayout, u'f'}, {u"Edit", PanelMenu::none, menus::editLayout, u'd'},
    {u"View", PanelMenu::view, menus::viewLayout, u'v'}, {u"Clip", PanelMenu::clip, menus::clipLayout, u'c'},
    {u"Mark", PanelMenu::mark, menus::markLayout, u'a'}, {u"Modify", PanelMenu::modify, menus::modifyLayout, u'm'},
    {u"AI", PanelMenu::ai, menus::aiLayout, u'i'},       {u"Window", PanelMenu::window, menus::windowLayout, u'n'},
    {u"Help", PanelMenu::help, menus::helpLayout, u'h'},
};

struct MenuPlan {
    QString title;
    PanelMenu panels;
    MenuLayout layout;
    QChar mnemonic;
};

QList<MenuPlan> menuPlans()
{
    QList<MenuPlan> plans;
    // The layout function runs here, so commands are looked up anew each time a bar is built.
    for (const BarMenu& menu : kBar)
        plans.append(MenuPlan{QString::fromUtf16(menu.title), menu.panels, menu.layout(), QChar(menu.mnemonic)});
    return plans;
}

// A panel's item: as the command registry declares it (an override of its key
// included) when it knows the slot, else as the slot gives it (a test's registry).
MenuEntry panelItem(const PanelSlot& slot)
{
    const QString id = fromView(slot.slot);
    if (CommandRegistry::shared().find(id))
        return menus::command(id);
    MenuEntry entry = menus::item(fromView(slot.title), fromView(slot.shortcut), id);
    // menus::item leaves the rule at workspace, so the slot's own rule has to be set afterwards.
    entry.item.enabled = slot.enabled;
    return entry;
}

void collectSlots(const QList<MenuEntry>& entries, QSet<QString>& ids)
{
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::item && !entry.item.slot.isEmpty())
            ids.insert(entry.item.slot);
        else if (entry.kind == MenuEntry::Kind::submenu)
            collectSlots(entry.children, ids);
    }
}

struct Placed {
    int order = 0;
    QString slot; ///< empty for a layout's own item
    MenuEntry entry;
};

// One menu with its panels merged in; what cannot stand where it asks goes to
// `problems`.
Menu buildMenu(const MenuPlan& plan, const PanelRegistry& panels, QStringList& problems)
{
    Menu menu{plan.title, {}, plan.mnemonic};
    // The first pass gathers all group names before any panel is placed; a panel naming a group
    // not yet seen would otherwise go to the menu's end.
    QSet<QString> groups;
    QSet<QString> handSlots;
    for (const MenuLayoutPart& part : plan.layout) {
        if (part.group.isEmpty()) {
            collectSlots({part.entry}, handSlots);
            continue;
        }
        if (groups.contains(part.group))
            problems.append(u"the %1 menu has the group “%2” twice"_s.arg(plan.title, part.group));
        groups.insert(part.group);
        for (const MenuGroupItem& item : part.items)
            collectSlots({item.entry}, handSlots);
    }

    QHash<QString, QList<Placed>> joining; // group -> its panels
    QList<Placed> atEnd;
    for (const PanelSlot& slot : panels.panelSlots()) {
        // The test for none is needed because the Edit plan carries PanelMenu::none, and a panel
        // slot without a menu would otherwise match it.
        if (plan.panels == PanelMenu::none || slot.menu != plan.panels)
            continue;
        const QString id = fromView(slot.slot);
        const QString group = fromView(slot.menuGroup);
        if (handSlots.contains(id))
            problems.append(
                u"%1: the %2 menu's layout lists it by hand, and its declaration places it"_s.arg(id, plan.title));
        if (!group.isEmpty() && !groups.contains(group))
            problems.append(u"%1 names the group “%2”, which the %3 menu does not have"_s.arg(id, group, plan.title));
        Placed placed{slot.menuOrder, id, panelItem(slot)};
        // An unknown group was reported above; its panel still goes to the end, with those that
        // name no group, so the command stays in the menu.
        if (group.isEmpty() || !groups.contains(group))
            atEnd.append(std::move(placed));
        else
            joining[group].append(std::move(placed));
    }

    for (const MenuLayoutPart& part : plan.layout) {
        if (part.group.isEmpty()) {
            menu.entries.append(part.entry);
            continue;
        }
        QList<Placed> items;
        for (const MenuGroupItem& own : part.items)
            items.append(Placed{own.order, {}, own.entry});
        // Own items go in first and the sort is stable, so on equal places the layout's item
        // precedes the panel's. Own items at 20 and 30 with a panel at 10 come out as 10, 20, 30.
        items.append(joining.value(part.group));
        std::stable_sort(items.begin(), items.end(),
                         [](const Placed& a, const Placed& b) { return a.order < b.order; });
        for (qsizetype i = 0; i < items.size(); ++i) {
            // After sorting, equal places are neighbours, so comparing each item with the one
            // before is enough to find a clash.
            if (i > 0 && items[i].order == items[i - 1].order) {
                const auto name = [](const Placed& p) { return p.slot.isEmpty() ? p.entry.item.title : p.slot; };
                problems.append(u"%1 and %2 take place %3 of the group “%4” of the %5 menu"_s.arg(
                    name(items[i - 1]), name(items[i]), QString::number(items[i].order), part.group, plan.title));
            }
            menu.entries.append(items[i].entry);
        }
    }
    // The panels that name no group (or one the menu lacks), in host order.
    for (qsizetype i = 0; i < atEnd.size(); ++i) {
        // One divider sets off the appended panels, unless the menu is empty or already ends in a
        // divider, as it does when the last group after one has no items.
        if (i == 0 && !menu.entries.isEmpty() && menu.entries.last().kind != MenuEntry::Kind::separator)
            menu.entries.append(menus::separator());
        menu.entries.append(atEnd[i].entry);
    }
    return menu;
}

QList<Menu> buildBar(const PanelRegistry& panels, QStringList& problems)
{
    QList<Menu> bar;
    QList<PanelMenu> served;
    for (const MenuPlan& plan : menuPlans()) {
        bar.append(buildMenu(plan, panels, problems));
        served.append(plan.panels);
    }
    // buildMenu passes over panels of other menus, so one naming a menu outside the table would be
    // dropped silently without this check.
    for (const PanelSlot& slot : panels.panelSlots())
        if (slot.menu != PanelMenu::none && !served.contains(slot.menu))
            problems.append(u"%1 names a menu the bar does not have"_s.arg(fromView(slot.slot)));
    return bar;
}

} // namespace

QString panelMenuTitle(PanelMenu menu)
{
    // The value none has to be ruled out, as the Edit row carries it and would answer with its
    // title.
    for (const BarMenu& bar : kBar)
        if (menu != PanelMenu::none && bar.panels == menu)
            return QString::fromUtf16(bar.title);
    return {};
}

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
    QStringList problems;
    return buildBar(panels, problems);
}

QStringList menuPlacementProblems(const PanelRegistry& panels)
{
    QStringList problems;
    buildBar(panels, problems);
    return problems;
}

QList<Menu> menuBarModel()
{
    QStringList problems;
    QList<Menu> bar = buildBar(PanelRegistry::shared(), problems);
    for (const QString& problem : problems)
        qCCritical(lcMenus).noquote() << "menu placement refused:" << problem;
    // Qt compiles this check out of ordinary release builds, where the bar is returned as placed.
    // Logging beforehand keeps the details when the assertion stops the program.
    Q_ASSERT_X(problems.isEmpty(), "menuBarModel", "a panel names a menu group its menu does not have");
    return bar;
}

} // namespace oryn
