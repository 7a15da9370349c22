/*
 * Checks the counting of assets that match a collection's rules, and the store that keeps such
 * collections between runs. SmartCollectionRules::countMatching takes a plain asset list or a
 * MediaSearchCorpus, and both have to agree. The store reads its JSON from the defaults when it is
 * constructed, seeds built-in collections if it finds no list it can use, and on save() writes and
 * refreshes the count from the assets passed in. The store tests therefore prepare the defaults
 * first, and some build a second store to see what was written.
 */
#include "AI/Search/MediaSearchCorpus.h"
#include "AI/Search/SmartCollectionRules.h"
#include "AI/Search/SmartCollectionsStore.h"
#include "Media/MediaImportRules.h"
#include "Platform/Foundation/Json.h"
#include "support/TempDefaults.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace oryn {
namespace {

using Fd = CollectionRuleField;
using Op = CollectionRuleOperator;

// The type keeps its default, which the clip type cases count as video.
MediaAsset asset(const char* name, AssetRangeRating rating = AssetRangeRating::unrated)
{
    MediaAsset a;
    a.id = QString::fromUtf8(name);
    a.name = QString::fromUtf8(name);
    a.assetRating = rating;
    return a;
}

SmartCollection collectionOf(QList<CollectionRule> rules, bool matchAll = true)
{
    SmartCollection c;
    c.id = QStringLiteral("c");
    c.rules = std::move(rules);
    c.matchAll = matchAll;
    return c;
}

// The value is text even for numeric and yes/no fields, so reading it is part of what the cases
// check.
CollectionRule rule(Fd field, Op op, const char* value)
{
    CollectionRule r;
    r.field = field;
    r.op = op;
    r.value = QString::fromUtf8(value);
    return r;
}

// The assets differ in rating, length, type, width and frame rate, so that a wrong rule changes a
// count. The rejected one lasts 915 / 30 = 30.5 s and the tone 900 / 23.976, about 37.5 s; these
// are the two over 30 s. The tone has no width set and the still has a frame rate of 0, which
// brings in missing values.
QList<MediaAsset> library()
{
    MediaAsset fav = asset("Interview A", AssetRangeRating::favorite);
    fav.durationFrames = 888; // 29.6 s at 30
    fav.width = 3840;
    fav.frameRate = 30;
    MediaAsset rejected = asset("b-roll street", AssetRangeRating::rejected);
    rejected.durationFrames = 915; // 30.5 s
    rejected.frameRate = 30;
    rejected.width = 1920;
    rejected.assetKeywords = {QStringLiteral("Interviews"), QStringLiteral("person")};
    MediaAsset plain = asset("tone");
    plain.type = NLEMediaAssetType::audio;
    plain.durationFrames = 900;
    plain.frameRate = 23.976;
    MediaAsset still = asset("poster");
    still.type = NLEMediaAssetType::image;
    still.frameRate = 0;
    still.durationFrames = 900;
    still.width = 1280;
    return {fav, rejected, plain, still};
}

// Tries each rule alone on the library. A number that cannot be read matches nothing: "4.5" for a
// rating, " 30" for a duration, or a value too large for 64 bits. For a frame rate that holds
// under notEquals too. Text rules differ: an empty keyword matches nothing, but negated it matches
// the four assets.
TEST(SmartCollections, EveryRuleCountsWhatItsFieldAndOperatorSay)
{
    struct Case {
        const char* name;
        CollectionRule rule;
        qint64 count;
    };
    // A favourite rates 5 and the others 0, the rejected one included. Resolution asks for at
    // least that size: 1080p takes widths 3840 and 1920, 720p adds 1280. Frame rates are compared
    // with some slack, so 24 finds 23.976 and 29.97 finds the two at 30. The keyword field reads
    // names as well as keywords, which is why "Interview" finds two, while the AI tag field leaves
    // names out. An operator that does not suit its field, such as contains on a rating, gives 0.
    const Case cases[] = {
        {"5-star", rule(Fd::rating, Op::greaterThan, "4"), 1},
        {"rating is 0", rule(Fd::rating, Op::equals, "0"), 3},
        {"rating 4.5", rule(Fd::rating, Op::greaterThan, "4.5"), 0},
        {"rating empty", rule(Fd::rating, Op::lessThan, ""), 0},
        {"rating +6 less", rule(Fd::rating, Op::lessThan, "+6"), 4},
        {"rating contains", rule(Fd::rating, Op::contains, "5"), 0},
        {"rating beyond 64 bits", rule(Fd::rating, Op::lessThan, "99999999999999999999"), 0},
        {"keyword any case", rule(Fd::keyword, Op::contains, "Interview"), 2},
        {"keyword negated", rule(Fd::keyword, Op::notContains, "Interview"), 2},
        {"keyword equals is contains", rule(Fd::keyword, Op::equals, "Interview"), 2},
        {"keyword empty", rule(Fd::keyword, Op::contains, ""), 0},
        {"keyword empty negated", rule(Fd::keyword, Op::notContains, ""), 4},
        {"clip type audio", rule(Fd::clipType, Op::equals, "AUD"), 1},
        {"role B-Roll", rule(Fd::role, Op::equals, "B-Roll"), 0},
        {"clip type not video", rule(Fd::clipType, Op::notEquals, "video"), 2},
        {"duration = 30", rule(Fd::duration, Op::equals, "30"), 1},
        {"duration > 30", rule(Fd::duration, Op::greaterThan, "30"), 2},
        {"duration spaced", rule(Fd::duration, Op::greaterThan, " 30"), 0},
        {"duration text", rule(Fd::duration, Op::greaterThan, "abc"), 0},
        {"ai tag", rule(Fd::aiTag, Op::contains, "PERSON"), 1},
        {"ai tag ignores the name", rule(Fd::aiTag, Op::contains, "tone"), 0},
        {"ai tag empty negated", rule(Fd::aiTag, Op::notContains, ""), 4},
        {"1080p", rule(Fd::resolution, Op::equals, "1080p"), 2},
        {"4K UHD", rule(Fd::resolution, Op::equals, "4K UHD"), 1},
        {"720p", rule(Fd::resolution, Op::equals, "720p"), 3},
        {"SD", rule(Fd::resolution, Op::equals, "SD"), 0},
        {"not SD", rule(Fd::resolution, Op::notEquals, "SD"), 4},
        {"frame rate 24", rule(Fd::frameRate, Op::equals, "24"), 1},
        {"frame rate 29.97", rule(Fd::frameRate, Op::equals, "29.97"), 2},
        {"frame rate abc negated", rule(Fd::frameRate, Op::notEquals, "abc"), 0},
        {"favourite yes", rule(Fd::isFavorite, Op::equals, "Yes"), 1},
        {"favourite 1 negated", rule(Fd::isFavorite, Op::notEquals, "1"), 3},
        {"favourite false", rule(Fd::isFavorite, Op::equals, "false"), 3},
        {"favourite contains", rule(Fd::isFavorite, Op::contains, "true"), 0},
        {"has markers", rule(Fd::hasMarkers, Op::notEquals, "x"), 0},
        {"has transcript", rule(Fd::hasTranscript, Op::notContains, "x"), 0},
        {"date wrong operator", rule(Fd::dateAdded, Op::equals, "7days"), 0},
    };
    const QList<MediaAsset> assets = library();
    MediaSearchCorpus corpus;
    corpus.setAssets(assets);
    // One moment serves both counts, so a rule about dates cannot be judged at two different
    // times.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Case& c : cases) {
        const SmartCollection collection = collectionOf({c.rule});
        EXPECT_EQ(SmartCollectionRules::countMatching(assets, collection, now), c.count) << c.name;
        // The corpus has to reach the plain list's count, so an index that drops a candidate too
        // early shows up here.
        EXPECT_EQ(SmartCollectionRules::countMatching(corpus, collection, now), c.count) << c.name << " (index)";
    }
}

