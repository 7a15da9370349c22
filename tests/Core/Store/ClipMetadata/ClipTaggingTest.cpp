/*
 * Checks clip tagging at two levels: the plain functions that turn classifier labels into
 * categories, tags and smart bins, and the ClipTaggingStore that runs the analysis on a
 * JobRegistry and keeps the results in the package. Analysis is asynchronous, and its result is
 * merged only when the event loop runs, so tests call settle after analyze before they look at
 * tags. Hand-made tags go through the same store and must survive an analysis, a cancel and a
 * reopening. Stores opened on the same package folder share their data through a sidecar file
 * there.
 */
#include "Core/Store/ClipMetadata/ClipTagging.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/ClipMetadata/ClipTaggingStore.h"
#include "Core/Store/History/ProjectSidecarStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

// The path may stay empty where no file is decoded, as in the smart bin test, which needs just ids
// and names.
MediaAsset asset(const QString& id, const QString& name, const QString& path = {})
{
    MediaAsset a;
    a.id = id;
    a.name = name;
    a.filePath = path;
    return a;
}

// Has the shape of a tag made by hand: full confidence and not marked as AI generated. The id is
// derived from the name, so two tags with one name would share an id.
ClipTag manual(const QString& name)
{
    return ClipTag{QStringLiteral("M-") + name, name, ClipTagCategory::custom, 1.0, false};
}

