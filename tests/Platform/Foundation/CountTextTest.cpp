/*
 * Checks the wording of counts: the number, the noun in singular or plural, and a verb that agrees
 * with it. The tests also hold the functions against each other, so that a noun and a verb chosen
 * separately for one count still match.
 */
#include "Platform/Foundation/CountText.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(CountText, EachCountTakesTheNounsFormForIt)
{
    // Both 1 and -1 take the singular, and 0 takes the plural. A null plural asks for one derived
    // from the noun's ending.
    const struct {
        qint64 count;
        const char16_t* noun;
        const char16_t* plural;
        const char16_t* text;
    } cases[] = {
        {0, u"clip", nullptr, u"0 clips"},
        {1, u"clip", nullptr, u"1 clip"},
        {-1, u"frame", nullptr, u"-1 frame"},
        {2, u"clip", nullptr, u"2 clips"},
        {-3, u"frame", nullptr, u"-3 frames"},
        {2, u"entry", nullptr, u"2 entries"}, // a consonant's "y"
        {2, u"day", nullptr, u"2 days"}, // a vowel's "y" stays
        {2, u"match", nullptr, u"2 matches"}, // hissing endings take "es"
        {2, u"box", nullptr, u"2 boxes"},
        {2, u"bus", nullptr, u"2 buses"},
        {2, u"flash", nullptr, u"2 flashes"},
        {3, u"color effect", nullptr, u"3 color effects"}, // the last word takes it
        {2, u"B-Roll clip", nullptr, u"2 B-Roll clips"},
        {2, u"Clip", nullptr, u"2 Clips"}, // in the case it is written in
        {1, u"child", u"children", u"1 child"},
        {4, u"child", u"children", u"4 children"}, // an irregular plural as given
        {0, u"entry", u"entries", u"0 entries"},
    };
    for (const auto& c : cases) {
        const QStringView plural = c.plural ? QStringView(c.plural) : QStringView();
        EXPECT_EQ(CountText::of(c.count, c.noun, plural), QString::fromUtf16(c.text)) << c.count;
        // Joining the number and the noun by hand must give the same text as the combined call.
        EXPECT_EQ(QString::number(c.count) + u' ' + CountText::noun(c.count, c.noun, plural),
                  QString::fromUtf16(c.text));
    }
}

TEST(CountText, TheVerbAgreesWithTheCountAsTheNounDoes)
{
    // 11 is there because it ends in 1 and still takes the plural.
    for (const qint64 count : {-2, -1, 0, 1, 2, 11}) {
        const bool one = CountText::noun(count, u"clip") == u"clip";
        EXPECT_EQ(CountText::verb(count, u"is", u"are"), one ? u"is" : u"are") << count;
        EXPECT_EQ(CountText::verb(count, u"it was", u"they were"), one ? u"it was" : u"they were") << count;
    }
}

} // namespace
} // namespace oryn
