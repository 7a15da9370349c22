#pragma once

#include "Core/Input/KeyCombo.h"

#include <QString>

#include <optional>

class QKeyEvent;

namespace oryn {

/// Key strings as the shortcut tables write them: modifier glyphs followed by the
/// key's name, no separators ("⇧⌘B", "⌥←", "Space", "F5", "K"). The glyphs map to
/// this platform's modifiers as everywhere else: ⌘ Ctrl, ⌥ Alt, ⌃ Meta, ⇧ Shift.
///
/// Key names: ↩ Return (⏎ is read as ↩ too), ⇥ Tab, Space, ⌫ Backspace, ↵ keypad
/// Enter, ↖ Home, ⇞ Page Up, ⌦ Delete, ↘ End, ⇟ Page Down, ← → ↑ ↓, F1 to F12, or one
/// character, compared upper-cased.
namespace KeyGlyphs {

/// The combination a key string names, or none for text that names no key (an
/// unknown name, modifiers alone, a glyph after the key). A shifted symbol means its
/// key with Shift, as a key press reports it ("⇧?" is Shift+/).
std::optional<KeyCombo> toCombo(const QString& text);

/// The key string of a combination with the modifiers in the recorder's order
/// (⌃ ⌥ ⇧ ⌘); empty for a key without a name here.
QString fromCombo(const KeyCombo& combo);

/// What the key recorder writes for a press: the held modifiers in the order
/// ⌃ ⌥ ⇧ ⌘, then the key's name or its character upper-cased (a shifted symbol is
/// the character the layout produced, "⇧?" on a US layout). Empty for a key without a
/// name (a modifier alone, a dead key): the recorder keeps waiting then.
QString fromEvent(const QKeyEvent& event);

/// One spelling per combination, for comparing two key strings: the modifiers in a
/// fixed order and the key's one name. Text that names no key is returned as it is.
QString canonical(const QString& text);

} // namespace KeyGlyphs
} // namespace oryn
