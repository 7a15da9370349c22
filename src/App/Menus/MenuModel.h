#pragma once

#include "Actions/Registry/MenuEnabledRule.h"
#include "App/ORYNClipAppearancePreset.h"

#include <QList>
#include <QString>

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

/// The whole menu bar, in bar order: File, Edit, View, Clip, Mark, Modify, AI, Window, Help.
/// Items name commands by id; their titles, keys and rules come from the command
/// registry. A panel whose descriptor names a menu that the menu's layout does not
/// place is listed at that menu's end.
QList<Menu> menuBarModel();
/// The same bar with the panels of `panels` (a test's registry with a sample panel).
QList<Menu> menuBarModel(const PanelRegistry& panels);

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

QList<MenuEntry> fileMenu();
QList<MenuEntry> editMenu();
QList<MenuEntry> viewMenu(); ///< the main View items, then the tools group
QList<MenuEntry> clipMenu();
QList<MenuEntry> markMenu();
QList<MenuEntry> modifyMenu();
QList<MenuEntry> aiMenu();
QList<MenuEntry> windowMenu();
QList<MenuEntry> helpMenu();

} // namespace menus
} // namespace oryn
