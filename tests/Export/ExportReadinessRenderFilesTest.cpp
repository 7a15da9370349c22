// The readiness check "Render files current" over the render cache: the stretches
// of the programme that no current render covers, measured from real renders made
// through the render queue; "Render Now" renders the programme in the background
// and the run after it passes; an edit of a rendered clip makes it fail again.

#include "Core/Models/Export/RenderJobState.h"
#include "Core/Services/RenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/BackgroundRenderJobs.h"
#include "Export/ExportReadinessPlan.h"
#include "Export/ExportReadinessRules.h"
#include "Export/ExportReadinessStore.h"
#include "Export/RenderCache.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace oryn {
namespace {

using Gaps = QList<QPair<qint64, qint64>>;

RenderCacheSegment rendered(qint64 start, qint64 end)
{
    RenderCacheSegment s;
    s.startFrame = start;
    s.endFrame = end;
    return s;
}

TEST(ExportReadinessChecks, TheUnrenderedStretchesAreWhatNoRenderCovers)
{
    const struct {
        qint64 programme;
        QList<RenderCacheSegment> renders;
        Gaps gaps;
    } cases[] = {
        {100, {}, {{0, 100}}},
        {100, {rendered(0, 100)}, {}},
        {100, {rendered(0, 120)}, {}},
        {100, {rendered(30, 60)}, {{0, 30}, {60, 100}}},
        // Unordered and overlapping renders, one past the end.
        {100, {rendered(50, 80), rendered(0, 20), rendered(10, 40), rendered(90, 200)}, {{40, 50}, {80, 90}}},
        {0, {}, {}},
        {0, {rendered(0, 10)}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportReadinessPlan::uncovered(c.programme, c.renders), c.gaps) << c.programme;
}

TEST(ExportReadinessChecks, RenderFilesFollowTheUnrenderedStretches)
{
    ExportReadinessMeasurements m;
    m.hasProject = true;
    m.delivery.hasTimeline = true;
    m.delivery.frameRate = 25;
    const auto renderCheck = [&] {
        for (const ReadinessCheck& c : ExportReadinessRules::build(m))
            if (c.title == u"Render files current")
                return c;
        return ReadinessCheck{};
    };
    EXPECT_FALSE(renderCheck().checked) << "without a render cache to look in";
    m.unrenderedRanges = Gaps{};
    EXPECT_TRUE(renderCheck().passed);
    EXPECT_EQ(renderCheck().detail, u"All rendered"_s);
    EXPECT_FALSE(renderCheck().autoFixable);
    m.unrenderedRanges = Gaps{{0, 50}};
    EXPECT_EQ(renderCheck().detail, u"1 segment needs rendering (0:02)"_s);
    m.unrenderedRanges = Gaps{{0, 50}, {100, 1600}, {2000, 2025}};
    const ReadinessCheck c = renderCheck();
    EXPECT_TRUE(c.failed());
    EXPECT_EQ(c.detail, u"3 segments need rendering (1:03)"_s);
    EXPECT_EQ(c.severity, ReadinessSeverity::info);
    EXPECT_TRUE(c.autoFixable);
    EXPECT_EQ(c.fixLabel, u"Render Now"_s);
}

// A timeline of two clips of one generated 2 s file (frames 0–29 and 30–59).
class ExportReadinessRenderFiles : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cacheFolder = m_dir->filePath(u"RenderCache"_s);
        queue = std::make_unique<RenderQueue>(m_dir->filePath(u"queue"_s), jobs);
        BackgroundRenderJobs::install(*queue);
        Clip a = test::clip(u"A"_s, 0, 30);
        a.assetId = u"asset"_s;
        Clip b = test::clip(u"B"_s, 30, 30);
        b.assetId = u"asset"_s;
        b.sourceInFrame = 30;
        b.sourceOutFrame = 60;
        Timeline t = test::timeline(u"T1"_s, {a, b});
        t.frameRate = 30;
        Project p = test::project({t});
        p.frameRate = 30;
        p.width = 320;
        p.height = 180;
        MediaAsset asset;
        asset.id = u"asset"_s;
        asset.filePath = fixtures.colourToneMp4(u"orange"_s, 440, 2);
        asset.type = NLEMediaAssetType::video;
        p.mediaAssets = {asset};
        store = makeStore(p);
        readiness = std::make_unique<ExportReadinessStore>(*store, &jobs);
        readiness->setRenderCache(queue.get(), cacheFolder);
    }
    void TearDown() override
    {
        readiness.reset();
        queue.reset();
        jobs.waitForIdle();
        StoreTest::TearDown();
    }
    ReadinessCheck renderCheck()
    {
        QSignalSpy changed(readiness.get(), &ExportReadinessStore::changed);
        while (readiness->isRunning())
            if (!changed.wait(600'000))
                break;
        for (const ReadinessCheck& c : readiness->checks())
            if (c.title == u"Render files current")
                return c;
        ADD_FAILURE() << "no render check";
        return {};
    }
    ReadinessCheck runAndRead()
    {
        readiness->runChecks();
        return renderCheck();
    }

    test::MediaFixtures fixtures{test::fixtureCacheDir()};
    JobRegistry jobs;
    std::unique_ptr<RenderQueue> queue;
    QString cacheFolder;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ExportReadinessStore> readiness;
};

TEST_F(ExportReadinessRenderFiles, RenderNowRendersTheProgrammeAndTheNextRunPasses)
{
    ReadinessCheck check = runAndRead();
    EXPECT_TRUE(check.failed());
    EXPECT_EQ(check.detail, u"1 segment needs rendering (0:02)"_s);

    // A render of the second clip leaves the first second to render.
    store->setSelectedClipIDs({u"B"_s});
    auto selection = BackgroundRenderJobs::renderRange(*store, true, cacheFolder, BackgroundRenderSettings{});
    ASSERT_TRUE(selection.has_value());
    const QString id = queue->add(std::move(*selection));
    queue->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return isFinishedRenderJobState(queue->job(id)->state); }, 600'000));
    ASSERT_EQ(queue->job(id)->state, RenderJobState::complete) << queue->job(id)->error.toStdString();
    check = runAndRead();
    EXPECT_EQ(check.detail, u"1 segment needs rendering (0:01)"_s);
    EXPECT_EQ(readiness->measurements()->unrenderedRanges, (Gaps{{0, 30}}));

    ASSERT_TRUE(readiness->autoFix(check.id)) << readiness->notice().toStdString();
    EXPECT_EQ(readiness->notice(), u"Rendering the timeline in the background…"_s);
    EXPECT_FALSE(readiness->autoFix(renderCheck().id)) << "one render at a time";
    ASSERT_TRUE(QTest::qWaitFor([&] { return readiness->pendingRender().isEmpty(); }, 600'000));
    check = renderCheck();
    EXPECT_TRUE(check.passed) << check.detail.toStdString();
    EXPECT_EQ(check.detail, u"All rendered"_s);
    EXPECT_EQ(RenderCache::currentSegments(*store, cacheFolder).size(), 2);

    // The render of the first clip no longer shows it once it changes.
    ASSERT_TRUE(store->setClipsColorGrade({u"A"_s}, 0.5, 1.0, 1.0));
    check = runAndRead();
    EXPECT_TRUE(check.failed());
    EXPECT_EQ(readiness->measurements()->unrenderedRanges, (Gaps{{0, 30}})) << "the clip's own render still counts";
}

} // namespace
} // namespace oryn
