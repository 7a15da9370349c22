/*
 * Checks how two clips are scored on a set of metrics and how a winner is drawn from those scores.
 * The first tests call static functions with plain values, where NaN stands for a score that could
 * not be measured. The later ones drive a whole run on an editor store: selected clips go in,
 * missing quality reports are measured, and the winner can be applied to the selection or to an
 * audition. Measuring is faked with promises that stay open until the test releases them, so the
 * state during a run can be looked at. Results arrive through the event loop, which the fixture
 * must therefore turn.
 */
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Organization/ComparativeAnalysisStore.h"
#include "Core/Store/StoreFixtures.h"

#include <QCoreApplication>
#include <QPromise>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn::test {
namespace {

// Builds a clip that has scores and nothing else. The values are matched to metrics by position in
// allCases order, so the list must not hold more values than there are metrics: the iterator is
// not compared with the end.
CompareClip entry(std::initializer_list<double> six)
{
    CompareClip c;
    // The list is kept: an iterator into the temporary would outlive it.
    const QList<CompareMetric> metrics = allCases<CompareMetric>();
    auto metric = metrics.cbegin();
    for (const double v : six)
        c.scores[*metric++] = v;
    return c;
}

// The lead must be greater than 3, not equal to it. In "a little more", A's mean is (63.1 + 5 ×
// 63) / 6 ≈ 63.017 against 60, which is just enough. In "B ahead", one score of 80 lifts the mean
// to 330 / 6 = 55 against 50. In the NaN case B's 100 is dropped because A has no partner for it;
// counted, it would lift B's mean to about 58.3 and make B win.
TEST(ComparativeAnalysis, TheWinnerNeedsMoreThanThreePointsOnTheMeanOfSharedScores)
{
    const double nan = std::nan("");
    struct Case {
        const char* name;
        CompareClip a;
        CompareClip b;
        // 0 means a wins, 1 means b wins, and nullopt means the lead is too small or there is no
        // shared score to compare.
        std::optional<int> winner;
    };
    const Case cases[] = {
        {"exactly three apart", entry({63, 63, 63, 63, 63, 63}), entry({60, 60, 60, 60, 60, 60}), std::nullopt},
        {"a little more", entry({63.1, 63, 63, 63, 63, 63}), entry({60, 60, 60, 60, 60, 60.0}), 0},
        {"B ahead", entry({50, 50, 50, 50, 50, 50}), entry({80, 50, 50, 50, 50, 50}), 1},
        {"A ahead", entry({90, 50, 50, 50, 50, 50}), entry({50, 50, 50, 50, 50, 50}), 0},
        {"unmeasured scores take no part", entry({50, nan, 50, 50, 50, 50}), entry({50, 100, 50, 50, 50, 50}),
         std::nullopt},
        {"nothing shared", entry({nan, nan, nan, nan, nan, nan}), entry({50, 50, 50, 50, 50, 50}), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComparativeAnalysisStore::winnerIndex(c.a, c.b), c.winner) << c.name;
}

// Feeds one clip with a mean clip length, a perception graph, a quality report and a reference
// level of -14, then checks each score on its own. Each input is optional or can be empty, and a
// score whose input is absent must come out as NaN and not as 0.
TEST(ComparativeAnalysis, EachScoreIsMeasuredFromTheClipItsShotAndItsReport)
{
    // The clip starts at frame 100 and lasts 150 frames, so it covers 100 to 250.
    Clip clip = test::clip(QStringLiteral("c"), 100, 150);
    PerceptionGraph g;
    PerceptionShot before;
    before.startFrame = 0;
    before.endFrame = 100; // ends where the clip starts: no overlap
    before.dominantWarmth = 0.9;
    PerceptionShot under = before;
    // This shot spans 90 to 200 and so overlaps the clip, though it starts before it. It is placed
    // second in the graph, so taking simply the first shot would bring in the warmth of 0.9 and
    // fail the colour check.
    under.startFrame = 90;
    under.endFrame = 200;
    under.dominantWarmth = -0.2;
    under.audioPresent = true;
    under.audioRMS = -20;
    g.shots = {before, under};
    ClipQualityReport report;
    report.exposure = ExposureFlag::overExposed;
    report.sharpness = 0.25;
    report.stability = 0.5;
    const auto s = ComparativeAnalysisStore::score(clip, 100, g, report, -14);
    EXPECT_DOUBLE_EQ(s[CompareMetric::pacing], 50); // |150 − 100| / 100
    EXPECT_DOUBLE_EQ(s[CompareMetric::exposure], 45);
    // Warmth counts by its distance from neutral, whatever the sign: -0.2 costs 20 points of 100.
    // The sound level below is 6 away from the reference and yields 70.
    EXPECT_DOUBLE_EQ(s[CompareMetric::colorBalance], 80);
    EXPECT_DOUBLE_EQ(s[CompareMetric::audioLevels], 70);
    EXPECT_DOUBLE_EQ(s[CompareMetric::stability], 50);
    EXPECT_DOUBLE_EQ(s[CompareMetric::sharpness], 25);

    // Index 1 is the overlapping shot. Its silence is a measured fact and gives 0, whereas its NaN
    // warmth is a missing measurement and stays NaN.
    g.shots[1].audioPresent = false;
    g.shots[1].dominantWarmth = std::nan("");
    const auto quiet =
        ComparativeAnalysisStore::score(test::clip(QStringLiteral("c"), 100, 400), 100, g, std::nullopt, -14);
    EXPECT_DOUBLE_EQ(quiet[CompareMetric::audioLevels], 0) << "no sound";
    // |400 − 100| / 100 is 3, far beyond a full deviation, so the score stops at 0 and does not
    // turn negative.
    EXPECT_DOUBLE_EQ(quiet[CompareMetric::pacing], 0) << "three times the mean";
    for (const CompareMetric m :
         {CompareMetric::colorBalance, CompareMetric::exposure, CompareMetric::stability, CompareMetric::sharpness})
        EXPECT_TRUE(std::isnan(quiet[m])) << rawValue(m).toStdString();
    // A mean of 0 gives pacing nothing to divide by, so even the score that needs only the clip
    // itself is NaN.
    const auto none = ComparativeAnalysisStore::score(clip, 0, std::nullopt, std::nullopt, -14);
    for (const double v : none)
        EXPECT_TRUE(std::isnan(v));
}

// Puts three clips on the storyline: "a" already has a quality report, "b" has an asset but no
// report, and "c" has no asset id. The comparison store made by make() refers to the editor store
// and its analyzer captures the fixture, so the tests keep it as a local that dies before both.
class ComparativeAnalysisRun : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Clip a = clip(QStringLiteral("a"), 0, 100);
        a.name = QStringLiteral("Take 1");
        a.assetId = QStringLiteral("A");
        Clip b = clip(QStringLiteral("b"), 100, 100);
        b.name = QStringLiteral("Take 2");
        b.assetId = QStringLiteral("B");
        Clip c = clip(QStringLiteral("c"), 200, 100);
        Project p = project({timeline(QStringLiteral("T"), {a, b, c})});
        for (const char* id : {"A", "B"}) {
            MediaAsset asset;
            asset.id = QString::fromLatin1(id);
            asset.filePath = QStringLiteral("/media/%1.mov").arg(asset.id);
            p.mediaAssets.append(asset);
        }
        store = makeStore(p);
        // The report is keyed by clip id, not by asset id. Exposure is left at its default, which
        // the first run test expects to score 100.
        ClipQualityReport known;
        known.id = QStringLiteral("a");
        known.sharpness = 0.3;
        known.stability = 1;
        store->analysis().setClipQualityReports({{QStringLiteral("a"), known}});
    }

