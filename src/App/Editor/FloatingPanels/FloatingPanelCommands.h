#pragma once

#include "Actions/Registry/FloatingPanelRow.h"

#include <QString>

#include <functional>

namespace oryn {

class EditorSession;

/// What a panel command needs from the window beyond the session.
struct FloatingPanelCommandHooks {
    /// Runs after the guard passed and before the flag changes (a panel's window-owned
    /// store prepared from the selection, an entry text cleared).
    std::function<void()> prepare;
    /// For the paste attributes sheet: whether attributes have been copied.
    std::function<bool()> hasCopiedAttributes;
};

namespace FloatingPanelCommands {

/// Runs the command of a hosted panel as its row says: the guard (refusing with its
/// text and the tone `blocked`, flag unchanged, also when the panel is open), then
/// the toggle or the open-only change in the row's animation, then the row's status.
/// A row without a command does nothing.
void run(EditorSession& session, const FloatingPanelRow& row, const FloatingPanelCommandHooks& hooks = {});

/// Whether the row's second condition holds (true for rows without one).
bool conditionHolds(const EditorSession& session, const FloatingPanelRow& row);
/// What an open panel whose condition does not hold tells the user, or the entry
/// would seem to do nothing; empty while it holds.
QString waitingText(const EditorSession& session, const FloatingPanelRow& row);

} // namespace FloatingPanelCommands

} // namespace oryn
