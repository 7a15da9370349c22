#pragma once

#include <QKeyCombination>
#include <QString>

#include <optional>

class QKeyEvent;

namespace oryn {

/// One key equivalent. The design's modifiers map to this platform's: Command -> Ctrl,
/// Option -> Alt, Control -> Meta; Shift stays Shift.
struct KeyCombo {
    Qt::KeyboardModifiers modifiers;
    Qt::Key key = Qt::Key_unknown;

    bool operator==(const KeyCombo&) const = default;

    /// Parses the menu-table notation: modifiers joined by "+" (Control, Option, Shift,
    /// Command) followed by a character in double quotes (letters in lower case) or a named
    /// key (Return, Delete, Space, Left/Right/Up/Down Arrow, Escape, Tab). "no modifiers"
    /// after the key is allowed. Returns none for anything else.
    static std::optional<KeyCombo> parse(const QString& notation);
    /// The combination a key press stands for. A shifted symbol on the US layout maps back
    /// to its unshifted key (Shift+"/" arrives as "?"), so tables can name the base key.
    static KeyCombo fromEvent(const QKeyEvent& event);

    QKeyCombination toQt() const { return QKeyCombination(modifiers, key); }
    /// A key without Ctrl, Alt or Meta: typed text would also produce it.
    bool isBare() const { return !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)); }
    /// Text for menus and tooltips in this platform's notation, e.g. "Ctrl+Shift+Z".
    QString portableText() const;
};

size_t qHash(const KeyCombo& combo, size_t seed = 0);

} // namespace oryn