/// Runs the event loop until the store's analysis has ended.
void settle(ClipTaggingStore& store)
{
    // A changed signal only ends the inner loop; isAnalyzing decides whether to wait again, since
    // changed is also emitted when an analysis starts. The connection is made before exec, so a
    // signal delivered by the loop is not missed.
    while (store.isAnalyzing()) {
        QEventLoop loop;
        QObject::connect(&store, &ClipTaggingStore::changed, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

QStringList names(const QList<ClipTag>& tags)
{
    QStringList list;
    for (const ClipTag& tag : tags)
        list << tag.name;
    return list;
}

// Inside the tests this class hides the name of the code under test, which is why the functions
// are called as oryn::ClipTagging.
class ClipTagging : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = test::makeTempDir();
        package = dir->path() + QStringLiteral("/Film.oryn");
        QDir().mkpath(package);
    }
    // A generated clip with a plain blue picture. The analysis tests rely on the classifier naming
    // it Sky.
    QString blueClip() { return fixtures.colourToneMp4(QStringLiteral("0x3070E0"), 440, 2); }
    // Makes a file that exists and has a video's extension but holds 4096 letters x, so opening
    // succeeds and decoding fails. QFile closes when it goes out of scope, so the bytes are
    // written before a caller uses the path.
    QString garbage()
    {
        const QString path = dir->path() + QStringLiteral("/broken.mp4");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        return path;
    }

    std::unique_ptr<QTemporaryDir> dir;
    QString package;
    MediaFixtures fixtures{test::fixtureCacheDir()};
    // Stores get a pointer to this registry. They are locals of the test bodies and are gone
    // before the fixture destroys it.
    JobRegistry jobs{2};
};

TEST_F(ClipTagging, CategoryKeywordTable)
{
    // Several rows pin results that are easy to change by accident. The bare words man and human
    // are objects, while man_walking and woman are persons. A dance is an action but dancing is an
    // object, and happy_face is a person and not an emotion. Words without a match, such as
    // teapot, end up as objects, and the capital in Sky makes no difference.
    struct Case {
        const char* label;
        ClipTagCategory category;
    } cases[] = {
        {"Sky", ClipTagCategory::scene},           {"woman", ClipTagCategory::person},
        {"man", ClipTagCategory::object},          {"human", ClipTagCategory::object},
        {"man_walking", ClipTagCategory::person},  {"dancing", ClipTagCategory::object},
        {"dance", ClipTagCategory::action},        {"happy_face", ClipTagCategory::person},
        {"night_sky", ClipTagCategory::scene},     {"dark", ClipTagCategory::technical},
        {"low_light", ClipTagCategory::technical}, {"blur", ClipTagCategory::technical},
        {"smile", ClipTagCategory::emotion},       {"concert", ClipTagCategory::audio},
        {"face", ClipTagCategory::person},         {"portrait", ClipTagCategory::person},
        {"outdoor", ClipTagCategory::scene},       {"indoor", ClipTagCategory::scene},
        {"vegetation", ClipTagCategory::object},   {"water", ClipTagCategory::object},
        {"teapot", ClipTagCategory::object},       {"sport_running", ClipTagCategory::action},
    };
    for (const Case& c : cases)
        EXPECT_EQ(oryn::ClipTagging::tagCategory(QString::fromLatin1(c.label)), c.category) << c.label;
}

TEST_F(ClipTagging, LabelsBecomeAtMostTenTagsAboveTheThreshold)
{
    // The threshold is exclusive: 0.07 is dropped and 0.0701 stays. Of the 18 labels 17 pass, and
    // the limit keeps the first ten in input order, not by score: low_light, just_above and
    // label_0 to label_7. That is why the last tag is Label 7 and a score of 0.0701 stands ahead
    // of those with 0.5.
    QList<ImageClassification> labels = {{QStringLiteral("low_light"), 0.9f},
                                         {QStringLiteral("exactly"), 0.07f},
                                         {QStringLiteral("just_above"), 0.0701f}};
    for (int i = 0; i < 15; ++i)
        labels.append({QStringLiteral("label_%1").arg(i), 0.5f});
    const QList<ClipTag> tags = oryn::ClipTagging::tagsFromLabels(labels);
    ASSERT_EQ(tags.size(), 10);
    // Underscores become spaces and each word gets a capital, while the category comes out the
    // same as for the raw label in the table above.
    EXPECT_EQ(tags[0].name, "Low Light");
    EXPECT_EQ(tags[0].category, ClipTagCategory::technical);
    EXPECT_TRUE(tags[0].aiGenerated);
    // Compared as float, because the score came in as 0.9f, which is not exactly 0.9 once widened
    // to double.
    EXPECT_FLOAT_EQ(float(tags[0].confidence), 0.9f);
    EXPECT_EQ(tags[1].name, "Just Above");
    EXPECT_EQ(tags[9].name, "Label 7");
    EXPECT_NE(tags[0].id, tags[1].id);
}

TEST_F(ClipTagging, SmartBinsMatchTagNamesIgnoringCase)
{
    // Alpha has two tags that contain outdoor but may be listed only once. The Interview tag
    // belongs to z, which is not among the assets, so that bin stays empty. Gamma has no tags at
    // all.
    const QList<MediaAsset> assets = {asset("a", "Alpha"), asset("b", "Beta"), asset("c", "Gamma")};
    QMap<QString, QList<ClipTag>> tags;
    tags["a"] = {manual("outdoors"), manual("Outdoor light")};
    tags["b"] = {manual("b-roll")};
    tags["z"] = {manual("Interview")};
    const QList<SmartBin> bins = oryn::ClipTagging::smartBins(assets, tags);
    ASSERT_EQ(bins.size(), 5);
    const struct {
        const char* name;
        QStringList matched;
    } expected[] = {{"Auto: Speaker", {}},
                    {"Auto: Interview", {}},
                    {"Auto: Outdoor", {"Alpha"}},
                    {"Auto: 4K", {}},
                    {"Auto: B-Roll", {"Beta"}}};
    // The size check above makes the fixed five passes valid for indexing bins. Order counts too,
    // since names are compared by position.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bins[i].name, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(QStringList(bins[i].matchedClipNames), expected[i].matched) << expected[i].name;
    }
}

