// Text from outside shown in the interface is data: no line of it breaks under the
// program's words, no bidi control turns them around, and it ends at a bound.

#include "Platform/Foundation/ShownText.h"
#include "Platform/Foundation/ConfusableSkeleton.h"

#include <gtest/gtest.h>

using namespace oryn;

TEST(ShownTextIsData, LineBreaksAndFormatCharactersAreEscaped)
{
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {QStringLiteral("studio-1"), QStringLiteral("studio-1")},
        {QStringLiteral("a\nb\r\tc"), QStringLiteral("a\\nb\\r\\tc")},
        {QStringLiteral("evil\u202Etxt.exe"), QStringLiteral("evil\\u202Etxt.exe")},
        {QStringLiteral("\u2066isolate\u2069 \u202Aembed\u202C"),
         QStringLiteral("\\u2066isolate\\u2069 \\u202Aembed\\u202C")},
        {QStringLiteral("zero\u200Bwidth\u200F\uFEFF"), QStringLiteral("zero\\u200Bwidth\\u200F\\uFEFF")},
        {QStringLiteral("line\u2028para\u2029bell\u0007del\u007F"),
         QStringLiteral("line\\u2028para\\u2029bell\\u0007del\\u007F")},
        {QStringLiteral("soft\u00ADhyphen"), QStringLiteral("soft\\u00ADhyphen")},
        {QString(QChar(0xD800)) + QStringLiteral("x"), QStringLiteral("\\uD800x")},
        // Letters of every script, marks and emoji are text, not controls.
        {QStringLiteral("Caf\u00E9 \u0928\u092E\u0938\u094D\u0924\u0947 \U0001F3AC"),
         QStringLiteral("Caf\u00E9 \u0928\u092E\u0938\u094D\u0924\u0947 \U0001F3AC")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownText::escaped(c.text), c.shown) << c.text.toStdString();
        // The escaped form must itself pass the check, or text made ready for showing would be
        // refused afterwards.
        EXPECT_FALSE(ShownText::firstUnshowable(ShownText::escaped(c.text)));
    }
    EXPECT_EQ(ShownText::firstUnshowable(QStringLiteral("ok\u202Eno")), QStringLiteral("U+202E"));
    EXPECT_EQ(ShownText::firstUnshowable(QStringLiteral("ok")), std::nullopt);
}

namespace {

/// One kind of text that draws nothing, draws over its neighbours or draws far
/// wider than a character, and what is shown for it.
struct UnicodeKind {
    // Goes into the failure trace, to tell which row of the table broke.
    const char* kind;
    QString text;
    // Filled for the hostile rows alone; the plain rows leave it empty, as their text must come
    // back unchanged.
    QString shown;
};

QString repeated(const QString& piece, qsizetype n)
{
    return piece.repeated(n);
}

} // namespace

