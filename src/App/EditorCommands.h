#pragma once

#include <QString>

#include <expected>
#include <functional>

namespace oryn {

class CommandRegistry;
class EditorCommandCenter;

namespace EditorCommands {

/// Every command id of the editor, declared once: the commands of the editor's
/// actions, then every slot that opens a panel or sheet (from the panels'
/// descriptors). EditorCommandCenter's slot names are these ids.
const CommandRegistry& registry();

/// Runs a command named from outside the program's own tables (an AI intent): an
/// unknown id is refused naming it, a command this build lacks with its reason, an
/// empty slot as unable to run now.
std::expected<void, QString> runIntent(EditorCommandCenter& commands, const QString& id);

} // namespace EditorCommands

} // namespace oryn