TEST_F(ClipTagging, AnalysisTagsDecodableAssetsKeepsHandMadeTagsAndReportsTheRest)
{
    ClipTaggingStore store(package, &jobs);
    // Both tags are added before the signal counter is connected, so the counter sees the analysis
    // alone.
    store.addTag(QStringLiteral("sky"), QStringLiteral("Hero shot"), ClipTagCategory::custom);
    store.addTag(QStringLiteral("broken"), QStringLiteral("Keep me"), ClipTagCategory::custom);
    // One asset for each outcome: a clip that decodes, a file that exists but is no video, and a
    // path with no file.
    const QList<MediaAsset> assets = {asset("sky", "Blue", blueClip()), asset("broken", "Broken", garbage()),
                                      asset("missing", "Missing", dir->path() + QStringLiteral("/none.mp4"))};
    int published = 0;
    QObject::connect(&store, &ClipTaggingStore::changed, [&] { ++published; });
    store.analyze(assets);
    // The end of the analysis is delivered by the event loop, which has not run yet, so the store
    // is still busy here.
    EXPECT_TRUE(store.isAnalyzing());
    settle(store);
    EXPECT_EQ(published, 2) << "once at the start, once at the merge";
    const QStringList sky = names(store.tags("sky"));
    EXPECT_TRUE(sky.contains("Sky")) << sky.join(u',').toStdString();
    EXPECT_EQ(sky.last(), "Hero shot") << "the hand-made tag stays, after the new ones";
    EXPECT_TRUE(store.message("sky").isEmpty());
    // A clip that cannot be read keeps the tags it had and gets a message, instead of losing them
    // to an empty result.
    EXPECT_EQ(names(store.tags("broken")), QStringList{"Keep me"});
    EXPECT_FALSE(store.message("broken").isEmpty());
    EXPECT_FALSE(store.message("missing").isEmpty());
    EXPECT_EQ(store.smartBins().size(), 5);
    EXPECT_EQ(store.status(), "Tagged 1 of 3 clips; 2 could not be read.");
    EXPECT_TRUE(store.statusIsProblem());

    // A second analysis replaces the classifier's tags and still keeps the hand-made one.
    store.analyze({assets[0]});
    settle(store);
    // Equal lists mean that the second run neither doubled the classifier's tags nor moved the
    // hand-made one from the end.
    EXPECT_EQ(names(store.tags("sky")), sky);
}

TEST_F(ClipTagging, TagsAndBinsSurviveReopeningTheProject)
{
    QList<ClipTag> before;
    {
        ClipTaggingStore store(package, &jobs);
        store.analyze({asset("sky", "Blue", blueClip())});
        settle(store);
        // Added after settle, so it is the last tag in the list. The removal further down relies
        // on that when it takes before.last().
        store.addTag(QStringLiteral("sky"), QStringLiteral("Outdoor interview"), ClipTagCategory::scene);
        before = store.tags("sky");
        // One tag from the classifier plus the hand-made one. With fewer, the comparison after
        // reopening would prove little.
        ASSERT_GE(before.size(), 2);
    }
    ClipTaggingStore reopened(package, &jobs);
    EXPECT_EQ(reopened.tags("sky"), before);
    EXPECT_EQ(reopened.smartBins().size(), 5);
    EXPECT_TRUE(reopened.problems().isEmpty());
    reopened.removeTag(QStringLiteral("sky"), before.last().id);
    // Another store on the same package sees the removal, so it was saved at once while the
    // reopened store was still alive.
    EXPECT_EQ(ClipTaggingStore(package, &jobs).tags("sky"), before.mid(0, before.size() - 1));
}