// Each kind of text that would hide, cover or push away the program's words, and
// the ordinary text of many scripts beside it, which stays as it is.
TEST(ShownTextIsData, EveryKindOfBlankOverdrawnOrVeryWideTextIsEscaped)
{
    const UnicodeKind hostile[] = {
        {"Hangul fillers", QStringLiteral("a\u115F\u1160\u3164\uFFA0b"),
         QStringLiteral("a\\u115F\\u1160\\u3164\\uFFA0b")},
        {"a name of Hangul fillers alone", QStringLiteral("\u3164\u3164"), QStringLiteral("\\u3164\\u3164")},
        {"a long run of combining marks", QStringLiteral("Z") + repeated(QStringLiteral("\u0301"), 12),
         QStringLiteral("Z") + repeated(QStringLiteral("\u0301"), 4) + repeated(QStringLiteral("\\u0301"), 8)},
        {"a mark with no character before it", QStringLiteral("\u0338Clip"), QStringLiteral("\\u0338Clip")},
        {"a mark on an escape", QStringLiteral("x\u202E\u0301"), QStringLiteral("x\\u202E\\u0301")},
        {"enclosing marks", QStringLiteral("a\u20DD b\u0489"), QStringLiteral("a\\u20DD b\\u0489")},
        {"bidi controls", QStringLiteral("\u202Eabc\u2067d\u200Fe\u061C"),
         QStringLiteral("\\u202Eabc\\u2067d\\u200Fe\\u061C")},
        {"format characters", QStringLiteral("a\u00ADb\u2060c\uFEFFd\uFFF9e\u180E"),
         QStringLiteral("a\\u00ADb\\u2060c\\uFEFFd\\uFFF9e\\u180E")},
        {"line and paragraph separators", QStringLiteral("a\u2028b\u2029c"), QStringLiteral("a\\u2028b\\u2029c")},
        {"next line", QStringLiteral("a\u0085b"), QStringLiteral("a\\u0085b")},
        {"a run of variation selectors", QStringLiteral("a\uFE0F\uFE0E\U000E0100"),
         QStringLiteral("a\uFE0F\\uFE0E\\uE0100")},
        {"a variation selector with nothing to select", QStringLiteral("\uFE0Fa"), QStringLiteral("\\uFE0Fa")},
        {"tag characters", QStringLiteral("a\U000E0041\U000E007F"), QStringLiteral("a\\uE0041\\uE007F")},
        {"zero-width characters", QStringLiteral("a\u200Bb\u200Cc\u200Dd"),
         QStringLiteral("a\\u200Bb\\u200Cc\\u200Dd")},
        {"very wide signs", QStringLiteral("a\uFDFDb\u2E3Bc"), QStringLiteral("a\\uFDFDb\\u2E3Bc")},
        {"a run of ideographic spaces", QStringLiteral("a\u3000\u3000\u3000b"),
         QStringLiteral("a\u3000\\u3000\\u3000b")},
        {"spaces of set widths", QStringLiteral("a\u2003b\u200Ac\u205Fd"), QStringLiteral("a\\u2003b\\u200Ac\\u205Fd")},
        {"a name of spaces alone", QStringLiteral("   "), QStringLiteral("\\u0020\\u0020\\u0020")},
        {"a name of one wide space", QStringLiteral("\u3000"), QStringLiteral("\\u3000")},
        {"the blank Braille pattern and invisible joiners", QStringLiteral("a\u2800b\u034Fc\u17B4"),
         QStringLiteral("a\\u2800b\\u034Fc\\u17B4")},
        {"private use", QStringLiteral("a\uE000\uF8FF\U000F0000"), QStringLiteral("a\\uE000\\uF8FF\\uF0000")},
        {"not assigned", QStringLiteral("a\u0378\uFFFF"), QStringLiteral("a\\u0378\\uFFFF")},
    };
    for (const UnicodeKind& k : hostile) {
        SCOPED_TRACE(k.kind);
        EXPECT_EQ(ShownText::escaped(k.text), k.shown);
        EXPECT_TRUE(ShownText::firstUnshowable(k.text)) << "the check of a text must see what the escape sees";
        EXPECT_FALSE(ShownText::firstUnshowable(ShownText::escaped(k.text)));
        // Escaping twice equals escaping once: the backslash of an escape is left as it is, so
        // text that passes through two layers does not grow.
        EXPECT_EQ(ShownText::escaped(ShownText::escaped(k.text)), ShownText::escaped(k.text));
    }
    // These rows sit just inside the limits of the hostile table: two marks on one Vietnamese
    // letter, a single ideographic space between words, one selector after its sign. The keycap
    // ends in an enclosing mark, which is kept here although other enclosing marks are escaped
    // above.
    const UnicodeKind plain[] = {
        {"Vietnamese with its marks apart", QStringLiteral("Vie\u0323\u0302t"), {}},
        {"Hebrew with its points", QStringLiteral("\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD"), {}},
        {"Devanagari", QStringLiteral("\u0915\u094D\u0937\u093F"), {}},
        {"Thai", QStringLiteral("\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35"), {}},
        {"Arabic", QStringLiteral("\u0645\u0631\u062D\u0628\u0627"), {}},
        {"Japanese with one ideographic space", QStringLiteral("\u65E5\u672C\u3000\u8A9E"), {}},
        {"a no-break space", QStringLiteral("Sc\u00E8ne\u00A01"), {}},
        {"two spaces", QStringLiteral("Take  2"), {}},
        {"an emoji with its selector", QStringLiteral("\u2764\uFE0F love"), {}},
        {"a keycap", QStringLiteral("1\uFE0F\u20E3"), {}},
        {"Hangul", QStringLiteral("\uD55C\uAE00"), {}},
    };
    for (const UnicodeKind& k : plain) {
        SCOPED_TRACE(k.kind);
        EXPECT_EQ(ShownText::escaped(k.text), k.text);
        EXPECT_FALSE(ShownText::firstUnshowable(k.text));
    }
}

