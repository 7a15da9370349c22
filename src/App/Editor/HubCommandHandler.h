#pragma once

#include <QString>

namespace oryn {

class EditorCommandCenter;
class EditorSession;

/// The one editor handler that the universal search and the quick-action button
/// hand their command strings to: "__export__" runs the export-project command;
/// any other text goes to the editor's typed-command handling. What cannot run
/// says so on the status line instead of doing nothing.
namespace HubCommandHandler {

/// True when a handler ran the command.
bool run(EditorSession& session, EditorCommandCenter* commands, const QString& command);

} // namespace HubCommandHandler

} // namespace oryn
