/*
 * Pins the bundled learning modules: their order, the shape of their seed histories, selected
 * values and their JSON form. The tests read the list from LearningSeed::bundled() and often
 * address modules by position, so index 3 means music_video and index 5 means sports. Reordering
 * the list therefore breaks the value checks as well as the order check.
 */
#include "Core/Learning/LearningSeed.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace oryn;

TEST(LearningSeedTest, HoldsTheSevenModulesInOrder)
{
    const auto& modules = LearningSeed::bundled();
    QStringList keys;
    for (const auto& module : modules)
        keys.append(module.key);
    EXPECT_EQ(keys, (QStringList{"vlog", "cinematic", "documentary", "music_video", "wedding", "sports", "corporate"}));
    EXPECT_EQ(modules[3].displayName, QStringLiteral("Music Video"));
    EXPECT_EQ(modules[4].icon, QStringLiteral("heart.fill"));
    EXPECT_EQ(modules[2].description, QStringLiteral("Truthful, neutral grade. Dialog clarity above all."));
}

TEST(LearningSeedTest, EveryModuleHasItsSeedHistoryShape)
{
    // Number of events without adjustments, by module position: 4 for cinematic and corporate, 5
    // for the others. The loop indexes this list with m, so a new module needs an entry here too.
    const QList<qsizetype> emptyMaps{5, 4, 5, 5, 5, 5, 4};
    // Two of these thresholds hold text, which the number-valued adjustment map could not carry in
    // any case.
    const QSet<QString> neverAdjusted{"highlightMinConfidence", "preferredTransition", "captionStyle"};
    const auto& modules = LearningSeed::bundled();
    for (qsizetype m = 0; m < modules.size(); ++m) {
        const LearningModule& module = modules[m];
        SCOPED_TRACE(module.key.toStdString());
        ASSERT_EQ(module.seedEvents.size(), 22);
        QMap<QString, int> kinds;
        qsizetype empty = 0;
        for (const auto& event : module.seedEvents) {
            ++kinds[event.kind];
            empty += event.thresholdAdjustments.isEmpty() ? 1 : 0;
            EXPECT_LE(event.thresholdAdjustments.size(), 2);
            for (const QString& key : event.thresholdAdjustments.keys())
                EXPECT_FALSE(neverAdjusted.contains(key)) << key.toStdString();
        }
        // Comparing whole maps also rejects an unexpected kind, since it would add a key. The
        // counts add up to the 22 events asserted above: 11 + 2 + 5 + 4.
        EXPECT_EQ(
            kinds,
            (QMap<QString, int>{{"draft_applied", 11}, {"draft_rejected", 2}, {"corrected", 5}, {"exported", 4}}));
        EXPECT_EQ(empty, emptyMaps[m]);
        EXPECT_EQ(module.thresholds.highlightMinConfidence, 0.6);
    }
}

TEST(LearningSeedTest, KeepsDistinctValuesPerModule)
{
    const auto& modules = LearningSeed::bundled();
    const LearningThresholds& music = modules[3].thresholds;
    EXPECT_EQ(music.loudnessTargetDB, -10);
    EXPECT_EQ(music.cutsPerMinute, 80);
    EXPECT_EQ(music.minClipLengthSecs, 0.25);
    EXPECT_EQ(music.musicPresenceTarget, 1);
    EXPECT_EQ(music.preferredTransition, QStringLiteral("flash"));
    EXPECT_EQ(modules[5].thresholds.captionStyle, QStringLiteral("top"));
    EXPECT_EQ(modules[6].thresholds.colorWarmthBias, -0.05);

    const auto& ramp = modules[3].seedEvents[19];
    EXPECT_EQ(ramp.summary, QString::fromUtf8("kept speed ramp 50%\u2192200% synced to bass drop"));
    EXPECT_EQ(ramp.thresholdAdjustments.value(QStringLiteral("pacingTargetMultiplier")), 0.05);
    // One text appears in two modules, without adjustments in either.
    EXPECT_EQ(modules[2].seedEvents[9].summary, modules[5].seedEvents[5].summary);
    EXPECT_TRUE(modules[5].seedEvents[5].thresholdAdjustments.isEmpty());
    EXPECT_EQ(modules[0].seedEvents[2].thresholdAdjustments,
              (QMap<QString, double>{{"saturationBoostMax", -1.5}, {"skinToneDampening", 0.04}}));
}

TEST(LearningSeedTest, EveryModuleSurvivesAJsonRoundTrip)
{
    for (const LearningModule& module : LearningSeed::bundled()) {
        const auto text = encodeValue(module);
        ASSERT_TRUE(text.has_value());
        const auto back = decodeValue<LearningModule>(*text);
        // The streamed message is evaluated only when the assertion fails, so error() is not
        // called on a successful result.
        ASSERT_TRUE(back.has_value()) << back.error().message().toStdString();
        // Whole modules are compared, so fractions such as 0.25 and -0.05 must come back from the
        // text as the same doubles.
        EXPECT_EQ(*back, module);
    }
}
