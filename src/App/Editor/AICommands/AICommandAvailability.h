#pragma once

#include <QString>

namespace oryn {

/// Whether a command text a panel would send has a handler of its own in the
/// typed-command router: a token or feature row, an in-house workflow row or a
/// grammar row that carries it out. A text that would only reach the free-text
/// task, or a row that says it is not available, has none, and the control that
/// sends it stays disabled.
namespace AICommandAvailability {

bool hasHandler(const QString& command);

} // namespace AICommandAvailability

} // namespace oryn
