/*
 * Pins down the small pure rules behind the controls: number and tooltip texts, parsing of typed
 * values, colour choice, drawing geometry and preset tables. The functions take plain values and
 * return a text, a colour, a number or a position, so the tests need no widget and share no state.
 * Many cases sit at an edge, such as an empty range, a value that is not finite or a list one
 * entry short, because the fallback chosen there is part of the rule.
 */
#include "Core/Style/KitGeometry.h"
#include "Core/Style/KitPresets.h"
#include "Core/Style/KitTextRules.h"
#include "Core/Style/SliderRowRules.h"
#include "Core/Style/ZODColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

TEST(SliderRowRules, DisplayString)
{
    // Values are rounded to one decimal and a resulting ".0" is dropped: 12.04 becomes "12.0",
    // then "12", and 0.96 becomes "1". The double nearest to 12.05 lies just above the midpoint,
    // so it rounds up to 12.1.
    const std::pair<double, const char*> cases[] = {{12.0, "12"},   {12.04, "12"},  {0.96, "1"},
                                                    {12.5, "12.5"}, {-0.3, "-0.3"}, {12.05, "12.1"}};
    for (const auto& [v, text] : cases)
        EXPECT_EQ(SliderRowRules::displayString(v), QString::fromUtf8(text)) << v;
    // A formatter passed in takes over the whole text, unit included.
    EXPECT_EQ(SliderRowRules::displayString(
                  3, [](double v) -> QString { return QString::number(v) + QStringLiteral(" EV"); }),
              QStringLiteral("3 EV"));
}

TEST(SliderRowRules, TooltipsIgnoreTheFormat)
{
    EXPECT_EQ(SliderRowRules::rowTooltip(QStringLiteral("Pan"), -100, 100), QStringLiteral("Pan: -100 – 100"));
    EXPECT_EQ(SliderRowRules::resetTooltip(0), QStringLiteral("Reset to default (0)"));
    // The edit field keeps the decimal that the display text drops: 2 is "2.0" here, while 12 is
    // shown as "12".
    EXPECT_EQ(SliderRowRules::editText(2), QStringLiteral("2.0"));
}

