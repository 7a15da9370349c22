/*
 * Runs ClipRatingBrowserModel against a real EditorStore whose project holds four assets with
 * different ratings and lengths. Ratings go through the model into the store's project, where they
 * raise its mutation count and come back through the JSON round trip. Flags take another path:
 * they live in a JSON file under the package's metadata folder, so a second model opened on the
 * same package shows what was really written. Each test gets its own package folder and store from
 * the fixture and builds its models on top of them.
 */
#include "Core/Store/ClipMetadata/ClipRatingBrowserModel.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;

MediaAsset asset(const QString& id, const QString& name, AssetRangeRating rating, qint64 frames = 30)
{
    // Fields not set here keep the defaults of MediaAsset. Only the ones that the filters, sorts
    // and search cases tell apart are filled in.
    MediaAsset a;
    a.id = id;
    a.name = name;
    a.assetRating = rating;
    a.durationFrames = frames;
    return a;
}

QStringList names(const QList<MediaAsset>& assets)
{
    QStringList list;
    for (const MediaAsset& a : assets)
        list << a.name;
    return list;
}

// The store outlives the models, which are locals of the test bodies and are built from a
// reference to it.
class ClipRating : public StoreTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because m_dir comes from it and is read on the next line.
        StoreTest::SetUp();
        package = m_dir->path() + QStringLiteral("/Film.oryn");
        QDir().mkpath(package);
        Project p = project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("c"), 0, 30)})});
        // The values are picked so that the four sort modes give four different orders: one
        // lower-case name, a tie at 90 frames between A and C, and a short favourite at the end.
        // Changing a name, rating or length changes the expected lists below.
        p.mediaAssets = {
            asset("A", "A", AssetRangeRating::favorite, 90), asset("B", "b", AssetRangeRating::unrated, 30),
            asset("C", "C", AssetRangeRating::rejected, 90), asset("D", "D", AssetRangeRating::favorite, 10)};
        store = makeStore(p);
    }
    // Reads the store and not the model, so a test sees what reached the project. An id that is
    // not in the project also gives unrated.
    AssetRangeRating rating(const QString& id) const
    {
        for (const MediaAsset& a : store->mediaAssets())
            if (a.id == id)
                return a.assetRating;
        return AssetRangeRating::unrated;
    }
    QString package;
    std::unique_ptr<EditorStore> store;
};

TEST_F(ClipRating, FiltersAndSortsTheProjectsAssets)
{
    ClipRatingBrowserModel model(*store, package);
    // By rating, favourites come first, then unrated, then rejected, and A stays before D as in
    // the project. By name, upper case sorts before lower case, so b is last. By duration, the
    // longest comes first: 90, 90, 30, 10. The search for B finds b, so case is ignored.
    struct Case {
        RatingFilter filter;
        ClipRatingSortMode sort;
        QString search;
        QStringList shown;
    } cases[] = {
        {RatingFilter::all, ClipRatingSortMode::rating, {}, {"A", "D", "b", "C"}},
        {RatingFilter::all, ClipRatingSortMode::dateAdded, {}, {"A", "b", "C", "D"}},
        {RatingFilter::all, ClipRatingSortMode::name, {}, {"A", "C", "D", "b"}},
        {RatingFilter::all, ClipRatingSortMode::duration, {}, {"A", "C", "b", "D"}},
        {RatingFilter::favorites, ClipRatingSortMode::dateAdded, {}, {"A", "D"}},
        {RatingFilter::fourStar, ClipRatingSortMode::dateAdded, {}, {"A", "D"}},
        {RatingFilter::rejected, ClipRatingSortMode::dateAdded, {}, {"C"}},
        {RatingFilter::unrated, ClipRatingSortMode::dateAdded, {}, {"b"}},
        {RatingFilter::all, ClipRatingSortMode::dateAdded, QStringLiteral("B"), {"b"}},
    };
    // One model serves all cases, so each pass sets filter, sort and search again; otherwise a
    // value from the case before would leak in.
    for (const Case& c : cases) {
        model.setRatingFilter(c.filter);
        model.setSortMode(c.sort);
        model.setSearchText(c.search);
        EXPECT_EQ(names(model.filteredAssets()), c.shown)
            << rawValue(c.filter).toStdString() << " " << rawValue(c.sort).toStdString();
    }
}

TEST_F(ClipRating, RatingsAreDocumentChangesThatSaveWithTheProject)
{
    ClipRatingBrowserModel model(*store, package);
    // The steps build on each other and must keep their order. B goes from unrated to favourite
    // with 5 stars and back to unrated with 3. Rejecting A twice first rejects it and then clears
    // the rating, without restoring the old favourite.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* id;
        AssetRangeRating after;
    } steps[] = {
        {"star 5 on an unrated asset", [&] { model.rateAsset("B", 5); }, "B", AssetRangeRating::favorite},
        {"star 3 on a favourite", [&] { model.rateAsset("B", 3); }, "B", AssetRangeRating::unrated},
        {"clear on a rejected asset", [&] { model.rateAsset("C", 0); }, "C", AssetRangeRating::unrated},
        {"reject a favourite", [&] { model.rejectAsset("A"); }, "A", AssetRangeRating::rejected},
        {"unreject", [&] { model.rejectAsset("A"); }, "A", AssetRangeRating::unrated},
    };
    for (const Step& step : steps) {
        // Taken anew for each step, so that every step has to add exactly one change by itself.
        const qint64 count = store->mutationCount();
        step.act();
        EXPECT_EQ(rating(QString::fromLatin1(step.id)), step.after) << step.what;
        EXPECT_EQ(store->mutationCount(), count + 1) << step.what << ": autosave follows the count";
    }
    EXPECT_TRUE(store->isModified());
    // The project as saved and read back.
    Project reopened;
    ASSERT_TRUE(fromJson(toJson(*store->project()), reopened));
    // Indexes follow the project's asset order: 1 is B and 0 is A, both unrated after the last
    // steps.
    EXPECT_EQ(reopened.mediaAssets[1].assetRating, AssetRangeRating::unrated);
    EXPECT_EQ(reopened.mediaAssets[0].assetRating, AssetRangeRating::unrated);
    // D starts as a favourite, so a single star has to take that away. The project is serialised
    // again afterwards, since the earlier copy does not follow later edits.
    model.rateAsset("D", 1);
    ASSERT_TRUE(fromJson(toJson(*store->project()), reopened));
    EXPECT_EQ(reopened.mediaAssets[3].assetRating, AssetRangeRating::unrated);
}

