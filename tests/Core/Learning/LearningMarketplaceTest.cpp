/*
 * Checks the fixed catalogue of learning modules on offer and the import that copies one into a
 * LearningModuleStore. An import derives the stored key from the offer's id, which is what makes a
 * repeated import find the first copy. Once imported, a module is activated through the store like
 * the others.
 */
#include "Core/Learning/LearningModuleMarketplace.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace oryn;

namespace {

// Finds an offer by id and throws with that id if there is none, which fails the calling test. The
// result refers into the catalogue and is not a copy, so it relies on catalog() handing out a list
// that lasts.
const MarketplaceModule& offer(const char* id)
{
    for (const MarketplaceModule& m : LearningModuleMarketplace::catalog())
        if (m.id == QLatin1String(id))
            return m;
    throw std::runtime_error(id);
}

} // namespace

TEST(LearningMarketplace, TheCatalogueInOrder)
{
    const auto& catalog = LearningModuleMarketplace::catalog();
    QStringList ids;
    for (const MarketplaceModule& m : catalog)
        ids.append(m.id);
    // The order is part of the check, and the lines below depend on it: index 2 is the
    // docu-balanced offer and index 4 the wedding one.
    EXPECT_EQ(ids,
              (QStringList{"market.nomad-vlog", "market.noir-cinema", "market.docu-balanced", "market.shorts-hype",
                           "market.wedding-soft"}));
    EXPECT_FALSE(catalog[2].authorVerified);
    EXPECT_EQ(catalog[0].seedEvents.size(), 1);
    EXPECT_TRUE(catalog[3].seedEvents.isEmpty());
    EXPECT_EQ(LearningModuleMarketplace::ratingLine(catalog[4]),
              QStringLiteral("by Ceremony Film Team · 4.9 stars (201)"));
    // Works on a copy, as the catalogue is const. A whole rating must keep its decimal and read
    // "5.0", not "5".
    MarketplaceModule five = catalog[0];
    five.ratingAvg = 5;
    EXPECT_TRUE(LearningModuleMarketplace::ratingLine(five).endsWith(QStringLiteral("5.0 stars (312)")));
    // Every field round-trips through the codec.
    for (const MarketplaceModule& m : catalog)
        EXPECT_EQ(decodeValue<MarketplaceModule>(*encodeValue(m)), m);
}

TEST(LearningMarketplace, ImportingTwiceAddsOnceAndTheModuleCanBeMadeActive)
{
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->path() + QStringLiteral("/d.ini"));
    LearningModuleStore store(&defaults);
    // Counted before the import so that the test does not depend on how many modules a new store
    // starts with.
    const qsizetype before = store.allModules().size();
    const LearningModule first = LearningModuleMarketplace::importModule(offer("market.shorts-hype"), store);
    // The key is "imported." followed by the offer's id. The name gains "(Imported)" and the
    // description gains the author, so the copy can be told from a built-in module in a list.
    EXPECT_EQ(first.key, QStringLiteral("imported.market.shorts-hype"));
    EXPECT_EQ(first.displayName, QStringLiteral("Shorts — Hype (Imported)"));
    EXPECT_EQ(first.description,
              QStringLiteral(
                  "High-energy vertical-cutdown defaults with heavy beat-sync emphasis. — by Beat Cut Collective"));
    EXPECT_DOUBLE_EQ(first.thresholds.pacingTargetMultiplier, 1.5);
    EXPECT_EQ(first.thresholds.preferredTransition, QStringLiteral("flash"));
    EXPECT_EQ(store.allModules().size(), before + 1);

    const LearningModule second = LearningModuleMarketplace::importModule(offer("market.shorts-hype"), store);
    // The second import returns the module already stored, equal in every compared field, and the
    // count stays at one more than before.
    EXPECT_EQ(second, first);
    EXPECT_EQ(store.allModules().size(), before + 1);
    store.setActive(first.key);
    EXPECT_EQ(store.activeModuleKey(), first.key);
    EXPECT_EQ(store.activeModule(), first);
}
