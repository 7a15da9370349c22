/*
 * Turns menu notation and key presses into one comparable pair of modifiers and key, and writes
 * that pair back as text for display. Table entries come in through parse() and presses through
 * fromEvent(); the two meet in equality and qHash(), so both must arrive at the same base key for
 * the same shortcut. fromEvent() does most of that work by folding shifted symbols and keypad
 * Enter. portableText() affects display only and leaves the stored key as it is.
 */
#include "Core/Input/KeyCombo.h"

#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QStringList>

namespace oryn {

namespace {

// "Delete" is the key that erases backwards, hence Key_Backspace; Key_Delete is reached as
// "Forward Delete". Lookups are exact, including case and the inner space.
const QHash<QString, Qt::Key>& namedKeys()
{
    static const QHash<QString, Qt::Key> keys{
        {QStringLiteral("Return"), Qt::Key_Return},
        {QStringLiteral("Delete"), Qt::Key_Backspace},
        {QStringLiteral("Forward Delete"), Qt::Key_Delete},
        {QStringLiteral("Space"), Qt::Key_Space},
        {QStringLiteral("Left Arrow"), Qt::Key_Left},
        {QStringLiteral("Right Arrow"), Qt::Key_Right},
        {QStringLiteral("Up Arrow"), Qt::Key_Up},
        {QStringLiteral("Down Arrow"), Qt::Key_Down},
        {QStringLiteral("Escape"), Qt::Key_Escape},
        {QStringLiteral("Tab"), Qt::Key_Tab},
        {QStringLiteral("Home"), Qt::Key_Home},
        {QStringLiteral("End"), Qt::Key_End},
    };
    return keys;
}

// Shifted symbols of the US layout and the key that produces them.
Qt::Key unshifted(Qt::Key key)
{
    // Letters and keys that are not listed pass through unchanged, so Shift+A stays Key_A.
    switch (key) {
    case Qt::Key_Question: return Qt::Key_Slash;
    case Qt::Key_Less: return Qt::Key_Comma;
    case Qt::Key_Greater: return Qt::Key_Period;
    case Qt::Key_BraceLeft: return Qt::Key_BracketLeft;
    case Qt::Key_BraceRight: return Qt::Key_BracketRight;
    case Qt::Key_Colon: return Qt::Key_Semicolon;
    case Qt::Key_QuoteDbl: return Qt::Key_Apostrophe;
    case Qt::Key_Underscore: return Qt::Key_Minus;
    case Qt::Key_Plus: return Qt::Key_Equal;
    case Qt::Key_Bar: return Qt::Key_Backslash;
    case Qt::Key_AsciiTilde: return Qt::Key_QuoteLeft;
    case Qt::Key_Exclam: return Qt::Key_1;
    case Qt::Key_At: return Qt::Key_2;
    case Qt::Key_NumberSign: return Qt::Key_3;
    case Qt::Key_Dollar: return Qt::Key_4;
    case Qt::Key_Percent: return Qt::Key_5;
    case Qt::Key_AsciiCircum: return Qt::Key_6;
    case Qt::Key_Ampersand: return Qt::Key_7;
    case Qt::Key_Asterisk: return Qt::Key_8;
    case Qt::Key_ParenLeft: return Qt::Key_9;
    case Qt::Key_ParenRight: return Qt::Key_0;
    default: return key;
    }
}

} // namespace

std::optional<KeyCombo> KeyCombo::parse(const QString& notation)
{
    QString text = notation.trimmed();
    const QString bareSuffix = QStringLiteral(" no modifiers");
    if (text.endsWith(bareSuffix))
        text.chop(bareSuffix.size());

    KeyCombo combo;
    // The key is a quoted character (which may itself be "+") or a named key at the end.
    QString keyPart;
    if (text.endsWith(u'"')) {
        // The search starts just before the closing quote, so it finds the opening one. For
        // Command+"+" the key part becomes "+" with its quotes and the text left is Command+, so
        // the quoted plus is not taken for a separator.
        const qsizetype open = text.lastIndexOf(u'"', text.size() - 2);
        if (open < 0)
            return std::nullopt;
        keyPart = text.mid(open);
        text.truncate(open);
    } else {
        // The plus stays on the text so that the check below treats both branches alike:
        // Shift+Left Arrow splits into Shift+ and Left Arrow.
        const qsizetype plus = text.lastIndexOf(u'+');
        keyPart = plus < 0 ? text : text.mid(plus + 1);
        text.truncate(plus < 0 ? 0 : plus + 1);
    }
    // Whatever stands before the key must end in its separator; Command"z" is refused here.
    if (text.endsWith(u'+'))
        text.chop(1);
    else if (!text.isEmpty())
        return std::nullopt;

    if (!text.isEmpty()) {
        // An empty piece, as a doubled plus leaves behind, matches no modifier name and makes the
        // whole notation invalid.
        for (const QString& m : text.split(u'+')) {
            if (m == QStringLiteral("Command"))
                combo.modifiers |= Qt::ControlModifier;
            else if (m == QStringLiteral("Option"))
                combo.modifiers |= Qt::AltModifier;
            else if (m == QStringLiteral("Control"))
                combo.modifiers |= Qt::MetaModifier;
            else if (m == QStringLiteral("Shift"))
                combo.modifiers |= Qt::ShiftModifier;
            else
                return std::nullopt;
        }
    }

    if (keyPart.size() == 3 && keyPart.front() == u'"' && keyPart.back() == u'"') {
        const QChar c = keyPart[1];
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return std::nullopt;
        // Qt's letter keys have upper-case codes, so "z" (0x7A) becomes 0x5A, Key_Z. Symbols are
        // not passed through unshifted(): a table has to write Shift+"/", because Shift+"?" would
        // give Key_Question, while a press with Shift reports Key_Slash.
        combo.key = static_cast<Qt::Key>(c.toUpper().unicode());
        return combo;
    }
    const auto it = namedKeys().constFind(keyPart);
    if (it == namedKeys().constEnd())
        return std::nullopt;
    combo.key = *it;
    return combo;
}

KeyCombo KeyCombo::fromEvent(const QKeyEvent& event)
{
    KeyCombo combo;
    // The mask drops other flags such as the keypad one, which would otherwise keep a keypad press
    // from equalling a parsed combination.
    combo.modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    auto key = static_cast<Qt::Key>(event.key());
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    // Without Shift the symbol has its own key on the user's layout and is kept as it is.
    if (combo.modifiers & Qt::ShiftModifier)
        key = unshifted(key);
    combo.key = key;
    return combo;
}

QString KeyCombo::portableText() const
{
    // The "Delete" commands answer the Delete key too (see ShortcutRouter), and
    // that is the key a Linux user presses to remove a selection. With Ctrl and Alt
    // both held the desktop takes Delete, so those keep Backspace.
    const bool desktopTakesDelete = (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier);
    // Ctrl+Backspace is shown as Ctrl+Del, but Ctrl+Alt+Backspace keeps its name.
    const Qt::Key shown = key == Qt::Key_Backspace && !desktopTakesDelete ? Qt::Key_Delete : key;
    return QKeySequence(QKeyCombination(modifiers, shown)).toString(QKeySequence::PortableText);
}

// Covers the same two fields as operator==, so equal combinations hash alike. Ctrl+Z packs to
// 0x04000000 in the upper half and 0x5A in the lower; the casts to quint32 keep a sign bit from
// spreading into the other half.
size_t qHash(const KeyCombo& combo, size_t seed)
{
    // Both halves whole in 64 bits: modifier flags sit high in an int (the
    // keypad flag is 0x20000000), so scaling them in an int overflowed.
    const quint64 packed = (quint64(quint32(combo.modifiers.toInt())) << 32) | quint64(quint32(combo.key));
    return ::qHash(packed, seed);
}

} // namespace oryn
