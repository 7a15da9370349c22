/*
 * Decides what a menu item runs, whether it may run now and, if not, what its tooltip says, and
 * binds item keys to the shortcut router. An item carries an application action, a text argument,
 * a preset argument or a bare slot; the functions that resolve it test them in that order, so a
 * new kind of item has to be added to them consistently. Bound keys end in chooseMenuItem, which
 * checks the enabled state again before acting. Registration flattens the bar, groups items by key
 * and refuses a key whose meaning would be ambiguous.
 */
#include "App/Menus/MenuActions.h"

#include "Actions/Registry/CommandRegistry.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Actions/Registry/PanelSlot.h"
#include "App/EditorCommands.h"
#include "App/ORYNApp.h"
#include "Core/Input/KeyCombo.h"
#include "Core/Input/ShortcutRouter.h"

#include <QHash>

namespace oryn {

namespace {

// Items that show one key for one action (the same command in two menus): the one
// named here takes the key, the other shows it and runs the same thing through it.
constexpr SharedKeyWinner kSharedKeyWinners[] = {
    {"Shift+Command+\"d\"", "Clip", "Change Duration…"},
    {"Option+Shift+Command+\"p\"", "File", "Manage Proxies…"},
};

struct Located {
    QString menu; ///< top-level menu title
    QString id;
    MenuItem item;
};

void collect(const QString& menu, const QString& path, const QList<MenuEntry>& entries, QList<Located>& out)
{
    // Separators are skipped. The path grows with each submenu, as in Clip/Retime, while the
    // top-level title is passed down unchanged because the winner table names menus by it.
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::item)
            out.append({menu, menuItemId(path, entry.item), entry.item});
        else if (entry.kind == MenuEntry::Kind::submenu)
            collect(menu, path + QLatin1Char('/') + entry.submenuTitle, entry.children, out);
    }
}

} // namespace

QString menuItemCommand(const MenuItem& item)
{
    // The prefix and the enum's number, app:1 for newProject, mark application actions.
    // Registration compares these strings to tell whether items sharing a key do the same thing,
    // so whatever changes an item's effect must be part of the string.
    if (item.appAction != MenuAppAction::none)
        return QStringLiteral("app:") + QString::number(int(item.appAction));
    if (item.textArgument)
        return QString(QLatin1StringView(EditorCommandCenter::kHandleAIQuery)) + QLatin1Char(':') + *item.textArgument;
    if (item.presetArgument)
        return QString(QLatin1StringView(EditorCommandCenter::kSetClipAppearance)) + QLatin1Char(':')
            + QString::number(int(*item.presetArgument));
    return item.slot;
}

std::span<const SharedKeyWinner> sharedKeyWinners()
{
    return kSharedKeyWinners;
}

QString menuItemId(const QString& menuPath, const MenuItem& item)
{
    return menuPath + QLatin1Char('/') + item.title;
}

bool isMenuItemSlotBound(const MenuItem& item, const EditorCommandCenter& commands)
{
    // Application actions do not go through a command slot, so there is no handler to look for.
    if (item.appAction != MenuAppAction::none)
        return true;
    if (item.textArgument)
        return commands.hasAction(QLatin1StringView(EditorCommandCenter::kHandleAIQuery));
    if (item.presetArgument)
        return commands.hasAction(QLatin1StringView(EditorCommandCenter::kSetClipAppearance));
    return commands.hasAction(item.slot);
}

// The command an item runs, by id; empty for the application's own actions.
QString menuItemCommandId(const MenuItem& item)
{
    // The argument is left out, unlike in menuItemCommand, so that the result can be looked up in
    // the command registry.
    if (item.appAction != MenuAppAction::none)
        return {};
    if (item.textArgument)
        return QString(QLatin1StringView(EditorCommandCenter::kHandleAIQuery));
    if (item.presetArgument)
        return QString(QLatin1StringView(EditorCommandCenter::kSetClipAppearance));
    return item.slot;
}

