/*
 * Guards the built-in catalogue of creator archetypes against slips in its data. One pass over the
 * profiles checks the fields they share and tallies ids, names, niches and transitions, whose
 * totals are compared afterwards. A second test picks single rows and compares their measures one
 * by one, which exposes values entered in the wrong column.
 */
#include "Core/CreatorStyle/CuratedCreatorLibrary.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

namespace oryn {
namespace {

TEST(CuratedCreatorLibraryTest, HoldsFiftyOneDistinctReadyArchetypes)
{
    const auto& profiles = CuratedCreatorLibrary::profiles();
    ASSERT_EQ(profiles.size(), 51);
    EXPECT_EQ(profiles.first().id, QStringLiteral("curated_high_energy"));
    EXPECT_EQ(profiles.last().id, QStringLiteral("curated_general_shorts"));
    // Sets drop duplicates, so a size of 51 after the loop proves that no id or name is used
    // twice.
    QSet<QString> ids;
    QSet<QString> names;
    QMap<ChannelNiche, int> niches;
    QMap<QString, int> transitions;
    for (const ChannelStyleProfile& p : profiles) {
        ids.insert(p.id);
        names.insert(p.channelName);
        niches[p.niche] += 1;
        transitions[p.preferredTransition] += 1;
        EXPECT_TRUE(p.id.startsWith(QStringLiteral("curated_"))) << p.id.toStdString();
        EXPECT_EQ(p.youtubeHandle, QStringLiteral("@archetype"));
        EXPECT_EQ(p.source, ChannelStyleProfile::ProfileSource::curatedLibrary);
        EXPECT_EQ(p.state, ChannelStyleProfile::AnalysisState::ready);
        EXPECT_EQ(p.clipCount, 0);
        EXPECT_EQ(p.lastAnalyzed, ChannelStyleProfile::distantPast());
        EXPECT_EQ(p.analysisCount, 1);
        // The catalogue sets its own starting confidence. It is lower than the 0.43 that a user
        // profile gets after its first analysis.
        EXPECT_EQ(p.confidenceScore, 0.3);
    }
    EXPECT_EQ(ids.size(), 51);
    EXPECT_EQ(names.size(), 51);
    EXPECT_EQ(niches.size(), 26);
    for (auto it = niches.cbegin(); it != niches.cend(); ++it) {
        // The split accounts for the whole list: two niches with 1 profile, one with 3 and the
        // other 23 with 2 make 2 + 3 + 46 = 51. Adding a profile means changing this rule as well
        // as the totals.
        const int expected = it.key() == ChannelNiche::documentary || it.key() == ChannelNiche::adventure ? 1
            : it.key() == ChannelNiche::education                                                         ? 3
                                                                                                          : 2;
        EXPECT_EQ(it.value(), expected) << rawValue(it.key()).toStdString();
    }
    // 33 + 14 + 4 = 51, so no profile uses a transition other than these three.
    EXPECT_EQ(transitions.value(QStringLiteral("cut")), 33);
    EXPECT_EQ(transitions.value(QStringLiteral("crossfade")), 14);
    EXPECT_EQ(transitions.value(QStringLiteral("flash")), 4);
}

TEST(CuratedCreatorLibraryTest, RowsCarryTheirMeasuresInFieldOrder)
{
    struct Case {
        // Counted from 1, unlike the list index, hence the subtraction in the loop. The first and
        // last rows are included to catch a shift of the whole table.
        int row;
        const char* id;
        double pacing, cut, loudness, warmth, saturation, contrast, music, silence, broll, subjects, titles;
    };
    const Case cases[] = {
        {1, "curated_high_energy", 1.45, 3.2, -10, 0.35, 14, 0.85, 0.9, 0.03, 18, 0.75, 2},
        {8, "curated_fast_comedy", 1.55, 2.1, -11, 0.4, 12, 0.82, 0.85, 0.02, 28, 0.8, 0},
        {43, "curated_asmr_crafting", 0.5, 30, -26, 0.2, 4, 0.52, 0.05, 0.4, 1, 0.4, 0.05},
        {51, "curated_general_shorts", 1.5, 2, -11, 0.3, 14, 0.85, 0.9, 0.01, 25, 0.8, 1.8},
    };
    for (const Case& c : cases) {
        const ChannelStyleProfile& p = CuratedCreatorLibrary::profiles().at(c.row - 1);
        EXPECT_EQ(p.id, QString::fromLatin1(c.id));
        // Both arrays must list the measures in the same order, since they are compared by
        // position; the index in the failure message counts from 0 in this order.
        const double got[] = {p.pacingMultiplier, p.avgCutLengthSecs,     p.loudnessTargetDB,  p.colorWarmth,
                              p.saturationBoost,  p.contrastLevel,        p.musicPresence,     p.silenceRatio,
                              p.bRollFrequency,   p.subjectDensityTarget, p.titleCardFrequency};
        const double want[] = {c.pacing, c.cut,     c.loudness, c.warmth,   c.saturation, c.contrast,
                               c.music,  c.silence, c.broll,    c.subjects, c.titles};
        for (std::size_t i = 0; i < std::size(got); ++i)
            EXPECT_EQ(got[i], want[i]) << c.id << " measure " << i;
    }
    const auto& all = CuratedCreatorLibrary::profiles();
    EXPECT_EQ(all.at(2).channelIcon, all.at(47).channelIcon); // icons are not identities
}

} // namespace
} // namespace oryn
