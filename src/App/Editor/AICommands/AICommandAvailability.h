#pragma once

#include <QString>

namespace oryn {

class AICommandRouter;

/// Whether a command text a panel would send has a handler of its own in the
/// typed-command router: a token or feature row, an in-house workflow row or a
/// grammar row that carries it out. A text that would only reach the free-text
/// task, or a row that says it is not available, has none, and the control that
/// sends it stays disabled.
namespace AICommandAvailability {

bool hasHandler(const QString& command);
/// As above, for one window's router: the new-window token has a handler only
/// where the window installed what opens a second window.
bool hasHandler(const QString& command, const AICommandRouter& router);

} // namespace AICommandAvailability

} // namespace oryn
