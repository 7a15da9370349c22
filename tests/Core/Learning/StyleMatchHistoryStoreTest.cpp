/*
 * Exercises StyleMatchHistoryStore, which keeps a capped list of snapshots, oldest first, under
 * one defaults key. The store reads the list when built and record() writes it back, so the tests
 * seed raw bytes, start a store, record, and compare its list with the stored data. Entries that
 * cannot be read are absent from snapshots() yet stay in the defaults.
 */
#include "Core/Learning/StyleMatchHistoryStore.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace oryn {
namespace {

const QString kKey = PersistedKeys::styleMatchHistory().name;

StyleMatchSnapshot snap(const char* date, const char* module)
{
    return {QString::fromLatin1(date), QString::fromLatin1(module), 0.8, QStringLiteral("creator"), 30, -14};
}

class StyleMatchHistoryTest : public ::testing::Test {
protected:
    // Must stay above defaults, whose initializer calls dir->path(); members are initialized in
    // declaration order.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    std::unique_ptr<UserDefaults> defaults =
        std::make_unique<UserDefaults>(dir->path() + QStringLiteral("/defaults.ini"));
    std::unique_ptr<StyleMatchHistoryStore> start() { return std::make_unique<StyleMatchHistoryStore>(defaults.get()); }
    // Decodes the defaults directly instead of asking a store. An absent key and an undecodable
    // list both give an empty list, so only a match with a non-empty list proves that something
    // was saved.
    QList<StyleMatchSnapshot> stored() const
    {
        const auto data = defaults->dataValue(kKey);
        return data ? decodeValue<QList<StyleMatchSnapshot>>(*data).value_or(QList<StyleMatchSnapshot>{})
                    : QList<StyleMatchSnapshot>{};
    }
};

TEST_F(StyleMatchHistoryTest, OnlyTheLastSnapshotDecidesWhetherADayRepeats)
{
    auto store = start();
    struct Step {
        StyleMatchSnapshot snapshot;
        qsizetype count;
    };
    // The 18:30 entry repeats the day and module of the last snapshot, so the count stays at 1.
    // The 20:00 entry is added although that day already has vlog, because the last snapshot by
    // then is cinematic.
    const Step steps[] = {
        {snap("2024-05-01T10:00:00+02:00", "vlog"), 1},      {snap("2024-05-01T18:30:00+02:00", "vlog"), 1},
        {snap("2024-05-01T19:00:00+02:00", "cinematic"), 2}, {snap("2024-05-01T20:00:00+02:00", "vlog"), 3},
        {snap("2024-05-02T08:00:00+02:00", "vlog"), 4},
    };
    for (const Step& step : steps) {
        store->record(step.snapshot);
        EXPECT_EQ(store->snapshots().size(), step.count) << step.snapshot.dateISO8601.toStdString();
        EXPECT_EQ(stored(), store->snapshots());
    }
    EXPECT_EQ(snap("d", "m").id(), snap("d", "m").id());
    // The id is date and module joined without a separator.
    EXPECT_EQ(snap("2024-05-01", "vlog").id(), QStringLiteral("2024-05-01vlog"));
}

TEST_F(StyleMatchHistoryTest, AFullHistoryDropsItsOldestPerRecord)
{
    // Stores n snapshots whose dates serve as labels: i = 0 gives 2024-01-01 and i = 39 gives
    // 2024-01-40, which is no calendar day.
    auto fill = [&](int n) {
        QList<StyleMatchSnapshot> list;
        for (int i = 0; i < n; ++i)
            list.append(
                snap(QStringLiteral("2024-01-%1").arg(i + 1, 2, 10, QLatin1Char('0')).toLatin1().constData(), "vlog"));
        defaults->setData(kKey, *encodeValue(list));
        return list;
    };
    // A record drops one entry rather than trimming the list to a limit: 40 stored entries load
    // whole, and after one record there are still 40, with the former second entry now first.
    for (int n : {30, 40}) {
        const auto list = fill(n);
        auto store = start();
        EXPECT_EQ(store->snapshots(), list);
        store->record(snap("2025-01-01T00:00:00Z", "vlog"));
        ASSERT_EQ(store->snapshots().size(), n) << n;
        EXPECT_EQ(store->snapshots().first(), list.at(1));
        EXPECT_EQ(store->snapshots().last().dateISO8601, QStringLiteral("2025-01-01T00:00:00Z"));
    }
}

TEST_F(StyleMatchHistoryTest, UnreadableStoredEntriesAreSkippedAndTheRestKept)
{
    const QByteArray good1 = *encodeValue(snap("2024-01-01", "vlog"));
    const QByteArray good2 = *encodeValue(snap("2024-01-02", "sports"));
    struct Case {
        const char* name;
        QByteArray data;
        qsizetype kept;
    };
    // The bad entry sits between two good ones, so reading has to go on past it. When the outer
    // value is no array, nothing is kept.
    const Case cases[] = {
        {"one entry without a key", "[" + good1 + R"(,{"dateISO8601":"x","moduleKey":"y"},)" + good2 + "]", 2},
        {"one entry of the wrong type", "[" + good1 + ",7," + good2 + "]", 2},
        {"not an array", R"({"snapshots":[]})", 0},
        {"not JSON", "garbage", 0},
    };
    for (const Case& c : cases) {
        defaults->setData(kKey, c.data);
        auto store = start();
        EXPECT_EQ(store->snapshots().size(), c.kept) << c.name;
        EXPECT_EQ(defaults->dataValue(kKey), c.data) << c.name; // nothing is written at start
    }
}

TEST_F(StyleMatchHistoryTest, UnreadableEntriesSurviveTheNextSaveOutsideTheCap)
{
    QList<StyleMatchSnapshot> full;
    for (int i = 0; i < StyleMatchHistoryStore::kMaxSnapshots; ++i)
        full.append(
            snap(QStringLiteral("2024-02-%1").arg(i + 1, 2, 10, QLatin1Char('0')).toLatin1().constData(), "vlog"));
    const QByteArray readable = *encodeValue(full);
    const QByteArray bad = R"({"dateISO8601":"x"})";
    // The unreadable entry sits in the middle of a full history.
    QByteArray data = readable;
    // The search finds the comma between the first two objects, and + 1 inserts behind it, giving
    // first, bad, second.
    data.insert(readable.indexOf(",{") + 1, bad + ",");
    defaults->setData(kKey, data);

    auto store = start();
    ASSERT_EQ(store->snapshots(), full);
    store->record(snap("2025-01-01T00:00:00Z", "vlog"));
    const Json stored = *parseJson(*defaults->dataValue(kKey));
    // The cap counts readable entries only. The full list loses its oldest and gains the new one,
    // and the unreadable entry is the one extra.
    ASSERT_EQ(stored.size(), static_cast<size_t>(StyleMatchHistoryStore::kMaxSnapshots + 1));
    EXPECT_EQ(stored.front(), *parseJson(bad)); // kept verbatim, written oldest first
    EXPECT_EQ(start()->snapshots(), store->snapshots());
}

TEST_F(StyleMatchHistoryTest, AStoredValueThatIsNoListIsKeptAsideBeforeTheFirstSave)
{
    defaults->setData(kKey, "not JSON");
    auto store = start();
    // This save replaces the value under the main key, so the old bytes must be copied to the
    // .unreadable key first.
    store->record(snap("2025-01-01T00:00:00Z", "vlog"));
    EXPECT_EQ(defaults->dataValue(kKey + QStringLiteral(".unreadable")), QByteArray("not JSON"));
    EXPECT_EQ(stored(), store->snapshots());
}

} // namespace
} // namespace oryn
