/*
 * Holds the feature catalogue to two literal tables: one gives each feature's raw string, title,
 * icon and tier, the other gives what each tier filter returns and how the tier is labelled. Row
 * order is part of the expectation, since both tests compare ordered lists, so a change to the
 * catalogue's order or texts has to be made in the tables too. The tests call the catalogue's
 * functions directly, with no store, engine or fixture.
 */
#include "AI/Director/NovelFeatureID.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

namespace Catalogue = NovelFeatureCatalogue;
using F = NovelFeatureID;

TEST(NovelFeaturesCatalogue, TenFeaturesInOrderWithTheirTexts)
{
    struct Row {
        F feature;
        const char* id;
        const char* title;
        const char* icon;
        int tier;
    };
    const Row rows[] = {
        {F::emotionalArc, "emotional_arc", "Emotional Arc", "waveform.path.ecg", 2},
        {F::ghostCursor, "ghost_cursor", "Audience Ghosts", "person.3.sequence", 1},
        {F::editLikeThis, "edit_like_this", "Edit Like This", "arrow.triangle.2.circlepath", 1},
        {F::retentionOptimizer, "retention_optimizer", "Retention Fix", "chart.line.downtrend.xyaxis", 1},
        {F::narrativeIntel, "narrative_intel", "Narrative Intel", "text.book.closed", 2},
        {F::creatorFingerprint, "creator_fingerprint", "Brand Guard", "shield.checkered", 2},
        {F::energyBudget, "energy_budget", "Energy Budget", "bolt.horizontal", 3},
        {F::localization, "localization", "Localization", "globe", 3},
        {F::versionArchaeology, "version_archaeology", "Version Diff", "clock.arrow.2.circlepath", 3},
        {F::collaborativeAI, "collaborative_ai", "Collaborate", "person.2.wave.2", 3},
    };
    const QList<F> all = Catalogue::all();
    // This must stop the test on a mismatch, because the loop indexes all by the table's size and
    // a shorter list would be read past its end.
    ASSERT_EQ(all.size(), qsizetype(std::size(rows)));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.id);
        EXPECT_EQ(all[qsizetype(i)], r.feature);
        EXPECT_EQ(rawValue(r.feature), QString::fromUtf8(r.id));
        // The raw string has to survive both directions: rawValue writes it and enumFromRaw reads
        // it back to the same feature.
        EXPECT_EQ(enumFromRaw<F>(std::string_view(r.id)), r.feature);
        EXPECT_EQ(Catalogue::title(r.feature), QString::fromUtf8(r.title));
        EXPECT_EQ(Catalogue::icon(r.feature), QString::fromUtf8(r.icon));
        EXPECT_EQ(Catalogue::tier(r.feature), r.tier);
        EXPECT_FALSE(Catalogue::subtitle(r.feature).isEmpty());
    }
    EXPECT_EQ(Catalogue::subtitle(F::ghostCursor), u"Predict audience attention with 5 persona ghosts");
    EXPECT_EQ(Catalogue::subtitle(F::localization), u"Multi-language localization beyond subtitles");
    // Lookup is exact. A change of case, a space for the underscore or just the front part of
    // "ghost_cursor" gives no value, not the nearest feature.
    for (const char* unknown : {"", "Emotional_Arc", "emotional arc", "ghost"})
        EXPECT_FALSE(enumFromRaw<F>(std::string_view(unknown)).has_value()) << unknown;
}

TEST(NovelFeaturesCatalogue, TierFilterAndLabels)
{
    struct Row {
        std::optional<int> tier;
        QList<F> features;
        const char* label;
        const char* badge;
    };
    // No tier means no filter, so the whole catalogue comes back. Tiers 4 and 0 lie outside the
    // range in use and give an empty list and empty labels.
    const Row rows[] = {
        {std::nullopt, Catalogue::all(), "", ""},
        {1, {F::ghostCursor, F::editLikeThis, F::retentionOptimizer}, "Flagship", "FLAGSHIP"},
        {2, {F::emotionalArc, F::narrativeIntel, F::creatorFingerprint}, "Intelligence", "INTELLIGENCE"},
        {3, {F::energyBudget, F::localization, F::versionArchaeology, F::collaborativeAI}, "Production", "PRODUCTION"},
        {4, {}, "", ""},
        {0, {}, "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tier.value_or(-1));
        EXPECT_EQ(Catalogue::filtered(r.tier), r.features);
        // The label functions take a plain int, so the unfiltered row has nothing to ask them and
        // its two texts are not compared.
        if (r.tier) {
            EXPECT_EQ(Catalogue::tierLabel(*r.tier), QString::fromUtf8(r.label));
            EXPECT_EQ(Catalogue::tierBadge(*r.tier), QString::fromUtf8(r.badge));
        }
    }
}

} // namespace
} // namespace oryn
