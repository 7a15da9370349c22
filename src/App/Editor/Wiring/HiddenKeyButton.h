#pragma once

#include "Core/Input/KeyCombo.h"

#include <QString>

#include <functional>

namespace oryn {

class EditorCommandActions;
class EditorCommandCenter;
class ShortcutRouter;
struct EditorWiringContext;

/// One of the editor window's invisible keyboard buttons: a fixed key
/// combination (not remappable), an action, and when it reacts. The label names
/// the action and is never shown.
struct HiddenKeyButton {
    QString group;
    QString label;
    KeyCombo combo;
    std::function<void()> run;
    /// Whether the button reacts now: its own condition (a tool, a mark) and that
    /// the handler it calls exists.
    std::function<bool()> isEnabled;
    /// The command slot whose action the button performs too (a menu item may show the
    /// same key for it); empty when the action is the button's own.
    QString command;

    /// The router's action id: "Hidden/" + group + "/" + label.
    QString actionId() const { return QStringLiteral("Hidden/") + group + QLatin1Char('/') + label; }
};

/// Every hidden button of the editor window, group by group, acting on the
/// session behind `actions`. No two buttons share a combination.
QList<HiddenKeyButton> hiddenKeyButtons(EditorCommandActions& actions, EditorCommandCenter& commands,
                                        const EditorWiringContext& context);

/// Precedence of the hidden buttons in the router: above every menu item, so an
/// enabled hidden button takes its key and a disabled one leaves it to the menu.
inline constexpr int kHiddenKeyPrecedence = 1000;

} // namespace oryn
