#include "Platform/Foundation/ByteCountText.h"

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

TEST(ByteCountText, SizesReadInTheUnitAPersonExpects)
{
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {-5, "0 KB"},
        {0, "0 KB"},
        {1, "1 KB"}, // a file that is not empty is never "0"
        {499, "1 KB"},
        {12'288, "12 KB"}, // a small caption file, not "0.0 MB"
        {45'600, "46 KB"},
        {999'499, "999 KB"},
        {999'500, "1.0 MB"}, // rounds up into the next unit
        {12'345'678, "12.3 MB"},
        {123'456'789, "123.5 MB"},
        {999'949'999, "999.9 MB"},
        {999'999'999, "1.0 GB"},
        {1'000'000'000, "1.0 GB"},
        {2'500'000'000, "2.5 GB"},
        {4'000'000'000'000, "4.0 TB"},
        {std::numeric_limits<qint64>::max(), "9223372.0 TB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ByteCountText::format(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

} // namespace
} // namespace oryn
