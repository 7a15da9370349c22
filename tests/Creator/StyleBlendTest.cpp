/*
 * Checks how a base style A is mixed with a target style B, from the percentage split and its text
 * to the preview meters and the applied result. A model reads its candidates from the library,
 * takes a target and a weight, and on applying writes the blended thresholds and a label into the
 * learning store. The fixture's stores share one temporary settings file, so a second learning
 * store opened on it shows what was really saved.
 */
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Creator/StyleBlendModel.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace oryn;

namespace {

ChannelStyleProfile profile(const QString& id, const QString& name, ChannelStyleProfile::ProfileSource source)
{
    ChannelStyleProfile p;
    p.id = id;
    p.channelName = name;
    p.source = source;
    p.pacingMultiplier = 1;
    p.avgCutLengthSecs = 4;
    p.preferredTransition = QStringLiteral("cut");
    p.loudnessTargetDB = -16;
    return p;
}

class StyleBlend : public ::testing::Test {
protected:
    void SetUp() override
    {
        using S = ChannelStyleProfile::ProfileSource;
        // The user profile stands between the two curated ones, so a curated-first list cannot be
        // mistaken for plain library order.
        library.setProfiles({profile(QStringLiteral("c1"), QStringLiteral("Alpha"), S::curatedLibrary),
                             profile(QStringLiteral("u1"), QStringLiteral("Mine"), S::userAnalyzed),
                             profile(QStringLiteral("c2"), QStringLiteral("Beta"), S::curatedLibrary)});
        // This is a changed copy. The library's own c2 keeps the plain values, so a test that
        // needs B to differ from A has to pass target instead of looking c2 up.
        ChannelStyleProfile b = library.profiles().at(2);
        b.pacingMultiplier = 1.6;
        b.loudnessTargetDB = -10;
        b.preferredTransition = QStringLiteral("crossfade");
        target = b;
    }
    // Members are built in this order and destroyed in reverse, so the stores holding a raw
    // pointer to the defaults go before the defaults, and the defaults before their directory.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    std::unique_ptr<UserDefaults> defaults =
        std::make_unique<UserDefaults>(dir->path() + QStringLiteral("/defaults.ini"));
    LearningModuleStore learning{defaults.get()};
    LocalCreatorStyleLibrary library{defaults.get()};
    ChannelStyleProfile target;
};

TEST_F(StyleBlend, SharesRoundAAndGiveBTheRest)
{
    // The two shares add up to 100 because B is the remainder: 0.35 gives A 65, and B gets 100 -
    // 65 = 35.
    const struct {
        double weight;
        int a, b;
    } cases[] = {{0, 100, 0},   {0.25, 75, 25}, {0.5, 50, 50}, {0.55, 45, 55},
                 {0.8, 20, 80}, {1, 0, 100},    {0.05, 95, 5}, {0.35, 65, 35}};
    for (const auto& c : cases) {
        EXPECT_EQ(StyleBlendModel::shares(c.weight), std::make_pair(c.a, c.b)) << c.weight;
        EXPECT_EQ(StyleBlendModel::shareText(c.weight),
                  QString::number(c.a) + QStringLiteral(u"% A  \u00B7  ") + QString::number(c.b)
                      + QStringLiteral("% B"));
    }
    // NaN counts as weight 0, all A, and a weight above 1 is held at 1, all B.
    EXPECT_EQ(StyleBlendModel::shares(std::numeric_limits<double>::quiet_NaN()), std::make_pair(100, 0));
    EXPECT_EQ(StyleBlendModel::shares(7), std::make_pair(0, 100));
}

TEST_F(StyleBlend, CandidatesAreCuratedThenUserWithoutTheBase)
{
    StyleBlendModel model(library, library.profiles().at(0), &learning);
    QStringList ids;
    for (const auto& p : model.allProfiles())
        ids << p.id;
    EXPECT_EQ(ids, (QStringList{"c2", "u1"}));

    // The model already exists when the library shrinks to the base alone, so the empty list shows
    // that candidates follow the library. With nothing to blend, applying reports false and leaves
    // no override behind.
    library.setProfiles({library.profiles().at(0)});
    EXPECT_TRUE(model.allProfiles().isEmpty());
    EXPECT_FALSE(model.applyBlend());
    EXPECT_FALSE(learning.thresholdOverride());
}

TEST_F(StyleBlend, AppliedBlendIsTheMixesThresholdsAndSurvivesARestart)
{
    // Both ends are included: at 0 and 1 one side contributes nothing, yet the blend still applies
    // and its label still names both. The learning store is shared by the passes, so each one
    // replaces the override before it.
    for (const double weight : {0.0, 0.25, 0.5, 0.55, 0.8, 1.0}) {
        StyleBlendModel model(library, library.profiles().at(0), &learning);
        model.setBlendTarget(target);
        model.setWeight(weight);
        ASSERT_TRUE(model.applyBlend());
        EXPECT_TRUE(model.applied());
        const auto [a, b] = StyleBlendModel::shares(weight);
        const QString label =
            QString::number(a) + QStringLiteral("% Alpha + ") + QString::number(b) + QStringLiteral("% Beta");
        const LearningThresholds expected = library.profiles().at(0).blending(target, weight).asLearningThresholds();
        EXPECT_EQ(learning.thresholdOverrideLabel(), label);
        EXPECT_EQ(learning.thresholdOverride(), expected);

        // The first store is still alive here, so the override must have reached the defaults by
        // the time applyBlend returned.
        LearningModuleStore restarted(defaults.get());
        EXPECT_EQ(restarted.thresholdOverrideLabel(), label) << weight;
        EXPECT_EQ(restarted.thresholdOverride(), expected) << weight;
    }
}

TEST_F(StyleBlend, TargetChoiceAndWeight)
{
    StyleBlendModel model(library, library.profiles().at(0), &learning);
    EXPECT_EQ(model.weight(), 0.5);
    EXPECT_FALSE(model.blended());
    EXPECT_TRUE(model.overrideLabel().isEmpty());
    model.setBlendTarget(library.profiles().at(0)); // A is never its own target
    EXPECT_FALSE(model.blendTarget());

    model.setBlendTarget(target);
    EXPECT_EQ(model.blended()->preferredTransition, QStringLiteral("crossfade")); // B's from 0.5
    // A transition cannot be averaged, so it switches sides: just below one half it is A's again.
    model.setWeight(0.45);
    EXPECT_EQ(model.blended()->preferredTransition, QStringLiteral("cut"));
    model.setWeight(0);
    EXPECT_EQ(model.blended()->pacingMultiplier, 1.0);
    model.setBlendTarget(std::nullopt);
    EXPECT_EQ(model.weight(), 0); // the weight stays when the target goes
    EXPECT_FALSE(model.blended());
}

TEST_F(StyleBlend, PreviewMeters)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The rows pin each scale. Pacing is (p - 0.7) / 0.9, so 2.5 gives 2 with no upper limit;
    // warmth is (w + 1) / 2; loudness is (dB + 23) / 13 and B-roll is f / 30, both stopping at 1.
    // Numbers in the loudness and B-roll texts lose their fraction, so -14.6 reads -14 and -0.4
    // reads 0 without a sign. A warmth of exactly 0.3 or -0.3 is still Neutral.
    const struct {
        double pacing, warmth, loudness, broll;
        double values[4];
        const char16_t* texts[4];
    } cases[] = {
        {0.7, 0.3, -23, 0, {0, 0.65, 0, 0}, {u"0.70\u00D7", u"Neutral", u"-23 dB", u"0/min"}},
        {1.6, -0.3, -10, 30, {1, 0.35, 1, 1}, {u"1.60\u00D7", u"Neutral", u"-10 dB", u"30/min"}},
        {2.5, 1.4, -14.6, 45, {2, 1.2, 8.4 / 13, 1}, {u"2.50\u00D7", u"Warm", u"-14 dB", u"45/min"}},
        {1, -0.5, -0.4, 12.4, {1.0 / 3, 0.25, 1, 12.4 / 30}, {u"1.00\u00D7", u"Cool", u"0 dB", u"12/min"}},
        {1, 0, nan, 6, {1.0 / 3, 0.5, 0, 0.2}, {u"1.00\u00D7", u"Neutral", u"\u2013 dB", u"6/min"}},
    };
    for (const auto& c : cases) {
        ChannelStyleProfile p;
        p.pacingMultiplier = c.pacing;
        p.colorWarmth = c.warmth;
        p.loudnessTargetDB = c.loudness;
        p.bRollFrequency = c.broll;
        const QList<StyleMeterReading> meters = StyleBlendModel::previewMeters(p);
        ASSERT_EQ(meters.size(), 4);
        const char* labels[] = {"Pacing", "Warmth", "Loudness", "B-Roll"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(meters[i].label, QString::fromLatin1(labels[i]));
            EXPECT_NEAR(meters[i].value, c.values[i], 1e-9) << labels[i] << " at pacing " << c.pacing;
            EXPECT_EQ(meters[i].displayValue, QString::fromUtf16(c.texts[i])) << labels[i];
        }
    }
}

TEST_F(StyleBlend, TransitionTitle)
{
    EXPECT_EQ(StyleBlendModel::transitionTitle(QStringLiteral("crossfade")), QStringLiteral("Crossfade"));
    // Letters after the first of each word are lowered too, so TO becomes To.
    EXPECT_EQ(StyleBlendModel::transitionTitle(QStringLiteral("dip TO black")), QStringLiteral("Dip To Black"));
    EXPECT_EQ(StyleBlendModel::transitionTitle(QString()), QString());
}

} // namespace
