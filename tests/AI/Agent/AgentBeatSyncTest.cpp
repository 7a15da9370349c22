#include "AgentFixtures.h"

#include "Core/Engine/Timeline/SourceRangeInvariant.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "support/MediaFixtures.h"

using namespace oryn;
using namespace oryn::test;

namespace {

class AgentBeatSync : public AgentTest {
protected:
    QList<qint64> markerFrames() const
    {
        QList<qint64> frames;
        const Timeline now = current();
        for (const Marker& m : now.markers)
            frames.append(m.frame);
        return frames;
    }
};

TEST_F(AgentBeatSync, TheTempoGridSpansTheTimelineFromItsStart)
{
    struct Row {
        const char* name;
        double rate;
        qint64 length;
        double bpm;
        qsizetype count;
        qint64 step;
    } rows[] = {
        {"120 bpm", 30, 1800, 120, 120, 15},
        {"90 bpm", 30, 1800, 90, 90, 20},
        {"29.97 fps", 29.97, 1800, 120, 0, 14},
        {"no tempo", 30, 1800, 0, 120, 15},
        {"NaN tempo", 30, 1800, std::nan(""), 120, 15},
        {"a short timeline spans a second", 30, 10, 120, 2, 15},
        {"a tempo far past any music", 30, 1800, 1e300, 1800, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Timeline t = timeline(QStringLiteral("T"), {});
        t.frameRate = row.rate;
        t.durationFrames = row.length;
        open({t});
        const QList<qint64> grid = agent->detectBeats(QStringLiteral("any"), row.bpm);
        ASSERT_GE(grid.size(), 2);
        EXPECT_EQ(grid.at(0), 0);
        EXPECT_EQ(grid.at(1), row.step);
        if (row.count) {
            EXPECT_EQ(grid.size(), row.count);
        }
    }
    AITimelineAgent detached;
    const QList<qint64> fallback = detached.detectBeats(QStringLiteral("any"), 120);
    EXPECT_EQ(fallback.size(), 120);
    EXPECT_EQ(fallback.last(), 1785);
}

TEST_F(AgentBeatSync, CutsMoveToTheNearestBeatAndEveryNewBeatIsMarkedInOneStep)
{
    open({timeline(
        QStringLiteral("T"),
        {clip(QStringLiteral("A"), 0, 15), clip(QStringLiteral("B"), 15, 30), clip(QStringLiteral("C"), 45, 55)})});
    Timeline t = current();
    Marker existing;
    existing.id = QStringLiteral("M");
    existing.frame = 20;
    existing.name = QStringLiteral("Mine");
    t.markers.append(existing);
    store->replaceTimeline(t);
    const Timeline before = current();
    const qsizetype steps = store->undoStack().size();

    agent->applyBeatSync(QStringLiteral("music"), {45, 10, 20, 10, -5, 1'000'000});
    // B (15) is as near 10 as 20: the beat listed first wins, and C gives it room. C's
    // own cut sat on 45 before the run; A heads the storyline.
    EXPECT_EQ(starts(*store), (QList<qint64>{0, 10, 40}));
    // 20 is marked already; 10 is listed twice; beats off the timeline mark nothing.
    EXPECT_EQ(markerFrames(), (QList<qint64>{10, 10, 20, 45}));
    const Timeline synced = current();
    for (const Marker& m : synced.markers)
        if (m.id != QStringLiteral("M")) {
            EXPECT_EQ(m.name, QStringLiteral("Music"));
            EXPECT_EQ(m.color, QStringLiteral("purple"));
        }
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Sync to Beat"));
    EXPECT_FALSE(store->undoStack().last()->isAIGenerated());
    expectUndoRedo(before, current());

    // No beats: nothing to move or mark, and no step at all.
    const qsizetype now = store->undoStack().size();
    agent->applyBeatSync(QStringLiteral("music"), {});
    EXPECT_EQ(store->undoStack().size(), now);
    EXPECT_EQ(store->transactionDepth(), 0);
    // A list longer than any timeline's beats is refused whole.
    agent->applyBeatSync(QStringLiteral("music"), QList<qint64>(1'000'001, 30));
    EXPECT_EQ(store->undoStack().size(), now);
}

TEST_F(AgentBeatSync, ManyCutsLandWhereOneSlideAfterAnotherPutsThem)
{
    // Clips of 1 to 40 frames and beats every 13 frames: some slides squeeze a
    // neighbour to its last frame, some cannot move at all.
    QList<Clip> storyline;
    qint64 start = 0;
    for (int i = 0; i < 40; ++i) {
        const qint64 length = 1 + (i * 17) % 40;
        storyline.append(clip(QStringLiteral("c%1").arg(i), start, length));
        start += length;
    }
    open({timeline(QStringLiteral("T"), storyline)});
    QList<qint64> beats;
    for (qint64 beat = 5; beat < start; beat += 13)
        beats.append(beat);
    Timeline expected = current();
    const Timeline snapshot = current();
    for (const Clip& c : snapshot.primaryStoryline) {
        if (c.timelineStartFrame < 1)
            continue;
        qint64 best = beats.first();
        for (const qint64 beat : beats)
            if (std::abs(beat - c.timelineStartFrame) < std::abs(best - c.timelineStartFrame))
                best = beat;
        if (best != c.timelineStartFrame)
            expected = TimelineEngine::slideClip(c.id, best, expected);
    }
    // A neighbour that grows past the start of its source plays on from frame 0:
    // the store saves the range it plays.
    expected = SourceRangeInvariant::agreedChanged(snapshot, expected);
    agent->applyBeatSync(QStringLiteral("music"), beats);
    const Timeline synced = current();
    EXPECT_NE(synced.primaryStoryline, snapshot.primaryStoryline);
    EXPECT_EQ(synced.primaryStoryline, expected.primaryStoryline);
}

TEST_F(AgentBeatSync, DetectedBeatsArriveAsTimelineFramesOfTheClipsUsedRange)
{
    MediaFixtures fixtures(fixtureCacheDir());
    const QString click = fixtures.clickTrackWav(120, 0, 10);
    ASSERT_FALSE(click.isEmpty());
    MediaAsset asset;
    asset.id = QStringLiteral("music-asset");
    asset.filePath = click;
    // Two seconds into the file, five seconds long, at timeline frame 90.
    Clip music = clip(QStringLiteral("M"), 90, 150, NLEClipType::audio);
    music.assetId = asset.id;
    music.sourceInFrame = 60;
    music.sourceOutFrame = 210;
    music.layerIndex = -1;
    open({timeline(QStringLiteral("T"), {clip(QStringLiteral("V"), 0, 300)}, {music})}, {asset});

    const QList<qint64> beats = awaited(agent->detectBeats(QStringLiteral("M")));
    ASSERT_GE(beats.size(), 8) << "beats found: " << beats.size();
    for (const qint64 beat : beats) {
        SCOPED_TRACE(beat);
        EXPECT_GE(beat, 89);
        EXPECT_LT(beat, 241);
        const qint64 offset = (beat - 90) % 15;
        EXPECT_TRUE(offset <= 1 || offset >= 14) << "off the 15-frame grid from 90";
    }

    // No clip, no media, a file moved away: nothing to analyse.
    EXPECT_TRUE(awaited(agent->detectBeats(QStringLiteral("nothing"))).isEmpty());
    EXPECT_TRUE(awaited(agent->detectBeats(QStringLiteral("V"))).isEmpty());
    Project moved = *store->project();
    moved.mediaAssets[0].filePath = m_dir->path() + QStringLiteral("/gone.wav");
    store->setProject(moved);
    EXPECT_TRUE(awaited(agent->detectBeats(QStringLiteral("M"))).isEmpty());
}

} // namespace
