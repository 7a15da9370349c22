#pragma once

namespace oryn {

/// When a command (and each menu item or key that reaches it) may be chosen. Two rules
/// that never hold at the same time may give their commands one key.
enum class MenuEnabledRule {
    workspace, ///< while the main window shows an editor
    always,
    notLoginGate,
    projectBrowser,
    projectBrowserWithSelection,
};

/// Whether two rules never hold at the same time (one for the project browser, one for
/// the editor), so that their commands may share a key.
constexpr bool rulesNeverOverlap(MenuEnabledRule a, MenuEnabledRule b)
{
    const auto browserOnly = [](MenuEnabledRule r) {
        return r == MenuEnabledRule::projectBrowser || r == MenuEnabledRule::projectBrowserWithSelection;
    };
    return (a == MenuEnabledRule::workspace && browserOnly(b)) || (b == MenuEnabledRule::workspace && browserOnly(a));
}

} // namespace oryn
