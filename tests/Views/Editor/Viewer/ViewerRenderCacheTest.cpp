// The viewer plays rendered ranges from the render cache: a range rendered by a
// real background render (through the render queue) is decoded from its movie
// while its content is what the timeline shows, and drawn live again once one of
// its clips changes. The frames checked are the ones the viewer's player shows.

#include "Views/Editor/Viewer/ORYNViewerPanel.h"

#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Services/RenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/BackgroundRenderJobs.h"
#include "Export/RenderCache.h"
#include "Media/Viewer/ViewerPlayer.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace oryn {
namespace {

using test::MediaFixtures;

// Two clips of the numbered 320 × 180 clip at 30 fps: A shows its frames 0–29 at
// timeline frames 0–29, B its frames 30–59 at timeline frames 30–59.
class BackgroundRenderPlayback : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cacheFolder = m_dir->filePath(u"RenderCache"_s);
        queue = std::make_unique<RenderQueue>(m_dir->filePath(u"queue"_s), registry);
        BackgroundRenderJobs::install(*queue);
        MediaAsset asset;
        asset.id = u"numbers"_s;
        asset.filePath = fixtures.indexedH264Mp4();
        Clip a = test::clip(u"A"_s, 0, 30);
        a.assetId = asset.id;
        Clip b = test::clip(u"B"_s, 30, 30);
        b.assetId = asset.id;
        b.sourceInFrame = 30;
        b.sourceOutFrame = 60;
        Timeline t = test::timeline(u"T1"_s, {a, b});
        t.frameRate = 30;
        t.durationFrames = 60;
        Project p = test::project({t});
        p.mediaAssets = {asset};
        p.width = MediaFixtures::kIndexedWidth;
        p.height = MediaFixtures::kIndexedHeight;
        store = makeStore(p);
        panel = std::make_unique<ORYNViewerPanel>(*store, engine, cache, nullptr, m_defaults.get(), clock);
        panel->setRenderCacheFolder(cacheFolder);
        panel->resize(640, 400);
        panel->show();
    }
    void TearDown() override
    {
        panel.reset();
        queue.reset();
        registry.waitForIdle();
        StoreTest::TearDown();
    }

    // Renders the selected clips into the cache through the queue.
    RenderCacheSegment renderSelection(const QStringList& clips)
    {
        store->setSelectedClipIDs(QSet<QString>(clips.cbegin(), clips.cend()));
        auto job = BackgroundRenderJobs::renderRange(*store, true, cacheFolder, BackgroundRenderSettings{});
        EXPECT_TRUE(job.has_value()) << (job ? std::string() : job.error().toStdString());
        if (!job)
            return {};
        const QString id = queue->add(std::move(*job));
        queue->start();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const RenderQueueJob* j = queue->job(id);
                return j && isFinishedRenderJobState(j->state);
            },
            600'000));
        EXPECT_EQ(queue->job(id)->state, RenderJobState::complete) << queue->job(id)->error.toStdString();
        const QList<RenderCacheSegment> segments = RenderCache::segments(cacheFolder);
        EXPECT_EQ(segments.size(), 1);
        return segments.isEmpty() ? RenderCacheSegment{} : segments.first();
    }

    // Moves the playhead and waits until the player shows that frame, drawn or
    // decoded as `fromRender` says; false when it never does.
    bool shows(qint64 frame, bool fromRender)
    {
        engine.setPlayheadFrame(frame);
        return QTest::qWaitFor(
            [&] {
                const ViewerFrame& f = panel->player().currentFrame();
                return f.frame == frame && !f.picture.isNull() && f.fromRenderCache == fromRender;
            },
            600'000);
    }
    int indexOnScreen() const { return MediaFixtures::decodeFrameIndex(panel->player().currentFrame().picture); }

    MediaFixtures fixtures{test::fixtureCacheDir()};
    JobRegistry registry;
    std::unique_ptr<RenderQueue> queue;
    QString cacheFolder;
    FakeScheduler clock;
    PlaybackEngine engine{clock};
    TimelinePlayerCache cache;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNViewerPanel> panel;
};

