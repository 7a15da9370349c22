/*
 * Runs smart collections and quick search over a small made-up media library. Criteria are added
 * to a collection in the store, the selected collection and the quick search text together narrow
 * the assets, and the names that remain are compared. The last test sends the same queries through
 * MediaSearchHost and expects the asynchronous results to equal the direct filter. The host
 * therefore has to be given its assets before a refresh, and a collection has to exist before its
 * id is read.
 */
#include "AI/Search/MediaSearchHost.h"
#include "AI/Search/SmartSearchStore.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <limits>

namespace oryn {
namespace {

using T = SmartCriterionType;

// The id equals the name, so names have to differ within one list.
MediaAsset asset(const char* name, AssetRangeRating rating = AssetRangeRating::unrated)
{
    MediaAsset a;
    a.id = QString::fromUtf8(name);
    a.name = QString::fromUtf8(name);
    a.assetRating = rating;
    a.frameRate = 0; // durations then use the rate passed in
    return a;
}

// Fills every value field, though a given type may look at just one of them. The id is built from
// text and type alone, so two criteria that differ only in number or stars share an id.
SmartCriterion criterion(T type, const char* text = "", double number = 0, qint64 stars = 0)
{
    SmartCriterion c;
    c.id = QString::fromUtf8(text) + QString::number(int(type));
    c.type = type;
    c.textValue = QString::fromUtf8(text);
    c.numericValue = number;
    c.intValue = stars;
    return c;
}

// The first asset lasts 300 frames, which is exactly 10 s at 30 and sits on the edge of the
// duration criteria. The double space in the second name and its one-space note show that blanks
// are kept. The third has a null note and an accented letter.
QList<MediaAsset> library()
{
    MediaAsset ten = asset("Interview ten", AssetRangeRating::favorite);
    ten.durationFrames = 300;
    ten.assetKeywords = {QStringLiteral("Interview")};
    MediaAsset rejected = asset("street  noise", AssetRangeRating::rejected);
    rejected.type = NLEMediaAssetType::audio;
    rejected.assetNotes = QStringLiteral(" ");
    MediaAsset plain = asset("Café");
    plain.type = NLEMediaAssetType::image;
    plain.assetNotes = QString();
    return {ten, rejected, plain};
}

QStringList names(const QList<MediaAsset>& assets)
{
    QStringList out;
    for (const MediaAsset& a : assets)
        out.append(a.name);
    return out;
}

TEST(SmartSearch, EachCriterionInAllAndAnyMode)
{
    struct Case {
        const char* name;
        QList<SmartCriterion> criteria;
        bool matchAll;
        QStringList expected;
    };
    // Expected names follow library order, because the lists are compared element by element.
    const QStringList everyone{QStringLiteral("Interview ten"), QStringLiteral("street  noise"),
                               QStringLiteral("Café")};
    // A collection without criteria lets everything through, even in any mode. Empty text makes
    // "contains" match nothing and "does not contain" match everything. Both duration tests are
    // strict, so the 10 s asset is neither above nor below 10. A rejected asset counts as rating 0
    // like an unrated one, while a favourite is at least 1 but not 3. Clip type is compared with
    // case; name and keyword are not, and part of a keyword is enough. Flag colour matches none of
    // these assets, so it empties an all-mode result and adds nothing in any mode.
    const Case cases[] = {
        {"no criteria, all", {}, true, everyone},
        {"no criteria, any", {}, false, everyone},
        {"empty name text, all", {criterion(T::nameContains)}, true, {}},
        {"empty name text with rejected, any",
         {criterion(T::nameContains), criterion(T::isRejected)},
         false,
         {QStringLiteral("street  noise")}},
        {"name does not contain empty", {criterion(T::nameDoesNotContain)}, true, everyone},
        {"name contains any case", {criterion(T::nameContains, "CAFÉ")}, true, {QStringLiteral("Café")}},
        {"accents count", {criterion(T::nameContains, "cafe")}, true, {}},
        {"duration > 10 at 30", {criterion(T::durationGreater, "", 10)}, true, {}},
        {"duration < 10 at 30",
         {criterion(T::durationLess, "", 10)},
         true,
         {QStringLiteral("street  noise"), QStringLiteral("Café")}},
        {"duration > 9.5", {criterion(T::durationGreater, "", 9.5)}, true, {QStringLiteral("Interview ten")}},
        {"rating = 3", {criterion(T::ratingEquals, "", 0, 3)}, true, {}},
        {"rating = 0",
         {criterion(T::ratingEquals, "", 0, 0)},
         true,
         {QStringLiteral("street  noise"), QStringLiteral("Café")}},
        {"rating ≥ 0", {criterion(T::ratingAtLeast, "", 0, 0)}, true, everyone},
        {"rating ≥ 1", {criterion(T::ratingAtLeast, "", 0, 1)}, true, {QStringLiteral("Interview ten")}},
        {"clip type Video", {criterion(T::clipType, "Video")}, true, {}},
        {"clip type video", {criterion(T::clipType, "video")}, true, {QStringLiteral("Interview ten")}},
        {"keyword inter", {criterion(T::keyword, "inter")}, true, {QStringLiteral("Interview ten")}},
        {"has notes (spaces count)", {criterion(T::hasNotes)}, true, {QStringLiteral("street  noise")}},
        {"flag colour, all", {criterion(T::flagColor, "red")}, true, {}},
        {"flag colour or rejected, any",
         {criterion(T::flagColor, "red"), criterion(T::isRejected)},
         false,
         {QStringLiteral("street  noise")}},
    };
    const QList<MediaAsset> assets = library();
    for (const Case& c : cases) {
        // A new store for each row keeps criteria from piling up across rows.
        SmartSearchStore store;
        store.addCollection(QStringLiteral("c"));
        // Adding a collection also selects it, so the optional id can be read straight away.
        const QString id = *store.selectedCollectionID();
        store.setMatchAll(id, c.matchAll);
        for (const SmartCriterion& x : c.criteria)
            store.addCriterion(x, id);
        EXPECT_EQ(names(store.filteredAssets(assets, 30)), c.expected) << c.name;
    }
}

TEST(SmartSearch, DurationsUseTheAssetsOwnRateElseTheRatePassedIn)
{
    MediaAsset film = asset("film");
    film.durationFrames = 240;
    film.frameRate = 24; // 10 s, not the 8 s of 240 frames at 30
    MediaAsset unknown = asset("unknown");
    unknown.durationFrames = 240;
    struct Case {
        double fps;
        qsizetype longerThan9;
    };
    // The film lasts 10 s by its own rate and passes every time. The other asset lasts 240 / 30 =
    // 8 s and fails, or 240 / 24 = 10 s and passes. For 0, negative and NaN rates both must pass,
    // so whatever rate stands in has to be below 240 / 9, about 26.7.
    const Case cases[] = {{30, 1}, {0, 2}, {-5, 2}, {std::numeric_limits<double>::quiet_NaN(), 2}, {24, 2}};
    for (const Case& c : cases) {
        SmartSearchCollection collection;
        collection.criteria = {criterion(T::durationGreater, "", 9)};
        qsizetype n = 0;
        for (const MediaAsset& a : {film, unknown})
            n += SmartSearchStore::matches(a, collection, c.fps) ? 1 : 0;
        EXPECT_EQ(n, c.longerThan9) << c.fps;
    }
}

TEST(SmartSearch, QuickSearchSelectionAndDeletion)
{
    SmartSearchStore store;
    const QList<MediaAsset> assets = library();
    EXPECT_EQ(store.filteredAssets(assets, 30), assets);
    // Quick search text is not trimmed: two spaces find the one name that contains two in a row.
    store.setQuickSearch(QStringLiteral("  "));
    EXPECT_EQ(names(store.filteredAssets(assets, 30)), QStringList{QStringLiteral("street  noise")});
    store.setQuickSearch(QString());
    // Equal names are allowed, since collections are told apart by id.
    store.addCollection(QStringLiteral("same"));
    const QString first = *store.selectedCollectionID();
    store.addCollection(QStringLiteral("same"));
    const QString second = *store.selectedCollectionID();
    EXPECT_NE(first, second);
    // Deleting a collection that is not selected must leave the selection alone.
    store.deleteCollection(first);
    EXPECT_EQ(store.selectedCollectionID(), second);
    // Unknown ids are ignored by deleting, adding and removing alike, and the remaining collection
    // stays unchanged.
    store.deleteCollection(QStringLiteral("nobody"));
    EXPECT_EQ(store.collections().size(), 1);
    store.addCriterion(criterion(T::isRejected), QStringLiteral("nobody"));
    store.removeCriterion(QStringLiteral("x"), QStringLiteral("nobody"));
    EXPECT_TRUE(store.collections().first().criteria.isEmpty());
    store.deleteCollection(second);
    EXPECT_FALSE(store.selectedCollectionID());
    // The stored name uses the single sign U+2265; spelling it with two ASCII characters is not
    // accepted.
    EXPECT_EQ(enumFromRaw<SmartCriterionType>(QStringLiteral("Rating \u2265")), T::ratingAtLeast);
    EXPECT_FALSE(enumFromRaw<SmartCriterionType>(QStringLiteral("Rating >=")));
}

TEST(SmartSearch, RefreshThroughTheIndexEqualsTheFilter)
{
    MediaSearchHost host;
    QList<MediaAsset> assets = library();
    for (int i = 0; i < 200; ++i)
        assets.append(asset(qPrintable(QStringLiteral("İnterview take %1").arg(i))));
    host.setAssets(assets);
    SmartSearchStore store;
    store.addCollection(QStringLiteral("favourites"));
    store.addCriterion(criterion(T::ratingAtLeast, "", 0, 1), *store.selectedCollectionID());
    // The texts include blanks, short pieces, and quote and SQL characters, all of which have to
    // be searched for literally, as the direct filter does.
    for (const char* quick : {"", "interview", "İNTERVIEW", "  ", "ca", "take 1", "\"", "' OR 1=1 --"}) {
        store.setQuickSearch(QString::fromUtf8(quick));
        for (const bool withCollection : {false, true}) {
            // Clearing the selection keeps the collection itself, so its count can still be read
            // below.
            if (!withCollection)
                store.setSelectedCollectionID(std::nullopt);
            else
                store.setSelectedCollectionID(store.collections().first().id);
            // The spy is attached before the refresh so that no signal is missed. wait returns
            // only for a signal that arrives while it runs, so refresh has to deliver through the
            // event loop.
            QSignalSpy spy(&store, &SmartSearchStore::resultsChanged);
            store.refresh(host, 30);
            ASSERT_TRUE(spy.wait(600'000));
            EXPECT_EQ(store.results(), store.filteredAssets(assets, 30)) << quick;
            // Neither count follows the quick search or the selection: the total stays at 203, and
            // the collection holds just the one favourite.
            EXPECT_EQ(store.allCount(), assets.size());
            EXPECT_EQ(store.countFor(store.collections().first().id), 1);
        }
    }
}

} // namespace
} // namespace oryn
