#pragma once

#include "Actions/Registry/CommandRegistry.h"
#include "App/EditorCommandCenter.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <variant>

namespace oryn {

/// The ids of the declared commands whose handler runs on `Group`
/// (CommandDescriptor::handler), in declaration order.
template <class Group>
QStringList declaredHandlerSlots()
{
    QStringList ids;
    const CommandRegistry& registry = CommandRegistry::shared();
    for (const std::string_view id : registry.ids()) {
        const QString slot = QString::fromLatin1(id.data(), qsizetype(id.size()));
        if (const CommandDescriptor* command = registry.find(slot);
            command && std::holds_alternative<void (*)(Group&)>(command->handler))
            ids.append(slot);
    }
    return ids;
}

/// Fills the slot of every declared command whose handler runs on `Group` with that
/// handler on `owner`, held weakly.
template <class Group>
void bindDeclaredHandlers(EditorCommandCenter& commands, Group* owner)
{
    const CommandRegistry& registry = CommandRegistry::shared();
    for (const QString& slot : declaredHandlerSlots<Group>()) {
        const auto run = std::get<void (*)(Group&)>(registry.find(slot)->handler);
        commands.setAction(slot, [self = QPointer<Group>(owner), run] {
            if (self)
                run(*self);
        });
    }
}

} // namespace oryn
