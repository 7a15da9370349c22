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
        // "hundred" alone is no number read here.
        {"a hundred frames", "a hundred frames"},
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