TEST_F(ClipRating, BatchActionsAreOneChange)
{
    ClipRatingBrowserModel model(*store, package);
    // The id gone matches no asset. It stays in the selection, which is why four ids are counted
    // below, but it adds no change of its own.
    for (const char* id : {"A", "B", "C", "gone"})
        model.toggleSelected(QString::fromLatin1(id));
    qint64 count = store->mutationCount();
    model.rateSelected(5);
    EXPECT_EQ(store->mutationCount(), count + 1);
    EXPECT_EQ(rating("C"), AssetRangeRating::favorite);
    EXPECT_EQ(model.selectedIDs().size(), 4) << "rating keeps the selection";
    // Rejecting differs from rating in that it empties the selection. D was never selected and so
    // keeps its rating.
    count = store->mutationCount();
    model.rejectSelected();
    EXPECT_EQ(store->mutationCount(), count + 1);
    for (const char* id : {"A", "B", "C"})
        EXPECT_EQ(rating(QString::fromLatin1(id)), AssetRangeRating::rejected) << id;
    EXPECT_EQ(rating("D"), AssetRangeRating::favorite);
    EXPECT_TRUE(model.selectedIDs().isEmpty());
}

TEST_F(ClipRating, FlagsAreKeptWithTheProjectAndFilterTheList)
{
    {
        // This model lives in an inner scope and is destroyed before the next one opens, so the
        // flags seen later must come from the package.
        ClipRatingBrowserModel model(*store, package);
        model.flagAsset("B", ClipFlag::red);
        model.flagAsset("D", ClipFlag::red);
        model.flagAsset("C", ClipFlag::blue);
        model.flagAsset("nobody", ClipFlag::green);
        model.setSortMode(ClipRatingSortMode::dateAdded);
        // With dateAdded the list keeps project order, so b comes before D although D was flagged
        // in a separate call.
        model.chooseFlagFilter(ClipFlag::red);
        EXPECT_EQ(names(model.filteredAssets()), (QStringList{"b", "D"}));
        model.chooseFlagFilter(ClipFlag::red);
        EXPECT_EQ(model.flagFilter(), ClipFlag::none) << "the same dot again shows every flag";
        EXPECT_EQ(model.filteredAssets().size(), 4);
    }
    ClipRatingBrowserModel reopened(*store, package);
    EXPECT_EQ(reopened.flag("B"), ClipFlag::red);
    EXPECT_EQ(reopened.flag("C"), ClipFlag::blue);
    EXPECT_EQ(reopened.flag("nobody"), ClipFlag::none);
    reopened.flagAsset("B", ClipFlag::none);
    // A third model reads the package afresh, which shows that clearing a flag is written out as
    // well.
    EXPECT_EQ(ClipRatingBrowserModel(*store, package).flag("B"), ClipFlag::none);
}

TEST_F(ClipRating, AnUnreadableFlagFileIsSetAsideAndNoAssetIsFlagged)
{
    // The file has to exist before the model is built, as the expectations right after
    // construction depend on it. The JSON itself parses; it is the value Magenta that makes the
    // file count as unreadable.
    QDir().mkpath(package + QStringLiteral("/metadata"));
    QFile file(package + QStringLiteral("/metadata/clip-flags.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"B\": \"Magenta\"}");
    file.close();
    ClipRatingBrowserModel model(*store, package);
    EXPECT_EQ(model.flag("B"), ClipFlag::none);
    ASSERT_EQ(model.problems().size(), 1);
    EXPECT_TRUE(QFile::exists(package + QStringLiteral("/metadata/clip-flags-unreadable.json")));
    // After the old file has been moved aside, flags can be saved again, and a new model reads
    // them back.
    model.flagAsset("B", ClipFlag::green);
    EXPECT_EQ(ClipRatingBrowserModel(*store, package).flag("B"), ClipFlag::green);
}

TEST_F(ClipRating, TextIsMinutesAndSeconds)
{
    // 125 * 30 frames at 30 per second are 125 seconds, shown as 2:05. Minutes do not roll over
    // into hours, so 3600 seconds give 60:00. With a rate of zero or below, frames count as
    // seconds: 90 frames give 1:30 and 10 give 0:10.
    struct Case {
        qint64 frames;
        double rate;
        const char* text;
    } cases[] = {{0, 30, "0:00"}, {125 * 30, 30, "2:05"}, {3600 * 24, 24, "60:00"}, {90, 0, "1:30"}, {10, -5, "0:10"}};
    for (const Case& c : cases)
        EXPECT_EQ(ClipRatingBrowserModel::durationText(c.frames, c.rate), QString::fromLatin1(c.text)) << c.frames;
}

} // namespace
} // namespace oryn
