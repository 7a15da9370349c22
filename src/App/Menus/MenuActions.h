#pragma once

#include "App/Menus/MenuModel.h"

#include <QString>
#include <QStringList>

#include <expected>
#include <span>

namespace oryn {

class EditorCommandCenter;
class ORYNApp;
class ShortcutRouter;

/// Whether the command slot the item calls holds a handler now (always true for
/// the application's own actions).
bool isMenuItemSlotBound(const MenuItem& item, const EditorCommandCenter& commands);
/// The command id an item runs (its slot, or the argument slot it passes through);
/// empty for the application's own actions.
QString menuItemCommandId(const MenuItem& item);
/// Whether the item may be chosen in the application's present state: its route
/// rule holds and its slot holds a handler. Menus re-evaluate this each time they
/// open and the shortcut router on every key press, so a slot filled or emptied
/// later is seen at once.
bool isMenuItemEnabled(const MenuItem& item, const ORYNApp& app);
/// Why the item cannot be chosen now, for its tooltip; empty while it can. A command
/// this build lacks says what is missing (from the command registry).
QString menuItemDisabledReason(const MenuItem& item, const ORYNApp& app);
/// Runs the item: reads its slot from the main command center at this moment (an empty
/// slot does nothing) or performs its application action. Ignores disabled items.
void chooseMenuItem(const MenuItem& item, ORYNApp& app);

/// What an item runs, as one string: its slot with its argument, or its application
/// action. Two items with equal strings do the same thing.
QString menuItemCommand(const MenuItem& item);

/// Items may share a key combination only where they run one action (the same command
/// listed in two menus) or where their enabled rules never overlap (one for the browser,
/// one for the editor). Of two items that run one action, the one named here takes the
/// key; the other shows it and reaches the same action through it.
struct SharedKeyWinner {
    const char* shortcut; ///< in menu-table notation
    const char* menu;
    const char* title;
};
std::span<const SharedKeyWinner> sharedKeyWinners();

/// A stable identifier for an item: menu title, "/", item title (and the submenu).
QString menuItemId(const QString& menuPath, const MenuItem& item);

/// Registers every key equivalent of the bar with the router. Fails, naming the
/// combination, when two actions share a key, a shared key has no winner or a notation
/// does not parse.
/// `textOnly` receives the ids of items whose key is shown but not bound.
std::expected<void, QString> registerMenuShortcuts(const QList<Menu>& bar, ShortcutRouter& router, ORYNApp& app,
                                                   QStringList* textOnly = nullptr);

} // namespace oryn
