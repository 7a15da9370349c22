#pragma once

namespace oryn {

class AICommandRouter;
struct AICommandText;

/// One test of the typed-command router, in table order: the first row whose
/// test claims a text and whose handler stops decides what happens.
struct AICommandRow {
    int id = 0;
    /// The command's name in toasts and undo steps.
    const char* title = "";
    bool (*matches)(const AICommandText& text) = nullptr;
    /// Runs the command; false lets routing go on with the next row.
    bool (*run)(AICommandRouter& router, const AICommandText& text) = nullptr;
};

} // namespace oryn
