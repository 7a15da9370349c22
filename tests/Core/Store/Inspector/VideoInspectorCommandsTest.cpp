// The command texts of the video tab's treatment controls, exactly as the editor's
// command handler reads them: whole numbers truncated toward zero from the double
// product, and nothing for a value that has no whole number.

#include "Core/Store/Inspector/VideoInspectorCommands.h"

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

namespace C = VideoInspectorCommands;

// Checks the exact command strings for the treatment controls and the number conversion they rely
// on. percent turns a fraction into whole-number text or gives no value, and the command builders
// pass such a refusal on by returning no command at all. Both tests go through a table first and
// then try the inputs that cannot be converted.
TEST(VideoInspectorTreatments, PercentIsTheTruncatedDoubleProduct)
{
    const struct {
        // A fraction, so 0.257 becomes 25.7 and then 25; nothing is rounded up, and 0.999 stays at
        // 99.
        double fraction;
        const char* digits;
    } table[] = {
        {0, "0"},      {0.5, "50"}, {0.257, "25"}, {0.29, "28"}, // 0.29 × 100 is 28.999…
        {0.999, "99"}, {1, "100"},  {0.57, "56"},  {0.07, "7"},  {-0.015, "-1"}, {-0.004, "0"}, // toward zero, no "-0"
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.fraction);
        // The optional is dereferenced on the next line, so a missing value must stop the test
        // here.
        ASSERT_TRUE(C::percent(row.fraction));
        EXPECT_EQ(*C::percent(row.fraction), QString::fromLatin1(row.digits));
    }
    // The last value is finite, but its product of -1e302 is far beyond any integer type.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1e300})
        EXPECT_FALSE(C::percent(bad)) << bad;
}

TEST(VideoInspectorTreatments, EachControlSendsItsText)
{
    const struct {
        // The noise and sharpen values are fractions, so 0.29 is sent as 28. The tape values are
        // already on the 0 to 100 scale and are just truncated, 37.6 to 37 and 99.99 to 99.
        std::optional<QString> sent;
        const char* expected;
    } table[] = {
        {C::stabilize(true), "stabilize"},
        {C::stabilize(false), "stabilize off"},
        {C::rollingShutter(true), "rolling shutter correct"},
        {C::rollingShutter(false), "rolling shutter off"},
        {C::subjectReframe(), "subject reframe"},
        {C::reduceNoise(true, 0.5), "reduce noise strength:50"},
        {C::reduceNoise(false, 0.5), "reduce noise off"},
        {C::reduceNoiseStrength(0.29), "reduce noise strength:28"},
        {C::reduceNoiseSharpness(0.257), "reduce noise sharpness:25"},
        {C::sharpen(true, 1), "sharpen edges:100"},
        {C::sharpen(false, 1), "sharpen off"},
        {C::sharpenEdges(0), "sharpen edges:0"},
        {C::tapeRestore(37.6, true, false, 0), "tape restore denoise:37 tracking:true chroma:false sharpen:0"},
        {C::tapeRestore(100, false, true, 99.99), "tape restore denoise:100 tracking:false chroma:true sharpen:99"},
        {C::upscale(QStringLiteral("1080p"), QStringLiteral("16:9")), "upscale resolution:1080p aspect:16:9"},
        {C::upscale(QStringLiteral("4K"), QStringLiteral("original")), "upscale resolution:4K aspect:original"},
    };
    for (const auto& row : table) {
        ASSERT_TRUE(row.sent) << row.expected;
        EXPECT_EQ(*row.sent, QString::fromLatin1(row.expected));
    }
    // One unusable number drops the whole command, not just its own field.
    EXPECT_FALSE(C::tapeRestore(std::numeric_limits<double>::quiet_NaN(), true, true, 0));
    EXPECT_FALSE(C::reduceNoise(true, std::numeric_limits<double>::infinity()));
    // The off form carries no strength, so an infinite one does not matter.
    EXPECT_EQ(C::reduceNoise(false, std::numeric_limits<double>::infinity()), QStringLiteral("reduce noise off"));
}

} // namespace
} // namespace oryn
