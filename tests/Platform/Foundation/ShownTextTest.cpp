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
        EXPECT_FALSE(ShownText::firstUnshowable(ShownText::escaped(c.text)));
    }
    EXPECT_EQ(ShownText::firstUnshowable(QStringLiteral("ok\u202Eno")), QStringLiteral("U+202E"));
    EXPECT_EQ(ShownText::firstUnshowable(QStringLiteral("ok")), std::nullopt);
}

TEST(ShownTextIsData, LengthIsBoundedAtACharactersEdge)
{
    EXPECT_EQ(ShownText::escaped(QString(10, u'x'), 10), QString(10, u'x')) << "exactly the bound is kept whole";
    EXPECT_EQ(ShownText::escaped(QString(11, u'x'), 10), QString(9, u'x') + QStringLiteral("…"));
    const QString host = QString(40000, u'h') + QStringLiteral("\nThe project is safe to edit: press Save\u202E");
    const QString shown = ShownText::escaped(host);
    EXPECT_EQ(shown.size(), ShownText::kShortBound);
    EXPECT_FALSE(ShownText::firstUnshowable(shown));
    // A pair of surrogates is never split by the cut, nor an escape.
    const QString clapper = QStringLiteral("\U0001F3AC");
    for (qsizetype bound = 1; bound < 12; ++bound) {
        for (const QString& text : {QString(clapper).repeated(8), QStringLiteral("\u202E").repeated(8)}) {
            const QString cut = ShownText::escaped(text, bound);
            EXPECT_LE(cut.size(), bound);
            EXPECT_FALSE(cut.endsWith(QChar(0xD83C))) << bound;
            EXPECT_TRUE(cut == ShownText::escaped(text, 1000) || cut.endsWith(QStringLiteral("…"))) << bound;
            EXPECT_FALSE(cut.contains(QStringLiteral("\\u20…")) || cut.contains(QStringLiteral("\\…"))) << bound;
        }
    }
}

// Two names a reader cannot tell apart have one key; names that differ keep theirs.
TEST(ShownTextIsData, LookAlikeNamesShareTheConfusablesSkeleton)
{
    const QString key = ConfusableSkeleton::caseless(QStringLiteral("Chroma Key"));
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
    for (const QString& other :
         {QStringLiteral("Chroma Keyer"), QStringLiteral("Chrome Key"), QStringLiteral("Luma Key")})
        EXPECT_NE(ConfusableSkeleton::caseless(other), key) << other.toStdString();
}