    // The fake analyzer notes each request as "clip@path" at once but delivers nothing until
    // release(). It has a report only for the path ending in B.mov; another path would yield
    // nullopt. Thumbnails are ready immediately.
    std::unique_ptr<ComparativeAnalysisStore> make()
    {
        auto analyzer = [this](const QString& clipID, const QString& path) {
            analysed.append(clipID + u'@' + path);
            std::optional<ClipQualityReport> r;
            if (path.endsWith(QStringLiteral("B.mov"))) {
                r.emplace();
                r->id = clipID;
                r->exposure = ExposureFlag::underExposed;
                r->sharpness = 0.1;
                r->stability = 0.2;
            }
            // A QPromise can only be moved, while std::function needs a callable it can copy, so
            // the promise is held through a shared pointer.
            auto promise = std::make_shared<QPromise<std::optional<ClipQualityReport>>>();
            promise->start();
            pending.append([promise, r] {
                promise->addResult(r);
                promise->finish();
            });
            return promise->future();
        };
        auto thumbnails = [](const QString&, double) {
            QImage image(16, 9, QImage::Format_RGB32);
            image.fill(Qt::red);
            return QtFuture::makeReadyFuture(image);
        };
        return std::make_unique<ComparativeAnalysisStore>(
            *store, [] { return -14.0; }, analyzer, thumbnails);
    }

