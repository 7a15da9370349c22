#pragma once

#include "Core/Input/KeyCombo.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <expected>
#include <functional>
#include <optional>

namespace oryn {

enum class ShortcutError { unparsable, clash };

/// Owns every key combination of a window. Each registration names an action, its
/// combination, a precedence and an enabled test. A press runs exactly one action: the
/// enabled registration of that combination with the highest precedence. Two
/// registrations of one combination at the same precedence are refused, so a clash is
/// always settled explicitly when the table is built.
///
/// Bare keys (no Ctrl/Alt/Meta) are not taken while a text field has focus, so typing
/// never fires an edit command.
class ShortcutRouter : public QObject {
    Q_OBJECT
public:
    struct Binding {
        QString actionId;
        KeyCombo combo;
        int precedence = 0;
        std::function<bool()> isEnabled; ///< empty means always enabled
        std::function<void()> run;
        /// What the binding runs, for telling two registrations of one action apart
        /// from two actions: the command slot where it calls one, else empty.
        QString command;
    };

    explicit ShortcutRouter(QObject* parent = nullptr);

    std::expected<void, ShortcutError> add(Binding binding);
    /// Convenience: parses the menu-table notation first.
    std::expected<void, ShortcutError> add(const QString& actionId, const QString& notation, int precedence,
                                           std::function<void()> run, std::function<bool()> isEnabled = {});
    void remove(const QString& actionId);

    /// The action a combination runs now, or none. The Delete key (Forward Delete)
    /// runs what Backspace ("Delete") runs with the same modifiers wherever no
    /// registration or user's key takes Delete itself.
    const Binding* resolve(const KeyCombo& combo) const;
    /// Runs the resolved action; false when none is enabled for the combination.
    bool trigger(const KeyCombo& combo);
    QList<Binding> bindings(const KeyCombo& combo) const { return m_table.value(combo); }
    /// Every combination that has a registration.
    QList<KeyCombo> combos() const { return m_table.keys(); }

    /// Gives a command a user's own key: its bindings (those whose `command` is
    /// `command`) stop answering their own combinations, and `combo` runs the command
    /// ahead of every other binding there. Of two commands moved to one combination,
    /// the one moved last takes it. A default-constructed combo leaves the command
    /// without a key.
    void setCommandKey(const QString& command, const KeyCombo& combo);
    /// Returns the command to the keys of its own bindings.
    void clearCommandKey(const QString& command);
    void clearCommandKeys();
    /// The key a command was moved to, if it was.
    std::optional<KeyCombo> commandKey(const QString& command) const;
    /// The combination of the command's highest-precedence binding, moves ignored.
    std::optional<KeyCombo> installedKey(const QString& command) const;
    /// Whether any binding runs `command`.
    bool hasBindingFor(const QString& command) const;

    /// Routes key presses aimed at `scope` or anything inside it (usually a window)
    /// through this router, ahead of widget shortcuts and default key bindings.
    void install(QObject* scope);
    /// Routes key presses aimed inside another window through this router too, as if
    /// they were aimed at the installed scope (a second window on the same editor).
    /// The window leaves the router when it is destroyed.
    void addScope(QObject* scope);
    /// Decides whether a text field has focus; the default asks the focused object whether
    /// it accepts input-method text. Tests and special views may replace it.
    void setTextEntryActive(std::function<bool()> test) { m_textEntryActive = std::move(test); }

Q_SIGNALS:
    void triggered(const QString& actionId);
    /// A binding was added or removed.
    void bindingsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Binding* resolveForEvent(const KeyCombo& combo) const;
    const Binding* resolveExactly(const KeyCombo& combo) const;
    /// Whether a registration or a user's key names `combo` itself.
    bool claims(const KeyCombo& combo) const;

    bool inScope(QObject* object) const;
    /// The enabled binding of `command` with the highest precedence, wherever it sits.
    const Binding* enabledBindingOf(const QString& command) const;

    struct MovedKey {
        KeyCombo combo;
        quint64 order = 0;
    };

    QHash<KeyCombo, QList<Binding>> m_table;
    QHash<QString, MovedKey> m_moved;
    quint64 m_moveCount = 0;
    QPointer<QObject> m_scope;
    QList<QPointer<QObject>> m_extraScopes;
    std::function<bool()> m_textEntryActive;
};

QString description(ShortcutError error);

/// Whether the widget with keyboard focus takes typed text (it accepts input methods).
bool focusAcceptsText();

} // namespace oryn