TEST(SliderRowRules, TypedValuesParseLocaleFreeAndClamp)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        // Empty means the text was refused, which differs from a number that was accepted and then
        // clamped.
        std::optional<double> committed;
    };
    // Spaces and tabs around the number are ignored, but a line break is refused, as are a decimal
    // comma and digits outside ASCII. Hexadecimal is read with a binary exponent, so 0x1p4 is 1 ×
    // 2⁴ = 16. Overflow becomes infinity and is clamped to the bound on its side, underflow
    // becomes 0, and NaN ends at the lower bound.
    const Case cases[] = {
        {" 250\t", 100.0}, {"abc", std::nullopt}, {"1,5", std::nullopt}, {"-inf", -100.0},      {"-Infinity", -100.0},
        {"nan", -100.0},   {"NaN", -100.0},       {"", std::nullopt},    {"   ", std::nullopt}, {"12.5", 12.5},
        {"+7", 7.0},       {"-2e1", -20.0},       {"0x1p4", 16.0},       {"-0X10", -16.0},      {"5 dB", std::nullopt},
        {"1e999", 100.0},  {"-1e999", -100.0},    {"1e-999", 0.0},       {"++1", std::nullopt}, {"1.", 1.0},
        {".5", 0.5},       {"1\n", std::nullopt}, {"٣", std::nullopt},   {"0x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SliderRowRules::committedValue(QString::fromUtf8(c.text), -100, 100), c.committed) << c.text;
    // Parsing alone does not clamp; infinity is only brought into range by committedValue.
    EXPECT_EQ(SliderRowRules::parseNumber(QStringLiteral("inf")), inf);
    // An empty range clamps everything to its one value.
    EXPECT_EQ(SliderRowRules::committedValue(QStringLiteral("3"), 5, 5), 5.0);
    // Here (5 − 5) / (5 − 5) would be 0/0, so an empty range is answered with 0.
    EXPECT_EQ(SliderRowRules::bubbleFraction(5, 5, 5), 0.0);
    // The fraction is not limited to 1: 150 in a range of 0 to 100 stays 1.5.
    EXPECT_EQ(SliderRowRules::bubbleFraction(150, 0, 100), 1.5);
}

TEST(SliderRowRules, ResetAndInlineReadout)
{
    // Differences as small as 0.0005 count as no change, so rounding noise does not bring up the
    // reset control.
    EXPECT_FALSE(SliderRowRules::resetVisible(0.0005, 0));
    EXPECT_TRUE(SliderRowRules::resetVisible(0.002, 0));
    // Percentages are cut towards zero, not rounded: 42.9 gives 42 and −3.7 gives −3.
    EXPECT_EQ(SliderRowRules::inlineReadout(42.9, true), QStringLiteral("42%"));
    EXPECT_EQ(SliderRowRules::inlineReadout(-3.7, true), QStringLiteral("-3%"));
    EXPECT_EQ(SliderRowRules::inlineReadout(12.34, false), QStringLiteral("12.3"));
    EXPECT_EQ(SliderRowRules::inlineReadout(std::nan(""), true), QStringLiteral("—%"));
    // Converting a double that does not fit the integer type is undefined in C++, so 1e300 gets
    // the dash just as NaN does.
    EXPECT_EQ(SliderRowRules::inlineReadout(1e300, true), QStringLiteral("—%"));
    EXPECT_EQ(SliderRowRules::fixed0(-0.4), QStringLiteral("-0"));
}

TEST(KitTextRules, ToolbarTooltips)
{
    const auto full = KitTextRules::toolbarFullTooltip;
    // A missing detail drops the colon and an empty shortcut drops the brackets. An empty title
    // still leaves the space before the shortcut.
    EXPECT_EQ(full(QStringLiteral("Undo"), QStringLiteral("Nothing to undo"), QStringLiteral("⌘Z")),
              QStringLiteral("Undo: Nothing to undo (⌘Z)"));
    EXPECT_EQ(full(QStringLiteral("Undo"), std::nullopt, QStringLiteral("⌘Z")), QStringLiteral("Undo (⌘Z)"));
    EXPECT_EQ(full(QStringLiteral("Undo"), std::nullopt, QString()), QStringLiteral("Undo"));
    EXPECT_EQ(full(QString(), std::nullopt, QStringLiteral("⌘Z")), QStringLiteral(" (⌘Z)"));
    EXPECT_EQ(KitTextRules::toolbarToggleHelp(QString(), true), QStringLiteral("Hide panel"));
    EXPECT_EQ(KitTextRules::toolbarToggleHelp(QString(), false), QStringLiteral("Show panel"));
    EXPECT_EQ(KitTextRules::toolbarToggleHelp(QStringLiteral("Inspector"), false), QStringLiteral("Inspector"));
}

TEST(KitTextRules, DraftSummaryAndTrend)
{
    EXPECT_EQ(KitTextRules::draftSummary(3, QStringLiteral("T")), QStringLiteral("3 operations · T"));
    EXPECT_EQ(KitTextRules::draftSummary(1, QStringLiteral("T")), QStringLiteral("1 operation · T"));
    EXPECT_EQ(KitTextRules::draftSummary(0, QString()), QStringLiteral("0 operations · "));
    EXPECT_EQ(KitTextRules::trendPercent(0.127), QStringLiteral("12%"));
    EXPECT_EQ(KitTextRules::trendPercent(-0.05), QStringLiteral("5%"));
    EXPECT_EQ(KitTextRules::trendPercent(-0.004), QStringLiteral("0%"));
    // The direction comes from the raw sign, not from the shown text: −0.004 reads "0%" and still
    // is not up, whereas exactly 0 is.
    EXPECT_FALSE(KitTextRules::trendIsUp(-0.004));
    EXPECT_TRUE(KitTextRules::trendIsUp(0));
    EXPECT_EQ(KitTextRules::trendPercent(std::numeric_limits<double>::infinity()), QStringLiteral("—%"));
    // Times 100 this is −2⁶³, whose magnitude is one more than a signed 64-bit integer can hold,
    // so the sign cannot be dropped after converting to that type.
    EXPECT_EQ(KitTextRules::trendPercent(-9.2233720368547758e16), QStringLiteral("9223372036854775808%"));
}

TEST(KitTextRules, HudTextsAndColours)
{
    EXPECT_EQ(KitTextRules::hudAI(0), QStringLiteral("—"));
    EXPECT_EQ(KitTextRules::hudAI(12.4), QStringLiteral("12 ms"));
    EXPECT_EQ(KitTextRules::hudMemory(0), QStringLiteral("0 MB"));
    EXPECT_EQ(KitTextRules::hudFpsColor(50), ZODColor::warning());
    EXPECT_EQ(KitTextRules::hudFpsColor(30), ZODColor::destructive());
    EXPECT_EQ(KitTextRules::hudFpsColor(60), ZODColor::primary());
}

TEST(AIResultToastLook, FirstMatchWins)
{
    // The order of the tests decides: a failure shows the cross even with counts of 3 and 1. After
    // success, 2 and 1 give yellow, 2 and 0 green, and 0 and 4 the info symbol, not yellow.
    EXPECT_EQ(AIResultToastLook::classify(false, 3, 1).symbol, QStringLiteral("xmark.circle.fill"));
    EXPECT_EQ(AIResultToastLook::classify(true, 2, 1).symbolColor, AIResultToastLook::platformYellow());
    EXPECT_EQ(AIResultToastLook::classify(true, 2, 0).symbolColor, AIResultToastLook::platformGreen());
    const auto info = AIResultToastLook::classify(true, 0, 4);
    EXPECT_EQ(info.symbol, QStringLiteral("info.circle.fill"));
    EXPECT_NEAR(info.borderColor.alphaF(), 0.45, 1e-3);
}

TEST(ColorWheelIndicator, ClampsDrawingNotOffset)
{
    const auto far = ColorWheelIndicator::forOffset(QSizeF(0, 200), 44);
    // The marker stops 38 from the centre, 6 short of the radius 44, although the offset is 200.
    // Hue depends on direction alone, with y growing downwards: straight up would be −0.25 of a
    // turn and wraps to 0.75.
    EXPECT_NEAR(far.position.y(), 38, 1e-9);
    EXPECT_EQ(far.satNorm, 1.0);
    EXPECT_NEAR(far.hue, 0.25, 1e-12); // straight down
    EXPECT_NEAR(ColorWheelIndicator::forOffset(QSizeF(0, -10), 44).hue, 0.75, 1e-12);
    EXPECT_NEAR(ColorWheelIndicator::forOffset(QSizeF(10, 0), 44).hue, 0.0, 1e-12);
    EXPECT_EQ(ColorWheelIndicator::forOffset(QSizeF(1.9, 0), 44).glowColor().alpha(), 0); // 5 % of 38
    EXPECT_GT(ColorWheelIndicator::forOffset(QSizeF(2.0, 0), 44).glowColor().alpha(), 0);
}

TEST(ScopeGeometry, PointsParadeAndFallback)
{
    // The middle of the square is (44, 44); 0.5 reaches its right edge and −0.5 its bottom edge,
    // since positive y points up in the scope.
    EXPECT_EQ(ScopeGeometry::vectorscopePointRect(QPointF(0.5, -0.5), QSizeF(88, 88)).center(), QPointF(88, 88));
    const auto& f = ScopeGeometry::paradeFallback();
    EXPECT_NEAR(f[0][0], 0.713, 1e-3);
    EXPECT_NEAR(f[0][1], 0.761, 1e-3);
    EXPECT_NEAR(f[0][2], 0.692, 1e-3);
    QList<double> full(256, 0.5), shorter(255, 0.5);
    // 228 is 19 × 12. Only this entry is raised, so level 19 must show its 0.9 undiluted by the
    // 0.5 values around it.
    full[228] = 0.9;
    EXPECT_EQ(ScopeGeometry::paradeLevels(full, full, full)[19][0], 0.9);
    EXPECT_EQ(ScopeGeometry::paradeLevels(full, shorter, full), f);
}

TEST(AudioMeterRules, FloorsAndStop)
{
    EXPECT_EQ(AudioMeterRules::barHeight(0.3), 0.3 * 36);
    EXPECT_EQ(AudioMeterRules::barHeight(0), 2);
    // A step never goes below 0.02, and flattenDone accepts levels up to at least 0.039. The floor
    // has to stay under that limit, or the flattening would not come to an end.
    EXPECT_EQ(AudioMeterRules::flattenStep(0.021), 0.02);
    EXPECT_FALSE(AudioMeterRules::flattenDone({0.03, 0.05}));
    EXPECT_TRUE(AudioMeterRules::flattenDone({0.03, 0.039}));
    EXPECT_TRUE(AudioMeterRules::flattenDone({}));
}

TEST(KitPresets, Tables)
{
    const auto& looks = ColorGradeLook::presets();
    // Stops the test before an index could run past a shorter table. The checks by index also fix
    // the order of the presets.
    ASSERT_EQ(looks.size(), 12);
    EXPECT_EQ(looks[7].name, QStringLiteral("Noir"));
    EXPECT_EQ(looks[7].saturation, -100);
    const auto& audio = AudioPreset::presets();
    ASSERT_EQ(audio.size(), 6);
    EXPECT_EQ(audio[2].name, QStringLiteral("Broadcast"));
    EXPECT_EQ(audio[2].noiseRemoval, 55);
    EXPECT_TRUE(audio[2].loudnessEnhance);
}

} // namespace
} // namespace oryn
