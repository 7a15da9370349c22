/*
 * These tests check which coaching tips come back for a profile id, a metric name and a score. The
 * first compares exact answers around the score threshold and for unknown ids or metrics. The
 * second walks the curated library and checks how many profiles have tips of their own, using an
 * unknown id as the generic baseline.
 */
#include "Creator/CreatorCoachingEngine.h"
#include "Core/CreatorStyle/CuratedCreatorLibrary.h"

#include <gtest/gtest.h>

#include <QSet>

#include <limits>

namespace oryn {
namespace {

// The fallback pair for the hook metric, shared by every row below that expects no
// profile-specific text.
const QStringList kGenericHook = {
    QStringLiteral("Lead with your strongest visual or claim — you have 5 seconds before viewers leave"),
    QStringLiteral("Show, don't tell: visually demonstrate what the video is about before speaking"),
};

TEST(CreatorCoachingEngineTest, AnswersOnlyWhenTheCutIsOffTarget)
{
    struct Case {
        const char* profile;
        const char* metric;
        double score;
        QStringList tips;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Tips appear only below 0.85: that score gives none and 0.8499 gives two. NaN gives none,
    // while a negative score counts as low. An unknown or empty id falls back to the generic pair,
    // but an unknown metric gives an empty list, and metric names are case-sensitive.
    const Case cases[] = {
        {"curated_general_shorts", "hook", 0.85, {}},
        {"curated_general_shorts", "hook", 0.8499, kGenericHook},
        {"curated_general_shorts", "hook", nan, {}},
        {"curated_general_shorts", "hook", -3, kGenericHook},
        {"user_ABCDEF12", "hook", 0.1, kGenericHook},
        {"", "hook", 0.1, kGenericHook},
        {"curated_high_energy",
         "audio",
         0.2,
         {QStringLiteral("Pump background music to −10 LUFS so the energy never drops"),
          QStringLiteral("Layer 3–4 SFX hits on every big cut (whoosh, boom, stinger)")}},
        {"curated_fast_comedy",
         "pacing",
         0.5,
         {QStringLiteral("Fast comedy vlogs average 2.1s per clip — if you're above 3s, cut again"),
          QStringLiteral("No shot should have a slow moment — if the laugh or reaction ends, cut immediately")}},
        {"curated_high_energy", "loudness", 0.1, {}},
        {"curated_high_energy", "speechDuck", 0.1, {}},
        {"curated_high_energy", "Pacing", 0.1, {}},
        {"nobody", "colour", 0.1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreatorCoachingEngine::tips(QString::fromLatin1(c.profile), QString::fromLatin1(c.metric), c.score),
                  c.tips)
            << c.profile << " " << c.metric << " " << c.score;
}

TEST(CreatorCoachingEngineTest, EighteenArchetypesHaveTheirOwnTipsForEveryMetric)
{
    const QStringList metrics = {QStringLiteral("pacing"), QStringLiteral("audio"), QStringLiteral("hook"),
                                 QStringLiteral("broll"), QStringLiteral("color")};
    int withOwnTips = 0;
    for (const ChannelStyleProfile& p : CuratedCreatorLibrary::profiles()) {
        QSet<QString> seen;
        bool own = false;
        for (const QString& metric : metrics) {
            // A score of 0 is below the threshold, so each metric has to answer.
            const QStringList tips = CreatorCoachingEngine::tips(p.id, metric, 0);
            ASSERT_EQ(tips.size(), 2) << p.id.toStdString() << " " << metric.toStdString();
            // An id outside the library yields the generic tips; differing from them in one metric
            // is enough to count as having its own.
            own = own || tips != CreatorCoachingEngine::tips(QStringLiteral("user_x"), metric, 0);
            for (const QString& tip : tips) {
                EXPECT_FALSE(tip.trimmed().isEmpty());
                seen.insert(tip);
            }
        }
        // Five metrics with two tips each make ten, so a smaller set means a repeated text.
        EXPECT_EQ(seen.size(), 10) << p.id.toStdString() << ": no tip repeats within a profile";
        withOwnTips += own ? 1 : 0;
    }
    // Only profiles that differ from the generic tips are counted, so the library may hold others,
    // but giving another profile its own tips changes this number.
    EXPECT_EQ(withOwnTips, 18);
}

} // namespace
} // namespace oryn
