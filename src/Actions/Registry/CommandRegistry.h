#pragma once

#include "Actions/Registry/CommandDescriptor.h"
#include "Core/Input/KeyCombo.h"

#include <QHash>
#include <QMultiHash>
#include <QString>
#include <QStringList>

#include <expected>
#include <span>
#include <string_view>
#include <vector>

namespace oryn {

class PanelRegistry;

/// Every command id of the editor, declared once: the commands of the editor's
/// actions (each `*.commands.cpp` of the source tree) and every slot that opens a
/// panel or sheet (from the PanelRegistry). Menus, hidden keys, buttons, stored
/// shortcut overrides and AI intents name commands by id and resolve them here, so a
/// misspelt or stale id is refused by name instead of silently doing nothing.
///
/// How to add a command (these steps, in this order):
///  1. Declare it in the `*.commands.cpp` beside the code that carries it out (or a
///     new one; the build finds it by its suffix; it is compiled widget-free):
///         ORYN_COMMANDS(<Name>)
///         {
///             registry.declare({.id = "myCommand", .title = "My Command…",
///                               .shortcut = "Option+Command+\"m\""});
///         }
///     A command this build cannot carry out names why in `unavailableReason`.
///     The rows the key lists show for it (the shortcut table, the keyboard help, the
///     customizer) go in the same file: `{.command = "myCommand", .list = KeyList::
///     keyboardHelp, .row = …, .group = …, .name = …}` in the file's KeyListing array,
///     declared with `registry.declare(kCommands, kKeys)`; a row names its command's
///     key only where the list shows another one.
///  2. Say what it does in the same row: `.run = [](EditorCommandActions& a) { a.myCommand(); }`
///     (the editor's actions bind every run). A run that needs a service of the window
///     says which (`.needs = CommandService::referenceWindows`): it is bound only in a
///     window that gives it. A command a handler group carries out says so instead:
///     `.handler = [](TimelineEditActions& a) { a.myCommand(); }`; that group binds it.
///  3. Place it in a menu layout by id (`menus::command(u"myCommand"_s)`): the title,
///     key and rule come from here. A panel's command is declared by its descriptor.
///  4. Run the CommandRegistry tests: an id declared twice or a key two commands of
///     one route share fails there (and at start-up in a debug build).
///
/// Main thread only. Texts of descriptors must outlive the registry (string literals).
class CommandRegistry {
public:
    /// The commands of the program: every `*.commands.cpp` of the source tree, then
    /// the slots of PanelRegistry::shared(). Duplicates stop a debug build here; a
    /// release build logs them and keeps the first declaration.
    static const CommandRegistry& shared();

    /// Adds a command. Refused (false, with the reason in problems()) for an empty or
    /// taken id, a key that does not parse, or a key another command takes while both
    /// may run (their rules overlap).
    bool declare(const CommandDescriptor& descriptor);
    /// Declares a file's commands, then the rows the key lists show for them (see
    /// KeyListing). A row whose command is not one of `commands` is refused: a row is
    /// declared with its command.
    void declare(std::span<const CommandDescriptor> commands, std::span<const KeyListing> keys = {});
    /// Declares every slot of the panels (each panel's command).
    void declarePanelSlots(const PanelRegistry& panels);

    /// The key-list rows of the declared commands, in declaration order.
    const std::vector<KeyListing>& keyListings() const { return m_keys; }
    /// One key list as shown: these rows and keysWithoutCommand(), in their order,
    /// each with its command's title and key where the row names neither.
    QList<ListedKey> listedKeys(KeyList list) const;

    /// What was refused so far, one line each, naming the id.
    const QStringList& problems() const { return m_problems; }

    const CommandDescriptor* find(const QString& id) const;
    /// The command of an id from outside the program's own tables (a stored shortcut
    /// override, an AI intent): refused with a message naming the id when unknown.
    std::expected<const CommandDescriptor*, QString> resolve(const QString& id) const;
    /// Every id, in declaration order.
    const std::vector<std::string_view>& ids() const { return m_ids; }
    /// Why the command cannot run in this build; empty when it can (or is unknown).
    QString unavailableReason(const QString& id) const;
    /// The command's key in menu-table notation, an override included; empty: none.
    QString shortcut(const QString& id) const;
    /// The command whose key this is among commands that may run under `rule`; empty
    /// when none takes it.
    QString commandWithShortcut(const QString& notation, MenuEnabledRule rule) const;

    /// Gives a command another key (a user's stored choice; an empty notation takes the
    /// key away). Refused, naming the id, for an unknown id, a key that does not parse
    /// or a key another command of an overlapping route already takes; nothing changes
    /// then.
    std::expected<void, QString> overrideShortcut(const QString& id, const QString& notation);

private:
    bool refuse(const QString& problem);
    /// The id of a command other than `id` whose key is `notation` and whose rule
    /// overlaps `rule`; empty when there is none.
    QString shortcutTaken(const QString& notation, MenuEnabledRule rule, const QString& id) const;

    void setKey(qsizetype index, const QString& notation);

    std::vector<CommandDescriptor> m_descriptors;
    std::vector<KeyListing> m_keys;
    std::vector<std::string_view> m_ids;
    QHash<QString, qsizetype> m_byId;
    QHash<QString, QString> m_overrides; // id -> notation
    QMultiHash<KeyCombo, qsizetype> m_byKey; // the key each command has now -> its index
    QStringList m_problems;
};

/// Generated by the build: calls every `*.commands.cpp` of the source tree.
void declareFolderCommands(CommandRegistry& registry);

} // namespace oryn

/// Opens the declaration function of a `<Name>.commands.cpp`; the body gets `registry`.
#define ORYN_COMMANDS(Name)                                                                                            \
    void orynDeclareCommands_##Name(::oryn::CommandRegistry& registry);                                                \
    void orynDeclareCommands_##Name(::oryn::CommandRegistry& registry)