TEST_F(BackgroundRenderPlayback, ARenderedRangePlaysFromItsMovieUntilOneOfItsClipsChanges)
{
    ASSERT_TRUE(shows(45, false)) << "nothing is rendered yet: the frame is drawn";
    EXPECT_EQ(indexOnScreen(), 45);

    const RenderCacheSegment segment = renderSelection({u"B"_s});
    ASSERT_EQ(segment.startFrame, 30);
    ASSERT_EQ(segment.endFrame, 60);
    // The finished render reaches the viewer by itself, at the frame it is parked on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->player().currentFrame().fromRenderCache; }, 600'000));
    EXPECT_EQ(panel->player().renderedSegments(), QList<RenderCacheSegment>{segment});
    EXPECT_EQ(indexOnScreen(), 45) << "the render shows what the timeline shows";

    // What plays is the movie itself: a movie holding other pictures shows them.
    // (Frames 0–29 of the numbered clip, so timeline frame 45 shows its frame 15.)
    const QString other = m_dir->filePath(u"other.mov"_s);
    ASSERT_TRUE(MediaFixtures::ffmpeg(
        {u"-i"_s, fixtures.indexedH264Mp4(), u"-frames:v"_s, u"30"_s, u"-an"_s, u"-c:v"_s, u"prores_ks"_s, other}));
    ASSERT_TRUE(QFile::remove(segment.moviePath));
    ASSERT_TRUE(QFile::rename(other, segment.moviePath));
    const std::pair<qint64, int> frames[] = {{30, 0}, {44, 14}, {59, 29}};
    for (const auto& [frame, index] : frames) {
        ASSERT_TRUE(shows(frame, true)) << frame;
        EXPECT_EQ(indexOnScreen(), index) << frame;
    }
    // Outside the range the frames are drawn.
    for (const qint64 frame : {qint64(29), qint64(10)}) {
        ASSERT_TRUE(shows(frame, false)) << frame;
        EXPECT_EQ(indexOnScreen(), frame);
    }

    // An edit of a clip outside the range keeps it; an edit of its clip drops it.
    ASSERT_TRUE(store->setClipsColorGrade({u"A"_s}, 0.5, 1.0, 1.0));
    ASSERT_TRUE(shows(50, true));
    EXPECT_EQ(indexOnScreen(), 20);
    ASSERT_TRUE(store->setClipsColorGrade({u"B"_s}, 0.5, 1.0, 1.0));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return panel->player().renderedSegments().isEmpty() && !cache.isBuilding(); }, 600'000));
    ASSERT_TRUE(shows(51, false)) << "the changed range is drawn again";
    // Undo brings the rendered content back, and with it the render.
    store->undo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->player().renderedSegments().isEmpty(); }, 600'000));
    ASSERT_TRUE(shows(52, true));
    EXPECT_EQ(indexOnScreen(), 22);
}

TEST_F(BackgroundRenderPlayback, AnUnreadableMovieFallsBackToDrawing)
{
    const RenderCacheSegment segment = renderSelection({u"B"_s});
    ASSERT_TRUE(shows(40, true));
    // A movie spoilt after the render: its frames cannot be decoded, so they are drawn.
    QFile movie(segment.moviePath);
    ASSERT_TRUE(movie.open(QIODevice::WriteOnly | QIODevice::Truncate));
    movie.write(QByteArray(4096, 'x'));
    movie.close();
    panel->setRenderCacheFolder(m_dir->filePath(u"elsewhere"_s));
    panel->setRenderCacheFolder(cacheFolder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->player().renderedSegments().isEmpty(); }, 600'000));
    ASSERT_TRUE(shows(41, false));
    EXPECT_EQ(indexOnScreen(), 41);
}

} // namespace
} // namespace oryn