TEST(SmartCollections, AllAndAnyWithAndWithoutRules)
{
    const QList<MediaAsset> assets = library();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Case {
        const char* name;
        SmartCollection collection;
        qint64 count;
    };
    // Without rules, "all" holds for each asset and "any" for none. "interview" matches two assets
    // and "person" one of those, so all gives 1 and any gives 2.
    const Case cases[] = {
        {"no rules, all", collectionOf({}, true), 4},
        {"no rules, any", collectionOf({}, false), 0},
        {"two rules, all",
         collectionOf({rule(Fd::keyword, Op::contains, "interview"), rule(Fd::aiTag, Op::contains, "person")}, true),
         1},
        {"two rules, any",
         collectionOf({rule(Fd::keyword, Op::contains, "interview"), rule(Fd::aiTag, Op::contains, "person")}, false),
         2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SmartCollectionRules::countMatching(assets, c.collection, now), c.count) << c.name;
}

// A one-byte file in `dir` last written `daysAgo` days ago; empty when it cannot be made.
QString agedFile(const QTemporaryDir& dir, const QString& name, int daysAgo)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // An empty path tells the caller that the file could not be made, and the tests stop there
    // instead of counting with wrong dates.
    if (!f.open(QIODevice::WriteOnly) || f.write("x") != 1 || !f.flush())
        return {};
    // After the byte is on disk: writing it later would date the file now.
    if (daysAgo > 0
        && !f.setFileTime(QDateTime::currentDateTimeUtc().addDays(-daysAgo), QFileDevice::FileModificationTime))
        return {};
    return path;
}

