#pragma once

#include "Actions/Registry/MenuEnabledRule.h"
#include "Actions/Registry/PanelMenu.h"
#include "App/ORYNClipAppearancePreset.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

class PanelRegistry;

/// Items of the File menu that act on the application itself rather than a slot.
enum class MenuAppAction { none, newProject, openSelected, openFile, backToProjects, importProject, about };

/// One push-button item. Every item is a plain command: no toggles, no check marks.
struct MenuItem {
    QString title;
    /// Modifiers joined by "+" (Control, Option, Shift, Command) then the key; empty: none.
    QString shortcut;
    QString slot; ///< the command-center slot called; empty for application actions
    MenuAppAction appAction = MenuAppAction::none;
    std::optional<QString> textArgument;
    std::optional<ORYNClipAppearancePreset> presetArgument;
    MenuEnabledRule enabled = MenuEnabledRule::workspace;

    bool operator==(const MenuItem&) const = default;
};

struct MenuEntry {
    enum class Kind { item, separator, submenu };
    Kind kind = Kind::item;
    MenuItem item;
    QString submenuTitle;
    QList<MenuEntry> children;
};

struct Menu {
    QString title;
    QList<MenuEntry> entries;
    /// The letter that opens the menu with Alt (lower case). Fixed, so the keys users
    /// learnt stay; no menu item or hidden key may take Alt with this letter alone.
    QChar mnemonic;
};

/// One item a menu's layout places in one of its groups itself, with its place
/// among the group's items; the panels that join the group give theirs in their
/// descriptors (PanelDescriptor::menuGroup, menuOrder).
struct MenuGroupItem {
    int order = 0;
    MenuEntry entry;
};

/// A part of a menu as its layout gives it: a plain entry, or a named group that
/// the panels naming it join, merged with the layout's own items by place.
struct MenuLayoutPart {
    MenuLayoutPart() = default;
    MenuLayoutPart(MenuEntry e)
        : entry(std::move(e))
    {
    }
    MenuLayoutPart(QString name, QList<MenuGroupItem> own)
        : group(std::move(name))
        , items(std::move(own))
    {
    }

    MenuEntry entry; ///< the entry, when `group` is empty
    QString group;
    QList<MenuGroupItem> items;
};
using MenuLayout = QList<MenuLayoutPart>;

/// The whole menu bar, in bar order: File, Edit, View, Clip, Mark, Modify, AI, Window, Help.
/// Items name commands by id; their titles, keys and rules come from the command
/// registry. Each panel's command stands where its descriptor says: in the group it
/// names of the menu it names, or at that menu's end when it names no group.
QList<Menu> menuBarModel();
/// The same bar with the panels of `panels` (a test's registry with a sample panel).
QList<Menu> menuBarModel(const PanelRegistry& panels);
/// What the panels of `panels` ask of the menu layouts that the layouts cannot give,
/// one line each naming the slot: a group its menu does not have, a place of a group
/// another item takes, a command a layout also lists by hand in the panel's own
/// menu. Empty when each panel stands where its descriptor says.
QStringList menuPlacementProblems(const PanelRegistry& panels);
/// The title of the bar's menu that `menu` names ("Modify"); empty for none.
QString panelMenuTitle(PanelMenu menu);

namespace menus {

/// The item of a declared command: title, key and rule from the command registry; a
/// menu may show its own shorter `title`. An unknown id gives an item titled by the id
/// and bound to nothing, which the registry tests refuse.
MenuEntry command(const QString& id, const QString& title = {});

inline MenuEntry item(QString title, QString shortcut, QString slot)
{
    MenuEntry e;
    e.item.title = std::move(title);
    e.item.shortcut = std::move(shortcut);
    e.item.slot = std::move(slot);
    return e;
}
inline MenuEntry item(QString title, QString shortcut, QString slot, std::optional<QString> text)
{
    MenuEntry e = item(std::move(title), std::move(shortcut), std::move(slot));
    e.item.textArgument = std::move(text);
    return e;
}
inline MenuEntry item(QString title, QString shortcut, QString slot, ORYNClipAppearancePreset preset)
{
    MenuEntry e = item(std::move(title), std::move(shortcut), std::move(slot));
    e.item.presetArgument = preset;
    return e;
}
inline MenuEntry separator()
{
    MenuEntry e;
    e.kind = MenuEntry::Kind::separator;
    return e;
}
inline std::optional<QString> text(QString value)
{
    return value;
}
inline ORYNClipAppearancePreset preset(ORYNClipAppearancePreset value)
{
    return value;
}

/// A group of a menu's layout that panels join by its name, with the layout's own
/// items of it at their places (tens, like the panels' places).
inline MenuLayoutPart group(QString name, QList<MenuGroupItem> own = {})
{
    return MenuLayoutPart(std::move(name), std::move(own));
}

// Each menu's layout: its commands, dividers and groups. The panels come from
// their descriptors (menuBarModel merges them in).
MenuLayout fileLayout();
MenuLayout editLayout();
MenuLayout viewLayout(); ///< the main View items, then the tools group
MenuLayout clipLayout();
MenuLayout markLayout();
MenuLayout modifyLayout();
MenuLayout aiLayout();
MenuLayout windowLayout();
MenuLayout helpLayout();

} // namespace menus
} // namespace oryn