    /// Lets the measuring end and delivers its results.
    void finish(ComparativeAnalysisStore& compare)
    {
        // The promises must be completed before the loop below, which would otherwise wait for
        // ever.
        release();
        while (compare.isAnalyzing())
            QCoreApplication::processEvents();
    }
    void release()
    {
        // The list is emptied before the callbacks run, so no promise is finished twice and a
        // request made meanwhile goes into a fresh list, not the one being walked.
        for (const auto& done : std::exchange(pending, {}))
            done();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<EditorStore> store;
    QStringList analysed;
    QList<std::function<void()>> pending;
};

TEST_F(ComparativeAnalysisRun, TheTwoSelectedClipsAreMeasuredAndTheBetterOneWins)
{
    auto compare = make();
    EXPECT_FALSE(compare->canAnalyze());
    EXPECT_FALSE(compare->analyze());
    // The selection is a set without order, so which clip becomes A has to come from the
    // storyline.
    store->setSelectedClipIDs({QStringLiteral("b"), QStringLiteral("a")});
    ASSERT_TRUE(compare->canAnalyze());
    ASSERT_TRUE(compare->analyze());
    EXPECT_TRUE(compare->isAnalyzing());
    EXPECT_FALSE(compare->analyze()) << "one run at a time";
    finish(*compare);
    EXPECT_TRUE(compare->analyzed());
    EXPECT_EQ(analysed, QStringList{QStringLiteral("b@/media/B.mov")}) << "only the clip without a report";
    EXPECT_TRUE(store->analysis().clipQualityReports().contains(QStringLiteral("b")));
    ASSERT_TRUE(compare->clipA() && compare->clipB());
    EXPECT_EQ(compare->clipA()->name, QStringLiteral("Take 1")) << "storyline order";
    EXPECT_FALSE(compare->clipA()->thumbnail.isNull());
    EXPECT_DOUBLE_EQ(compare->clipA()->scores[CompareMetric::exposure], 100);
    EXPECT_DOUBLE_EQ(compare->clipB()->scores[CompareMetric::exposure], 45);
    EXPECT_DOUBLE_EQ(compare->clipB()->scores[CompareMetric::sharpness], 10);
    // Take 1 has 100, 100 and 30 for exposure, stability and sharpness, against 45, 20 and 10 for
    // Take 2.
    EXPECT_EQ(compare->winner(), QStringLiteral("Take 1"));

    compare->swap();
    EXPECT_EQ(compare->clipA()->name, QStringLiteral("Take 2"));
    EXPECT_EQ(compare->winner(), QStringLiteral("Take 1")) << "the winner travels with its entry";

    ASSERT_TRUE(compare->useWinner());
    EXPECT_EQ(store->selectedClipIDs(), QSet<QString>{QStringLiteral("a")});
}

// The group lists asset B at index 0 and asset A at index 1, and each clip carries the index it
// stands for. Clip "a" wins, so the active index must go from 0 to 1, as a single undo step that
// brings back 0.
TEST_F(ComparativeAnalysisRun, UsingTheWinnerOfAnAuditionMakesItThePickInOneStep)
{
    Timeline t = *store->currentTimeline();
    AuditionGroup group;
    group.id = QStringLiteral("G");
    group.clipID = QStringLiteral("a");
    group.alternateAssetIDs = {QStringLiteral("B"), QStringLiteral("A")};
    group.activeIndex = 0;
    t.auditionGroups = {group};
    t.primaryStoryline[0].editDetails().auditionGroupID = QStringLiteral("G");
    t.primaryStoryline[0].editDetails().auditionPickIndex = 1;
    t.primaryStoryline[1].editDetails().auditionGroupID = QStringLiteral("G");
    t.primaryStoryline[1].editDetails().auditionPickIndex = 0;
    store->replaceTimeline(t);

    auto compare = make();
    store->setSelectedClipIDs({QStringLiteral("a"), QStringLiteral("b")});
    ASSERT_TRUE(compare->analyze());
    finish(*compare);
    ASSERT_EQ(compare->winner(), QStringLiteral("Take 1"));
    // Counted after the analysis, so that only what useWinner() adds is measured.
    const auto undoBefore = store->undoStack().size();
    ASSERT_TRUE(compare->useWinner());
    EXPECT_EQ(store->currentTimeline()->auditionGroups[0].activeIndex, 1);
    EXPECT_EQ(store->undoStack().size(), undoBefore + 1);
    store->undo();
    EXPECT_EQ(store->currentTimeline()->auditionGroups[0].activeIndex, 0);
}

TEST_F(ComparativeAnalysisRun, ARunWhoseStoreIsGoneEndsWithoutWriting)
{
    store->setSelectedClipIDs({QStringLiteral("a"), QStringLiteral("b")});
    auto compare = make();
    ASSERT_TRUE(compare->analyze());
    // The comparison goes while its measurement is still open. release() then completes the
    // promise with a valid report for "b" and turns the event loop, giving a late write its chance
    // to happen. finish() would not do here, as it needs the living object.
    compare.reset();
    release();
    EXPECT_FALSE(store->analysis().clipQualityReports().contains(QStringLiteral("b")));
}

} // namespace
} // namespace oryn::test