TEST(SmartCollections, DateAddedReadsTheFilesModificationTime)
{
    QTemporaryDir dir;
    const QString fresh = agedFile(dir, QStringLiteral("fresh.mov"), 0);
    const QString old = agedFile(dir, QStringLiteral("old.mov"), 30);
    ASSERT_FALSE(fresh.isEmpty() || old.isEmpty());
    // None of these three assets has an import date, so the file's own time is used. The missing
    // file has no time either and is counted in no range.
    MediaAsset a = asset("fresh");
    a.filePath = fresh;
    MediaAsset b = asset("old");
    b.filePath = old;
    MediaAsset missing = asset("missing");
    missing.filePath = dir.filePath(QStringLiteral("gone.mov"));
    // Five seconds ahead, so a file written just now cannot lie after the moment it is compared
    // with.
    const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(5);
    const auto count = [&](const char* value) {
        return SmartCollectionRules::countMatching({a, b, missing},
                                                   collectionOf({rule(Fd::dateAdded, Op::inRange, value)}), now);
    };
    // Seven days take the fresh file, sixty also the one from 30 days ago. "week" is not a range
    // the rule can read and matches nothing.
    EXPECT_EQ(count("7days"), 1);
    EXPECT_EQ(count("60days"), 2);
    EXPECT_EQ(count("week"), 0);
}

// What counts is when the file joined the pool, not how old the file is: footage
// shot a month ago and imported today is recent; a file imported a month ago is
// not, even if it was touched since. Only an asset without an import date falls
// back to the file's own date.
TEST(SmartCollections, DateAddedIsTheImportDate)
{
    QTemporaryDir dir;
    const QString old = agedFile(dir, QStringLiteral("shot-last-month.mov"), 30);
    const QString touched = agedFile(dir, QStringLiteral("touched-today.mov"), 0);
    ASSERT_FALSE(old.isEmpty() || touched.isEmpty());
    const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(5);
    // assetFor() has to set the import date itself. The file is 30 days old, so judging by the
    // file would leave this asset out of the seven days.
    const MediaAsset importedToday = MediaImportRules::assetFor(old, std::nullopt);
    ASSERT_TRUE(importedToday.importedAt);
    // The reverse case: the file is from today and the import 30 days back, so judging by the file
    // would wrongly count it as recent.
    MediaAsset importedLastMonth = asset("last month");
    importedLastMonth.filePath = touched;
    importedLastMonth.importedAt = IsoTimestamp{now.addDays(-30)};
    MediaAsset gone = asset("gone");
    gone.filePath = dir.filePath(QStringLiteral("gone.mov"));
    gone.importedAt = IsoTimestamp{now.addDays(-1)};
    const auto count = [&](const char* value) {
        return SmartCollectionRules::countMatching({importedToday, importedLastMonth, gone},
                                                   collectionOf({rule(Fd::dateAdded, Op::inRange, value)}), now);
    };
    // The one imported today and the one imported yesterday, whose file is gone:
    // it was still added yesterday.
    EXPECT_EQ(count("7days"), 2);
    // The third is the import from 30 days ago.
    EXPECT_EQ(count("60days"), 3);
}

TEST(SmartCollections, FirstStartSeedsTheSixBuiltInsAndWritesThem)
{
    test::TempDefaults defaults;
    // There is no save() in this test: constructing the store on defaults without a list is what
    // seeds and writes. The counts are 0, as no assets have been passed in.
    SmartCollectionsStore store(defaults.defaults.get());
    QStringList names;
    for (const SmartCollection& c : store.collections()) {
        names.append(c.name);
        EXPECT_TRUE(c.isBuiltIn);
        EXPECT_EQ(c.clipCount, 0);
    }
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("5-Star Clips"), QStringLiteral("Interview Footage"),
                           QStringLiteral("B-Roll Only"), QStringLiteral("Long Takes (>30s)"),
                           QStringLiteral("Recent (This Week)"), QStringLiteral("Needs Audio Work")}));
    EXPECT_TRUE(defaults->dataValue(SmartCollectionsStore::storageKey()));
}