TEST_F(ClipTagging, AnEmptyAnalysisGivesFiveEmptyBinsAndChangesNoTags)
{
    ClipTaggingStore store(QString(), &jobs);
    store.addTag(QStringLiteral("a"), QStringLiteral("Mine"), ClipTagCategory::custom);
    // With no assets there is nothing to wait for: the call has finished on return, and settle is
    // not needed. The five bins are still created.
    store.analyze({});
    EXPECT_FALSE(store.isAnalyzing());
    ASSERT_EQ(store.smartBins().size(), 5);
    for (const SmartBin& bin : store.smartBins())
        EXPECT_TRUE(bin.matchedClipNames.isEmpty()) << bin.name.toStdString();
    EXPECT_EQ(names(store.tags("a")), QStringList{"Mine"});
}

TEST_F(ClipTagging, CancelChangesNoTags)
{
    ClipTaggingStore store(package, &jobs);
    store.addTag(QStringLiteral("sky"), QStringLiteral("Mine"), ClipTagCategory::custom);
    store.analyze({asset("sky", "Blue", blueClip())});
    // Cancelling ends the analysis at once for the store, although its job may still be running.
    store.cancelAnalysis();
    EXPECT_FALSE(store.isAnalyzing());
    // First the job must finish, then its queued events must be delivered. Only after both could a
    // late result have reached the store, so the tag check below means something.
    jobs.waitForIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(names(store.tags("sky")), QStringList{"Mine"});
    EXPECT_EQ(store.status(), "Tagging cancelled; no tags were changed.");
}

TEST_F(ClipTagging, AnUnreadableSidecarIsSetAsideAndTheStoreStartsEmpty)
{
    // The first content is not JSON at all; the second parses, but its tags have the wrong shape.
    // Both must be treated alike.
    for (const QByteArray& content : {QByteArray("{not json"), QByteArray("{\"tags\": [1, 2]}")}) {
        // Starts each pass with an empty package. Otherwise the file set aside in the first pass
        // would be counted in the second, where exactly one file is expected.
        QDir(package).removeRecursively();
        QDir().mkpath(package + QStringLiteral("/metadata"));
        QFile file(package + QStringLiteral("/metadata/clip-tags.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        ClipTaggingStore store(package, &jobs);
        EXPECT_TRUE(store.tagsByClip().isEmpty());
        ASSERT_EQ(store.problems().size(), 1) << content.toStdString();
        EXPECT_TRUE(store.problems().first().contains(QStringLiteral("clip-tags.json")));
        // One file under another name means the sidecar was renamed: a copy would leave two files
        // and a deletion none.
        const QStringList kept = QDir(package + QStringLiteral("/metadata")).entryList(QDir::Files);
        EXPECT_EQ(kept.size(), 1) << kept.join(u',').toStdString();
        EXPECT_FALSE(kept.contains(QStringLiteral("clip-tags.json")));
    }
}

TEST_F(ClipTagging, ManualTagsFollowTheRules)
{
    ClipTaggingStore store(QString(), &jobs);
    // An empty name is ignored, but names are not trimmed: two spaces make a valid tag. Adding it
    // twice gives two tags with separate ids, so duplicates are allowed.
    store.addTag(QStringLiteral("a"), QString(), ClipTagCategory::custom);
    EXPECT_TRUE(store.tagsByClip().isEmpty());
    store.addTag(QStringLiteral("a"), QStringLiteral("  "), ClipTagCategory::custom);
    store.addTag(QStringLiteral("a"), QStringLiteral("  "), ClipTagCategory::custom);
    ASSERT_EQ(store.tags("a").size(), 2);
    EXPECT_EQ(store.tags("a")[0].name, "  ");
    EXPECT_NE(store.tags("a")[0].id, store.tags("a")[1].id);
    EXPECT_EQ(store.tags("a")[0].confidence, 1.0);
    // 300 characters exceed the limit. The refusal leaves the tags alone and is reported through
    // status.
    store.addTag(QStringLiteral("a"), QString(300, u'x'), ClipTagCategory::custom);
    EXPECT_EQ(store.tags("a").size(), 2) << "too long a tag is refused";
    EXPECT_FALSE(store.status().isEmpty());
}

} // namespace
} // namespace oryn