bool isMenuItemEnabled(const MenuItem& item, const ORYNApp& app)
{
    // An item whose handler is not there (no editor open, or not built yet) is
    // disabled rather than offered as a command that does nothing.
    if (!isMenuItemSlotBound(item, app.commandCenter()))
        return false;
    const AppRoute::Kind kind = app.appRoute().kind;
    switch (item.enabled) {
    case MenuEnabledRule::always: return true;
    case MenuEnabledRule::workspace: return app.isWorkspaceRoute();
    case MenuEnabledRule::notLoginGate: return kind != AppRoute::Kind::loginGate;
    case MenuEnabledRule::projectBrowser: return kind == AppRoute::Kind::projectBrowser;
    case MenuEnabledRule::projectBrowserWithSelection:
        return kind == AppRoute::Kind::projectBrowser && app.selectedProjectInBrowser().has_value();
    }
    // Reached only by a value outside the enumerators above; such an item stays disabled.
    return false;
}

QString menuItemDisabledReason(const MenuItem& item, const ORYNApp& app)
{
    // The order of the tests below decides the text: the route first, then the registry's reason,
    // then a panel without a factory, and a general line when none of them applies.
    if (isMenuItemEnabled(item, app))
        return {};
    const AppRoute::Kind kind = app.appRoute().kind;
    switch (item.enabled) {
    case MenuEnabledRule::always: break;
    case MenuEnabledRule::workspace:
        if (!app.isWorkspaceRoute())
            return QStringLiteral("Open a project to use this.");
        break;
    case MenuEnabledRule::notLoginGate:
        if (kind == AppRoute::Kind::loginGate)
            return QStringLiteral("Sign in to use this.");
        break;
    case MenuEnabledRule::projectBrowser:
        if (kind != AppRoute::Kind::projectBrowser)
            return QStringLiteral("Available in the project browser.");
        break;
    case MenuEnabledRule::projectBrowserWithSelection:
        if (kind != AppRoute::Kind::projectBrowser)
            return QStringLiteral("Available in the project browser.");
        // The route already fits here. For an application action, which always counts as bound, a
        // missing selection is the only cause left.
        return QStringLiteral("Select a project first.");
    }
    // The route allows it but nothing carries it out in this build.
    if (const QString reason = EditorCommands::registry().unavailableReason(menuItemCommandId(item)); !reason.isEmpty())
        return reason;
    // A panel the window would host but whose code this build lacks.
    if (const PanelSlot* slot = findPanelSlot(item.slot.toStdString())) {
        const PanelRegistry& panels = PanelRegistry::shared();
        const QString flag = QString::fromUtf8(slot->flag.data(), qsizetype(slot->flag.size()));
        const PanelDescriptor* panel = panels.find(flag);
        // Window sheets are exempt from the factory test; another known panel without a factory
        // gets this specific text.
        if (panel && panel->kind != PanelDescriptor::Kind::windowSheet && !panels.hasFactory(flag)) {
            QString title = item.title;
            // Drops a trailing ellipsis, so that “Manage Proxies…” is quoted as “Manage Proxies”.
            if (title.endsWith(QChar(0x2026)))
                title.chop(1);
            return QStringLiteral("\u201C%1\u201D cannot open: this build has no panel for it.").arg(title);
        }
    }
    return QStringLiteral("Not available in this version of ORYN.");
}

void chooseMenuItem(const MenuItem& item, ORYNApp& app)
{
    // The application's state can change between the moment an item was shown as enabled and this
    // call, so the rule is tested again.
    if (!isMenuItemEnabled(item, app))
        return;
    switch (item.appAction) {
    case MenuAppAction::newProject: return app.quickCreateProject();
    case MenuAppAction::openSelected: return app.openSelectedProject();
    case MenuAppAction::openFile: return app.openExternalProject();
    case MenuAppAction::backToProjects: return app.returnToProjectBrowser();
    case MenuAppAction::importProject: return app.importProject();
    case MenuAppAction::about: return; // the window shows its own About box
    case MenuAppAction::none: break;
    }
    EditorCommandCenter& center = app.commandCenter();
    if (item.textArgument)
        center.callHandleAIQuery(*item.textArgument);
    else if (item.presetArgument)
        center.callSetClipAppearance(*item.presetArgument);
    else
        center.call(item.slot);
}

