#include "Platform/Foundation/SpelledNumbers.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(SpelledNumbers, NumbersSpelledOutReadAsTheirDigits)
{
    const struct {
        const char* typed;
        const char* read;
    } cases[] = {
        {"trim to thirty seconds", "trim to 30 seconds"},
        {"twenty-three frames", "23 frames"},
        {"twenty three frames", "23 frames"},
        {"one hundred", "100"},
        // "hundred" alone is a word; "a hundred" is one of them.
        {"hundred frames", "hundred frames"},
        {"a hundred frames", "100 frames"},
        {"a thousand ms", "1000 ms"},
        {"one hundred and twenty frames", "120 frames"},
        {"one hundred twenty three", "123"},
        {"two thousand five hundred milliseconds", "2500 milliseconds"},
        {"three thousand and five frames", "3005 frames"},
        {"thirteen hundred", "1300"},
        {"one million", "1000000"},
        // "and" joins only a number that follows a hundred or a thousand.
        {"two and three", "2 and 3"},
        {"one hundred and clip two", "100 and clip 2"},
        // Decimals spoken with "point".
        {"one point five x", "1.5 x"},
        {"over one point five seconds", "over 1.5 seconds"},
        {"minus twenty three point five lufs", "-23.5 lufs"},
        {"zero point two five seconds", "0.25 seconds"},
        {"one point twenty five", "1.25"},
        {"2 point 5 seconds", "2.5 seconds"},
        {"at this point five clips", "at this point 5 clips"},
        {"negative one point five db", "-1.5 db"},
        // Fractions.
        {"two and three quarters seconds", "2.75 seconds"},
        {"three quarters of a second", "0.75 second"},
        {"two thirds of a second", "0.666666666666667 second"},
        {"a half second", "0.5 second"},
        {"clip one and a third clip", "clip 1 and a third clip"},
        {"two hundred fifty", "250"},
        {"minus sixteen lufs", "-16 lufs"},
        {"negative six", "-6"},
        {"plus six db", "+6 db"},
        {"\u2212"
         "14 lufs",
         "-14 lufs"},
        {"fade over half a second", "fade over 0.5 second"},
        {"fade over a quarter of a second", "fade over 0.25 second"},
        {"fade in over a second", "fade in over 1 second"},
        // Two numbers side by side stay two numbers.
        {"two three", "2 3"},
        // Ordinals, fractions and words that hold a number word are left as they are.
        {"the second clip", "the second clip"},
        {"quarter speed", "quarter speed"},
        {"someone often", "someone often"},
        {"zero", "0"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpelledNumbers::withDigits(QString::fromUtf8(c.typed)), QString::fromUtf8(c.read)) << c.typed;
}

} // namespace
} // namespace oryn
