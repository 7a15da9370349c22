/*
 * These tests pin the card's display rules, which are static functions turning a
 * ChannelStyleProfile into chips, meters and short texts. Each test starts from one baseline
 * profile, changes the fields under study and compares the wording and fill levels with literal
 * tables. Most tables sit on a boundary, so they fix which side of a threshold a value falls on
 * and whether a number is rounded or cut. Non-finite numbers are covered too, and they must give a
 * dash instead of a figure.
 */
#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Creator/ChannelStyleCardRules.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <limits>

using namespace oryn;

namespace {

using Rules = ChannelStyleCardRules;

// The expected table in MetersFillAndRead is worked out from these numbers, so changing one here
// means recalculating its row there.
ChannelStyleProfile profile()
{
    ChannelStyleProfile p;
    p.id = QStringLiteral("p");
    p.pacingMultiplier = 1;
    p.avgCutLengthSecs = 4;
    p.saturationBoost = 9;
    p.colorWarmth = 0.3;
    p.musicPresence = 0.5;
    p.contrastLevel = 0.7;
    p.bRollFrequency = 6;
    p.subjectDensityTarget = 0.25;
    p.loudnessTargetDB = -14;
    return p;
}

TEST(ChannelStyleCard, ChipsReadPacingCutAndWarmth)
{
    // A warmth of exactly 0.3 or -0.3 still reads Neutral; the word changes only beyond it, at
    // 0.31 or -0.31. Chip numbers are rounded to one decimal, so 1.26 reads 1.3.
    const struct {
        double pacing, cut, warmth;
        const char16_t* texts[3];
    } cases[] = {
        {1.0, 4, 0.3, {u"1.0\u00D7", u"4.0s", u"Neutral"}},
        {1.26, 12.34, -0.3, {u"1.3\u00D7", u"12.3s", u"Neutral"}},
        {0.7, 0.05, -0.31, {u"0.7\u00D7", u"0.1s", u"Cool"}},
        {1.6, 3, 0.31, {u"1.6\u00D7", u"3.0s", u"Warm"}},
    };
    for (const auto& c : cases) {
        ChannelStyleProfile p = profile();
        p.pacingMultiplier = c.pacing;
        p.avgCutLengthSecs = c.cut;
        p.colorWarmth = c.warmth;
        const auto chips = Rules::chips(p);
        // A fatal check, because the loop below indexes three chips and would read past a shorter
        // list.
        ASSERT_EQ(chips.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(chips[i].value, QString::fromUtf16(c.texts[i])) << c.pacing;
    }
    EXPECT_EQ(Rules::chips(profile())[1].tooltip, QStringLiteral("Average cut length"));
}

TEST(ChannelStyleCard, MetersFillAndRead)
{
    const auto m = Rules::meters(profile());
    // Fractions show the scale behind a fill. Warmth maps -1..1 onto 0..1, so 0.3 gives 1.3 / 2 =
    // 0.65. Loudness is measured up from -23 dB over 13 dB, so -14 gives 9 / 13.
    const struct {
        const char* label;
        double value;
        const char16_t* text;
        StyleMeterTone tone;
    } expected[] = {
        {"Pacing", 1.0 / 3, u"1.00\u00D7", StyleMeterTone::primary},
        {"Saturation", 0.5, u"50%", StyleMeterTone::primary},
        {"Warmth", 0.65, u"Neutral", StyleMeterTone::warning},
        {"Music", 0.5, u"50%", StyleMeterTone::primary},
        {"Contrast", 0.7, u"70%", StyleMeterTone::secondary},
        {"B-Roll/min", 0.2, u"6", StyleMeterTone::primary},
        {"Subjects", 0.25, u"25%", StyleMeterTone::secondary},
        {"Loudness", 9.0 / 13, u"-14 dB", StyleMeterTone::warning},
    };
    ASSERT_EQ(m.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(m[i].label, QString::fromLatin1(expected[i].label));
        EXPECT_NEAR(m[i].value, expected[i].value, 1e-9) << expected[i].label;
        EXPECT_EQ(m[i].displayValue, QString::fromUtf16(expected[i].text)) << expected[i].label;
        EXPECT_EQ(m[i].tone, expected[i].tone) << expected[i].label;
    }
}

TEST(ChannelStyleCard, BoundedMetersAndOutOfRangeValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The text drops the decimals while the fill keeps them: -14.7 reads -14 dB but fills (23 -
    // 14.7) / 13 = 8.3 / 13. Values outside the scale stop at 0 or 1 yet still show their own
    // number, and -0.2 must read 0 dB without a minus sign.
    const struct {
        double loudness;
        double fill;
        const char16_t* text;
    } loudness[] = {{-14.7, 8.3 / 13, u"-14 dB"},
                    {-30, 0, u"-30 dB"},
                    {-5, 1, u"-5 dB"},
                    {-0.2, 1, u"0 dB"},
                    {nan, 0, u"\u2013 dB"},
                    {std::numeric_limits<double>::infinity(), 0, u"\u2013 dB"}};
    for (const auto& c : loudness) {
        EXPECT_NEAR(Rules::loudnessFill(c.loudness), c.fill, 1e-9) << c.loudness;
        EXPECT_EQ(Rules::loudnessText(c.loudness), QString::fromUtf16(c.text)) << c.loudness;
    }
    ChannelStyleProfile p = profile();
    // The B-roll fill stops at 1 while its text still reports the real 45.
    p.bRollFrequency = 45;
    p.pacingMultiplier = 0.5;
    p.colorWarmth = -1;
    const auto m = Rules::meters(p);
    EXPECT_EQ(m[5].value, 1.0);
    EXPECT_EQ(m[5].displayValue, QStringLiteral("45"));
    EXPECT_LT(m[0].value, 0); // passed on; the cell draws its stub
    EXPECT_EQ(m[2].value, 0);
}

TEST(ChannelStyleCard, ProgressClipsAndAnalyzedTexts)
{
    // Progress is cut, not rounded: 0.426 reads 42%, so 100% is not shown early.
    const struct {
        double progress;
        const char16_t* text;
    } progress[] = {{0.426, u"42%"}, {1.0, u"100%"}, {0, u"0%"}, {std::numeric_limits<double>::quiet_NaN(), u"\u2013"}};
    for (const auto& c : progress)
        EXPECT_EQ(Rules::progressText(c.progress), QString::fromUtf16(c.text)) << c.progress;
    EXPECT_EQ(Rules::clipsText(0), QString());
    EXPECT_EQ(Rules::clipsText(12), QStringLiteral("12 clips analyzed"));

    // A fixed clock passed in as an argument keeps the relative texts independent of when the test
    // runs.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
    ChannelStyleProfile p = profile();
    p.source = ChannelStyleProfile::ProfileSource::userAnalyzed;
    // distantPast() stands for a profile that has not been analyzed, which gives an empty text.
    p.lastAnalyzed = ChannelStyleProfile::distantPast();
    EXPECT_EQ(Rules::analyzedText(p, now), QString());
    p.lastAnalyzed = now.addDays(-3);
    EXPECT_EQ(Rules::analyzedText(p, now), QStringLiteral("Analyzed 3 days ago"));
    p.lastAnalyzed = now.addSecs(-3600);
    EXPECT_EQ(Rules::analyzedText(p, now), QStringLiteral("Analyzed 1 hour ago"));
    // lastAnalyzed is still one hour ago here, so the empty text can only come from the changed
    // source.
    p.source = ChannelStyleProfile::ProfileSource::curatedLibrary;
    EXPECT_EQ(Rules::analyzedText(p, now), QString());
    EXPECT_EQ(Rules::sourceTag(p), QStringLiteral("CURATED"));
}

} // namespace
