#pragma once

#include "Panels/CommandDescriptor.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <expected>
#include <string_view>
#include <vector>

namespace oryn {

class PanelRegistry;

/// Every command id of the editor, declared once: the commands of the editor's
/// actions and every slot that opens a panel or sheet (from the PanelRegistry).
/// Menus, hidden keys, buttons, stored shortcut overrides and AI intents name commands
/// by id and resolve them here, so a misspelt or stale id is refused by name instead
/// of silently doing nothing.
///
/// Main thread only. Texts of descriptors must outlive the registry (string literals).
class CommandRegistry {
public:
    /// Adds a command; refused (false, reason in problems()) for an empty or taken id.
    bool declare(const CommandDescriptor& descriptor);
    /// Declares every slot of the panels (each panel's command).
    void declarePanelSlots(const PanelRegistry& panels);

    const QStringList& problems() const { return m_problems; }

    const CommandDescriptor* find(const QString& id) const;
    /// The command of an id from outside the program's own tables (a stored shortcut
    /// override, an AI intent): refused with a message naming the id when unknown.
    std::expected<const CommandDescriptor*, QString> resolve(const QString& id) const;
    /// Every id, in declaration order.
    const std::vector<std::string_view>& ids() const { return m_ids; }
    /// Why the command cannot run in this build; empty when it can (or is unknown).
    QString unavailableReason(const QString& id) const;

private:
    std::vector<CommandDescriptor> m_descriptors;
    std::vector<std::string_view> m_ids;
    QHash<QString, qsizetype> m_byId;
    QStringList m_problems;
};

} // namespace oryn
