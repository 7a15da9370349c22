/*
 * Checks both directions of key-string conversion with tables of cases: a key press becomes a
 * glyph string, and a glyph string becomes a modifier-and-key combination. In both tables ⌘ stands
 * for Qt::ControlModifier and ⌃ for Qt::MetaModifier. The loops use EXPECT and print the row's
 * string, so one failing row doesn't hide the rest.
 */
#include "Core/Input/KeyGlyphs.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// The first row holds all four modifiers with K and expects ⌃⌥⇧⌘K, which pins the glyph order.
// Letters come out upper case even when the press types "k". Keypad Enter gives ↵ with no sign of
// its keypad flag, while Return gives ↩.
TEST(KeyRecorder, PressesBecomeKeyStringsInTheRecordersOrder)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char16_t* text; ///< what the press types
        const char16_t* expected;
    };
    constexpr auto all = Qt::MetaModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier;
    const Case cases[] = {
        {Qt::Key_K, all, u"K", u"⌃⌥⇧⌘K"},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, u"Z", u"⇧⌘Z"},
        {Qt::Key_Left, Qt::AltModifier, u"", u"⌥←"},
        {Qt::Key_Space, Qt::NoModifier, u" ", u"Space"},
        {Qt::Key_F5, Qt::NoModifier, u"", u"F5"},
        {Qt::Key_K, Qt::NoModifier, u"k", u"K"},
        {Qt::Key_Return, Qt::ControlModifier, u"\r", u"⌘↩"},
        {Qt::Key_Enter, Qt::KeypadModifier, u"\r", u"↵"},
        {Qt::Key_Tab, Qt::NoModifier, u"\t", u"⇥"},
        {Qt::Key_Backspace, Qt::NoModifier, u"", u"⌫"},
        {Qt::Key_Delete, Qt::NoModifier, u"", u"⌦"},
        {Qt::Key_Home, Qt::NoModifier, u"", u"↖"},
        {Qt::Key_End, Qt::NoModifier, u"", u"↘"},
        {Qt::Key_PageUp, Qt::NoModifier, u"", u"⇞"},
        {Qt::Key_PageDown, Qt::NoModifier, u"", u"⇟"},
        {Qt::Key_F12, Qt::MetaModifier, u"", u"⌃F12"},
        // A shifted symbol is the character the layout produced.
        {Qt::Key_Question, Qt::ShiftModifier, u"?", u"⇧?"},
        {Qt::Key_B, Qt::AltModifier, u"b", u"⌥B"},
        // Keys without a name record nothing: the recorder keeps waiting.
        {Qt::Key_Shift, Qt::ShiftModifier, u"", u""},
        {Qt::Key_Control, Qt::ControlModifier, u"", u""},
        {Qt::Key_unknown, Qt::NoModifier, u"", u""},
        {Qt::Key_Dead_Acute, Qt::NoModifier, u"", u""},
    };
    for (const Case& c : cases) {
        const QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf16(c.text));
        EXPECT_EQ(KeyGlyphs::fromEvent(press), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.expected).toStdString();
    }
}

// Parsing accepts more than the recorder writes: ⌘⌥T has its modifiers in another order, "m" still
// finds Key_M, and ⏎, ↩ and ↵ all become Key_Return. "⇧?" and "⇧/" both end as Shift with
// Key_Slash.
TEST(KeyRecorder, KeyStringsConvertToCombinations)
{
    struct Case {
        const char16_t* text;
        // Holds nothing when the text isn't one usable key: empty text, a modifier alone, two
        // keys, a modifier after its key, or F13.
        std::optional<KeyCombo> combo;
    };
    const Case cases[] = {
        {u"⌘B", KeyCombo{Qt::ControlModifier, Qt::Key_B}},
        {u"⌥B", KeyCombo{Qt::AltModifier, Qt::Key_B}},
        {u"⌃D", KeyCombo{Qt::MetaModifier, Qt::Key_D}},
        {u"⇧⌘Z", KeyCombo{Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_Z}},
        {u"⌘⌥T", KeyCombo{Qt::ControlModifier | Qt::AltModifier, Qt::Key_T}},
        {u"⌘⏎", KeyCombo{Qt::ControlModifier, Qt::Key_Return}},
        {u"⌘↩", KeyCombo{Qt::ControlModifier, Qt::Key_Return}},
        {u"↵", KeyCombo{Qt::NoModifier, Qt::Key_Return}},
        {u"Space", KeyCombo{Qt::NoModifier, Qt::Key_Space}},
        {u"⇧?", KeyCombo{Qt::ShiftModifier, Qt::Key_Slash}},
        {u"⇧/", KeyCombo{Qt::ShiftModifier, Qt::Key_Slash}},
        {u"m", KeyCombo{Qt::NoModifier, Qt::Key_M}},
        {u"F10", KeyCombo{Qt::NoModifier, Qt::Key_F10}},
        {u"⌘-", KeyCombo{Qt::ControlModifier, Qt::Key_Minus}},
        {u"", std::nullopt},
        {u"⌘", std::nullopt},
        {u"⌘BB", std::nullopt},
        {u"B⌘", std::nullopt},
        {u"F13", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyGlyphs::toCombo(QString::fromUtf16(c.text)), c.combo) << QString::fromUtf16(c.text).toStdString();
    // Two spellings of one combination can be compared as strings only once canonical() has put
    // their modifiers in the recorder's order.
    EXPECT_EQ(KeyGlyphs::canonical(QStringLiteral("⌘⌥T")), KeyGlyphs::canonical(QStringLiteral("⌥⌘T")));
    EXPECT_EQ(KeyGlyphs::canonical(QStringLiteral("⌘⌥T")), QStringLiteral("⌥⌘T"));
    EXPECT_NE(KeyGlyphs::canonical(QStringLiteral("⌘T")), KeyGlyphs::canonical(QStringLiteral("⌥⌘T")));
    EXPECT_EQ(KeyGlyphs::toCombo(QStringLiteral("⌥B"))->portableText(), QStringLiteral("Alt+B"));
}

} // namespace
} // namespace oryn
