/*
 * Converts between compact glyph strings, key combinations and key presses using two tables, one
 * for modifiers and one for named keys. Reading goes through toCombo(), which builds an artificial
 * key press and hands it to KeyCombo::fromEvent(), so text and real presses are normalised by the
 * same rules. Writing goes through nameOf() and modifierGlyphs(). canonical() chains both
 * directions to give each combination one spelling.
 */
#include "Core/Input/KeyGlyphs.h"

#include <QKeyEvent>

#include <array>

namespace oryn {

namespace {

constexpr char16_t kControl = u'\u2303'; // ⌃
constexpr char16_t kOption = u'\u2325'; // ⌥
constexpr char16_t kShift = u'\u21E7'; // ⇧
constexpr char16_t kCommand = u'\u2318'; // ⌘

struct ModifierGlyph {
    char16_t glyph;
    Qt::KeyboardModifier modifier;
};

// The recorder's order.
constexpr std::array<ModifierGlyph, 4> kModifiers{{
    {kControl, Qt::MetaModifier},
    {kOption, Qt::AltModifier},
    {kShift, Qt::ShiftModifier},
    {kCommand, Qt::ControlModifier},
}};

struct NamedKey {
    const char16_t* name;
    Qt::Key key;
};

// Order matters for Key_Return, which is listed twice: nameOf() takes the first match and writes
// ↩, while toCombo() accepts both spellings. An alternative spelling therefore belongs after the
// preferred one.
constexpr std::array<NamedKey, 27> kNamedKeys{{
    {u"\u21A9", Qt::Key_Return}, {u"\u21E5", Qt::Key_Tab},
    {u"Space", Qt::Key_Space},   {u"\u232B", Qt::Key_Backspace},
    {u"\u21B5", Qt::Key_Enter},  {u"\u2196", Qt::Key_Home},
    {u"\u21DE", Qt::Key_PageUp}, {u"\u2326", Qt::Key_Delete},
    {u"\u2198", Qt::Key_End},    {u"\u21DF", Qt::Key_PageDown},
    {u"\u2190", Qt::Key_Left},   {u"\u2192", Qt::Key_Right},
    {u"\u2191", Qt::Key_Up},     {u"\u2193", Qt::Key_Down},
    {u"F1", Qt::Key_F1},         {u"F2", Qt::Key_F2},
    {u"F3", Qt::Key_F3},         {u"F4", Qt::Key_F4},
    {u"F5", Qt::Key_F5},         {u"F6", Qt::Key_F6},
    {u"F7", Qt::Key_F7},         {u"F8", Qt::Key_F8},
    {u"F9", Qt::Key_F9},         {u"F10", Qt::Key_F10},
    {u"F11", Qt::Key_F11},       {u"F12", Qt::Key_F12},
    {u"\u23CE", Qt::Key_Return},
}};

QString nameOf(Qt::Key key)
{
    for (const NamedKey& named : kNamedKeys)
        if (named.key == key)
            return QString::fromUtf16(named.name);
    // Qt names the printable keys by their upper-case code point.
    const auto code = char32_t(key);
    // Qt's non-character keys start at 0x01000000 and fall outside the Unicode limit, so one that
    // is not in the table, such as a lone Shift, gets no name. Surrogate values are excluded
    // because they are not characters by themselves.
    if (code > 0x20 && code < 0x110000 && QChar::isPrint(code) && !(code >= 0xD800 && code < 0xE000))
        return QString::fromUcs4(&code, 1).toUpper();
    return {};
}

QString modifierGlyphs(Qt::KeyboardModifiers modifiers)
{
    QString glyphs;
    // Walking the table rather than the flags fixes the order of the glyphs.
    for (const ModifierGlyph& m : kModifiers)
        if (modifiers & m.modifier)
            glyphs.append(QChar(m.glyph));
    return glyphs;
}

} // namespace

std::optional<KeyCombo> KeyGlyphs::toCombo(const QString& text)
{
    Qt::KeyboardModifiers modifiers;
    qsizetype at = 0;
    // Glyphs are accepted in any order and repeats collapse, so ⌘⇧B and ⇧⌘B give the same
    // modifiers. The first other character starts the key's name.
    for (; at < text.size(); ++at) {
        const auto glyph = std::find_if(kModifiers.begin(), kModifiers.end(),
                                        [&](const ModifierGlyph& m) { return text[at] == QChar(m.glyph); });
        if (glyph == kModifiers.end())
            break;
        modifiers |= glyph->modifier;
    }
    const QString name = text.mid(at);
    if (name.isEmpty())
        return std::nullopt;
    std::optional<Qt::Key> key;
    for (const NamedKey& named : kNamedKeys)
        if (name == QString::fromUtf16(named.name))
            key = named.key;
    if (!key) {
        // Counting code points, not UTF-16 units, lets a character outside the basic plane count
        // as one. B⌘ has two and is refused.
        const QList<uint> codes = name.toUcs4();
        if (codes.size() != 1 || !QChar::isPrint(codes.front()) || QChar::isSpace(codes.front()))
            return std::nullopt;
        const QString upper = name.toUpper();
        const QList<uint> upperCodes = upper.toUcs4();
        // Some characters grow when upper-cased, as ß does to SS; those keep their original code,
        // since a key holds a single one.
        key = static_cast<Qt::Key>(upperCodes.size() == 1 ? upperCodes.front() : codes.front());
    }
    // Through the key-press path, so a shifted symbol means the same combination a
    // press of it reports.
    const QKeyEvent press(QEvent::KeyPress, *key, modifiers);
    // With ⇧? the press carries Key_Question and Shift and comes back as Shift+Key_Slash. ↵ comes
    // back as Key_Return.
    return KeyCombo::fromEvent(press);
}

QString KeyGlyphs::fromCombo(const KeyCombo& combo)
{
    const QString name = nameOf(combo.key);
    return name.isEmpty() ? QString() : modifierGlyphs(combo.modifiers) + name;
}

QString KeyGlyphs::fromEvent(const QKeyEvent& event)
{
    const QString name = nameOf(static_cast<Qt::Key>(event.key()));
    if (name.isEmpty())
        return {};
    // Uses the event as it arrived, without KeyCombo::fromEvent(), so Shift+/ on a US layout is
    // written ⇧? here but ⇧/ by fromCombo().
    return modifierGlyphs(event.modifiers()) + name;
}

// Gives ⇧/ for ⇧? and ↩ for ⏎, so strings from different sources can be compared as text.
QString KeyGlyphs::canonical(const QString& text)
{
    const auto combo = toCombo(text);
    if (!combo)
        return text;
    const QString written = fromCombo(*combo);
    return written.isEmpty() ? text : written;
}

} // namespace oryn