TEST(SmartCollections, StoringReplacesInPlaceOrAppendsWithAFreshCount)
{
    test::TempDefaults defaults;
    SmartCollectionsStore store(defaults.defaults.get());
    // newCollection() hands back a value that is not in the list until save(), hence 6 + 1 = 7
    // afterwards.
    SmartCollection mine = store.newCollection();
    EXPECT_EQ(mine.rules.size(), 1);
    store.save(mine, library());
    EXPECT_EQ(store.collections().size(), 7);
    EXPECT_EQ(store.collections().last().clipCount, 0) << "an empty keyword value matches nothing";
    // mine is still the collection saved above, so this save replaces that entry and the size
    // stays 7. The count becomes 2: one asset matches by name, the other by keyword.
    mine.rules.first().value = QStringLiteral("interview");
    store.save(mine, library());
    ASSERT_EQ(store.collections().size(), 7);
    EXPECT_EQ(store.collections().last().clipCount, 2);
    // Reads the same defaults afresh, so the comparison is between what was written and what the
    // first store holds in memory.
    SmartCollectionsStore reopened(defaults.defaults.get());
    EXPECT_EQ(reopened.collections(), store.collections());
}

TEST(SmartCollections, OneCorruptElementKeepsTheOthersAndItsBytesAfterSaveAndRestart)
{
    test::TempDefaults defaults;
    QByteArray good;
    {
        // This store serves to write a valid list, and it is gone before the bytes are changed.
        SmartCollectionsStore seeded(defaults.defaults.get());
        good = *defaults->dataValue(SmartCollectionsStore::storageKey());
    }
    // The second element loses "createdAt" and gets a field no rule has.
    Json list = Json::parse(good.toStdString());
    list[1].erase("createdAt");
    list[1]["rules"][0]["field"] = "Mood";
    // Taken after both edits, as the exact text that has to turn up again at the end.
    const std::string corrupt = list[1].dump();
    defaults->setData(SmartCollectionsStore::storageKey(), QByteArray::fromStdString(list.dump()));
    {
        SmartCollectionsStore store(defaults.defaults.get());
        // Six seeds less the corrupt one. A single bad element is counted as unreadable and does
        // not cause the list to be seeded anew.
        EXPECT_EQ(store.collections().size(), 5);
        EXPECT_EQ(store.unreadableCount(), 1);
        SmartCollection mine = store.newCollection();
        // Saving writes the list again, which is where an unread element would vanish if the
        // readable collections alone were written.
        store.save(mine, {});
    }
    SmartCollectionsStore restarted(defaults.defaults.get());
    // The five readable ones and the one just saved.
    EXPECT_EQ(restarted.collections().size(), 6);
    EXPECT_EQ(restarted.unreadableCount(), 1);
    const Json stored = Json::parse(defaults->dataValue(SmartCollectionsStore::storageKey())->toStdString());
    // The element may stand anywhere in the stored list; its text has to match, its position does
    // not.
    bool kept = false;
    for (const Json& element : stored)
        kept = kept || element.dump() == corrupt;
    EXPECT_TRUE(kept);
}

TEST(SmartCollections, AStoredEmptyListIsSeededButWrongShapesAreNotLost)
{
    struct Case {
        const char* name;
        QByteArray stored;
        qsizetype collections;
    };
    // An empty array is treated like a first start. The nested value is 100,000 levels deep,
    // enough to exhaust the stack of a parser that recurses once per level, and the store has to
    // come through it with its six built-ins.
    const Case cases[] = {
        {"empty array", "[]", 6},
        {"not json", "{{{", 6},
        {"an object", "{\"a\":1}", 6},
        {"deeply nested", QByteArray(100000, '[') + QByteArray(100000, ']'), 6},
    };
    for (const Case& c : cases) {
        // Fresh defaults per case, so a list seeded by one cannot reach the next.
        test::TempDefaults defaults;
        defaults->setData(SmartCollectionsStore::storageKey(), c.stored);
        SmartCollectionsStore store(defaults.defaults.get());
        EXPECT_EQ(store.collections().size(), c.collections) << c.name;
    }
}

TEST(SmartCollections, AHugeStoredListIsKeptAsideAndNotRead)
{
    test::TempDefaults defaults;
    // Brackets around 9 MiB of spaces are a valid empty array, so size is the one reason to put it
    // aside. Reading it would give six collections as well; the copy under the longer key is what
    // shows that the bytes were kept unchanged.
    const QByteArray huge = "[" + QByteArray(9 * 1024 * 1024, ' ') + "]";
    defaults->setData(SmartCollectionsStore::storageKey(), huge);
    SmartCollectionsStore store(defaults.defaults.get());
    EXPECT_EQ(store.collections().size(), 6);
    EXPECT_EQ(defaults->dataValue(SmartCollectionsStore::storageKey() + QStringLiteral(".tooLarge")), huge);
}

} // namespace
} // namespace oryn