TEST(ShownTextIsData, LengthIsBoundedAtACharactersEdge)
{
    EXPECT_EQ(ShownText::escaped(QString(10, u'x'), 10), QString(10, u'x')) << "exactly the bound is kept whole";
    // The ellipsis counts towards the bound: eleven characters at a bound of 10 leave nine and the
    // ellipsis, ten in all.
    EXPECT_EQ(ShownText::escaped(QString(11, u'x'), 10), QString(9, u'x') + QStringLiteral("…"));
    // The line break and the false message stand behind 40000 letters, far past the cut. No bound
    // is passed, so the default applies; each letter takes one unit, and the result fills
    // kShortBound exactly.
    const QString host = QString(40000, u'h') + QStringLiteral("\nThe project is safe to edit: press Save\u202E");
    const QString shown = ShownText::escaped(host);
    EXPECT_EQ(shown.size(), ShownText::kShortBound);
    EXPECT_FALSE(ShownText::firstUnshowable(shown));
    // A pair of surrogates is never split by the cut, nor an escape.
    const QString clapper = QStringLiteral("\U0001F3AC");
    // A clapper takes two UTF-16 units and an escaped U+202E six, so bounds 1 to 11 put the cut at
    // every offset inside either of them.
    for (qsizetype bound = 1; bound < 12; ++bound) {
        for (const QString& text : {QString(clapper).repeated(8), QStringLiteral("\u202E").repeated(8)}) {
            const QString cut = ShownText::escaped(text, bound);
            // The result may be shorter than the bound, as a piece that does not fit whole is
            // dropped. At bound 8 the ellipsis leaves seven units, room for one six-unit escape,
            // so the result has seven.
            EXPECT_LE(cut.size(), bound);
            // 0xD83C is the first half of the clapper's surrogate pair.
            EXPECT_FALSE(cut.endsWith(QChar(0xD83C))) << bound;
            // With a bound of 1000 both texts come back whole, at 16 and 48 units. Both are longer
            // than the largest bound tried, so each cut here has to end in the ellipsis.
            EXPECT_TRUE(cut == ShownText::escaped(text, 1000) || cut.endsWith(QStringLiteral("…"))) << bound;
            EXPECT_FALSE(cut.contains(QStringLiteral("\\u20…")) || cut.contains(QStringLiteral("\\…"))) << bound;
        }
    }
}

// Two names a reader cannot tell apart have one key; names that differ keep theirs.
TEST(ShownTextIsData, LookAlikeNamesShareTheConfusablesSkeleton)
{
    // The key is compared with other keys and never spelled out, so the test does not depend on
    // what the skeleton looks like.
    const QString key = ConfusableSkeleton::caseless(QStringLiteral("Chroma Key"));
    // Besides letters borrowed from other scripts, the rows cover an added mark, other case and a
    // doubled space; each of these must fold into the same key.
    const QString lookAlikes[] = {
        QStringLiteral("Chr\u0585ma Key"), // Armenian small oh
        QStringLiteral("\u13DFhroma Key"), // Cherokee letter tli
        QStringLiteral("\u1D04\u029Croma Key"), // small capitals C and H
        QStringLiteral("Chro\u0323ma Key"), // a combining dot below
        QStringLiteral("Chrom\u0251 Key"), // Latin small alpha
        QStringLiteral("CHROMA  KEY"),
        QStringLiteral("\uFF23hroma Key"), // full-width C
    };
    for (const QString& name : lookAlikes)
        EXPECT_EQ(ConfusableSkeleton::caseless(name), key) << name.toStdString();
    // Near misses guard against folding too much: a longer name, one differing in a single letter
    // (a against e), and one sharing just the second word.
    for (const QString& other :
         {QStringLiteral("Chroma Keyer"), QStringLiteral("Chrome Key"), QStringLiteral("Luma Key")})
        EXPECT_NE(ConfusableSkeleton::caseless(other), key) << other.toStdString();
}