std::expected<void, QString> registerMenuShortcuts(const QList<Menu>& bar, ShortcutRouter& router, ORYNApp& app,
                                                   QStringList* textOnly)
{
    QList<Located> items;
    for (const Menu& menu : bar)
        collect(menu.title, menu.title, menu.entries, items);

    QHash<KeyCombo, QList<Located>> byCombo;
    // QHash has no fixed iteration order. This list keeps the combinations in bar order, so
    // registration order and the first error reported do not vary between runs.
    QList<KeyCombo> order;
    for (const Located& located : items) {
        if (located.item.shortcut.isEmpty())
            continue;
        const auto combo = KeyCombo::parse(located.item.shortcut);
        if (!combo)
            return std::unexpected(QStringLiteral("unreadable key equivalent ") + located.item.shortcut);
        // Has to be tested before the operator[] below, which inserts the key.
        if (!byCombo.contains(*combo))
            order.append(*combo);
        byCombo[*combo].append(located);
    }

    // All notations have parsed by now, so an unreadable one fails before anything reaches the
    // router.
    for (const KeyCombo& combo : order) {
        const QList<Located>& sharing = byCombo.value(combo);
        QList<Located> bound;
        if (sharing.size() == 1) {
            bound = sharing;
        } else {
            // Each pair has to be disjoint: with three items, 0-1, 0-2 and 1-2 are checked. At
            // most one of them is then enabled at a time, so all can be bound even when they do
            // different things.
            bool allDisjoint = true;
            for (qsizetype i = 0; i < sharing.size(); ++i)
                for (qsizetype j = i + 1; j < sharing.size(); ++j)
                    allDisjoint = allDisjoint && rulesNeverOverlap(sharing[i].item.enabled, sharing[j].item.enabled);
            bool oneAction = true;
            for (const Located& located : sharing)
                oneAction = oneAction && menuItemCommand(located.item) == menuItemCommand(sharing.first().item);
            if (allDisjoint) {
                bound = sharing;
            } else if (!oneAction) {
                // A key shown on two items that do different things runs only one of
                // them: the menus would tell the user something false.
                return std::unexpected(QStringLiteral("two actions share the key ") + sharing.first().item.shortcut);
            } else {
                // Both menu and title must match. Renaming either one without changing the table
                // leaves bound empty, and registration fails for that key.
                for (const SharedKeyWinner& winner : kSharedKeyWinners) {
                    if (KeyCombo::parse(QString::fromUtf8(winner.shortcut)) != combo)
                        continue;
                    for (const Located& located : sharing)
                        if (located.menu == QString::fromUtf8(winner.menu)
                            && located.item.title == QString::fromUtf8(winner.title))
                            bound = {located};
                }
                if (bound.isEmpty())
                    return std::unexpected(QStringLiteral("no winner for the shared key ")
                                           + sharing.first().item.shortcut);
            }
        }
        // Counts down over the bound items: with two of them, the earlier in bar order gets 2 and
        // the later 1.
        int precedence = int(bound.size());
        for (const Located& located : bound) {
            const MenuItem item = located.item;
            // The lambdas are called after this function has returned, so they copy the item and
            // keep a pointer to the application, which must live as long as the router can call
            // them.
            ORYNApp* target = &app;
            auto added = router.add({located.id, combo, precedence--,
                                     [item, target] { return isMenuItemEnabled(item, *target); },
                                     [item, target] { chooseMenuItem(item, *target); }, menuItemCommand(item)});
            if (!added)
                return std::unexpected(description(added.error()) + QLatin1Char(' ') + located.id);
        }
        // Collects the items that lost a shared key to its winner; when all sharing items were
        // bound, nothing is added.
        if (textOnly)
            for (const Located& located : sharing)
                if (!std::any_of(bound.cbegin(), bound.cend(), [&](const Located& b) { return b.id == located.id; }))
                    textOnly->append(located.id);
    }
    return {};
}

} // namespace oryn
