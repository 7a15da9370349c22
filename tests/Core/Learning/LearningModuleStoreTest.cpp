/*
 * Runs a LearningModuleStore against a throwaway defaults file and checks what it loads when
 * built, what it writes and what it announces. The fixture owns one UserDefaults per test, and
 * start() builds a new store over it, so a second start() stands for a restart of the application.
 * Tests that need stored values seed the raw keys before start(), because the store reads them on
 * construction. Choosing a known module is saved at once, while an override reaches the defaults
 * only through persistOverrideIfNeeded().
 */
#include "Core/Learning/LearningModuleStore.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

const QString kActiveKey = QString::fromLatin1(LearningModuleStore::kActiveKeyDefaultsKey);
const QString kOverrideKey = QString::fromLatin1(LearningModuleStore::kOverrideDefaultsKey);
const QString kLabelKey = QString::fromLatin1(LearningModuleStore::kOverrideLabelDefaultsKey);

class LearningModuleStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = test::makeTempDir();
        defaults = std::make_unique<UserDefaults>(m_dir->path() + QStringLiteral("/defaults.ini"));
    }
    // The store gets a raw pointer to the fixture's defaults, so it must not outlive the fixture.
    // Stores from repeated calls share the same keys.
    std::unique_ptr<LearningModuleStore> start() { return std::make_unique<LearningModuleStore>(defaults.get()); }

    // Declared before defaults so that it is destroyed after it: the directory is still there when
    // the object using a file in it goes away.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<UserDefaults> defaults;
};

} // namespace

TEST_F(LearningModuleStoreTest, FirstStartActivatesVlogAndStoresTheKey)
{
    const auto store = start();
    EXPECT_EQ(store->activeModuleKey(), QStringLiteral("vlog"));
    EXPECT_EQ(defaults->stringValue(kActiveKey), QStringLiteral("vlog"));
    EXPECT_EQ(store->allModules().size(), 7);
    EXPECT_FALSE(store->thresholdOverride().has_value());
    EXPECT_TRUE(store->thresholdOverrideLabel().isEmpty());
}

TEST_F(LearningModuleStoreTest, StoredKeyIsKeptEvenWhenItNamesNoModule)
{
    defaults->setString(kActiveKey, QStringLiteral("cinematic"));
    EXPECT_EQ(start()->activeModule().key, QStringLiteral("cinematic"));

    // The stored key is kept as it is, while activeModule() falls back to vlog, so the two
    // accessors can name different modules.
    defaults->setString(kActiveKey, QStringLiteral("retired"));
    const auto store = start();
    EXPECT_EQ(store->activeModuleKey(), QStringLiteral("retired"));
    EXPECT_EQ(store->activeModule().key, QStringLiteral("vlog"));
}

TEST_F(LearningModuleStoreTest, SetActiveIgnoresKeysThatNameNoModule)
{
    const auto store = start();
    // The first start has already stored vlog. Removing it here lets the contains() check below
    // show that the rejected call wrote nothing.
    defaults->remove(kActiveKey);
    QSignalSpy published(store.get(), &LearningModuleStore::activeModuleKeyChanged);
    // Keys match by exact case, so the capital W makes this an unknown key.
    store->setActive(QStringLiteral("Wedding"));
    EXPECT_EQ(store->activeModuleKey(), QStringLiteral("vlog"));
    EXPECT_EQ(published.count(), 0);
    EXPECT_FALSE(defaults->contains(kActiveKey));

    store->setActive(QStringLiteral("wedding"));
    EXPECT_EQ(store->activeModuleKey(), QStringLiteral("wedding"));
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(defaults->stringValue(kActiveKey), QStringLiteral("wedding"));
    EXPECT_EQ(start()->activeModuleKey(), QStringLiteral("wedding"));
}

TEST_F(LearningModuleStoreTest, AssigningTheOverrideNeitherStoresItNorTouchesTheActiveKey)
{
    const auto store = start();
    QSignalSpy overrides(store.get(), &LearningModuleStore::thresholdOverrideChanged);
    LearningThresholds thresholds;
    thresholds.cutsPerMinute = 500;
    store->setThresholdOverride(thresholds);
    store->setThresholdOverrideLabel(QStringLiteral("Channel"));
    EXPECT_EQ(overrides.count(), 1);
    EXPECT_EQ(store->thresholdOverride(), thresholds);
    EXPECT_EQ(store->activeModuleKey(), QStringLiteral("vlog"));
    EXPECT_FALSE(defaults->contains(kOverrideKey));
    EXPECT_FALSE(defaults->contains(kLabelKey));
}

TEST_F(LearningModuleStoreTest, StoredOverrideIsRestoredWithItsLabelOrRestored)
{
    LearningThresholds stored;
    stored.preferredTransition = QStringLiteral("flash");
    // No label is written beside the data, which is the case where the store supplies the text
    // "Restored" itself.
    defaults->setData(kOverrideKey, *encodeValue(stored));
    auto store = start();
    EXPECT_EQ(store->thresholdOverride(), stored);
    EXPECT_EQ(store->thresholdOverrideLabel(), QStringLiteral("Restored"));

    defaults->setString(kLabelKey, QStringLiteral("Some Channel"));
    EXPECT_EQ(start()->thresholdOverrideLabel(), QStringLiteral("Some Channel"));
}

TEST_F(LearningModuleStoreTest, UndecodableOverrideStartsWithoutOneAndKeepsTheStoredData)
{
    // One value is no JSON at all, the other is a valid object that lacks all but one of the
    // required keys. Neither gives an override, and the stored label is not shown without one.
    for (const QByteArray& bad : {QByteArray("not json"), QByteArray(R"({"cutsPerMinute":30})")}) {
        defaults->setData(kOverrideKey, bad);
        defaults->setString(kLabelKey, QStringLiteral("Label"));
        const auto store = start();
        EXPECT_FALSE(store->thresholdOverride().has_value());
        EXPECT_TRUE(store->thresholdOverrideLabel().isEmpty());
        EXPECT_EQ(defaults->dataValue(kOverrideKey), bad);
    }
}

// A stored override this build cannot read (from a newer build, say) is never
// overwritten: the next save keeps it under its own name first.
TEST_F(LearningModuleStoreTest, SavingOverAnUndecodableOverrideKeepsItAside)
{
    const QByteArray bad(R"({"cutsPerMinute":30})");
    defaults->setData(kOverrideKey, bad);
    const auto store = start();
    LearningThresholds thresholds;
    thresholds.cutsPerMinute = 12;
    store->setThresholdOverride(thresholds);
    // Assigning the override wrote nothing, so the save has to be asked for. This call moves the
    // old bytes aside before the new value takes their key.
    store->persistOverrideIfNeeded();
    EXPECT_EQ(defaults->dataValue(kOverrideKey + QStringLiteral(".unreadable")), bad);
    EXPECT_EQ(start()->thresholdOverride(), thresholds);
}

TEST_F(LearningModuleStoreTest, SharedInstanceCanBeSubstituted)
{
    LearningModuleStore substitute(defaults.get());
    // The shared pointer now refers to a local object, so it must be cleared before the test
    // returns, or shared() would be left with a dangling pointer.
    LearningModuleStore::setShared(&substitute);
    EXPECT_EQ(&LearningModuleStore::shared(), &substitute);
    LearningModuleStore::setShared(nullptr); // the default one is never made here: it would use the real defaults
}
