// What the agent's edits that mark or change many places at once cost as the
// timeline grows: chapters, thumbnails and Shorts add one marker per place found,
// the colour match one effect per clip it measured. Each is one undo step however
// many places it touches; ten times the clips (and ten times the places) may cost
// little more than ten times this thread's CPU, the cheapest of a few runs. A copy
// of the whole timeline per place makes it about a hundred times.

#include "AgentFixtures.h"
#include "FakeChannelAnalytics.h"

#include "Core/Models/Effects/EffectTypeName.h"
#include "support/MediaFixtures.h"
#include "support/ThreadCpu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

using namespace oryn;
using namespace oryn::test;

namespace {

constexpr qint64 kClipFrames = 90;
constexpr qint64 kGrowth = 10;
// Linear work grows ten times, more where the larger timeline misses the caches
// (10 to 24 times measured, and 39 once beside a whole build on every core). A
// step per place grows by the square and tells the timeline it changed once per
// place: that count, which no load moves, is what tells the two apart; the CPU
// bound only holds the cost from growing by the square (a hundred times).
constexpr double kMostGrowth = 5.0 * double(kGrowth);

class AgentBatchEditScaling : public AgentTest {
protected:
    struct Kind {
        const char* name;
        qint64 smallClips;
        /// Opens a timeline of `clips` clips whose answer touches a tenth of them
        /// (every clip for the colour match) and returns the request.
        std::function<AIEditType::Payload(qint64 clips)> open;
        /// Checks the timeline after the run at `clips` clips: the places it touched.
        std::function<void(const Timeline& after, qint64 clips)> check;
    };

    Timeline clips(qint64 count, const std::optional<QString>& assetId = std::nullopt)
    {
        QList<Clip> storyline;
        storyline.reserve(count);
        for (qint64 i = 0; i < count; ++i) {
            Clip c = clip(QStringLiteral("clip-%1").arg(i), i * kClipFrames, kClipFrames);
            c.assetId = assetId;
            storyline.append(c);
        }
        Timeline t = timeline(QStringLiteral("T"), storyline);
        t.frameRate = 30;
        return t;
    }

    void openMarked(qint64 count)
    {
        open({clips(count)});
        fake = std::make_shared<FakeChannelAnalytics>();
        // A place found in every tenth clip, given latest first: the markers land
        // sorted by frame.
        for (qint64 i = count / 10 - 1; i >= 0; --i) {
            const qint64 frame = i * 10 * kClipFrames;
            ChapterSuggestion chapter;
            chapter.frame = frame;
            chapter.suggestedTitle = QStringLiteral("Chapter %1").arg(i);
            fake->chapters.append(chapter);
            ThumbnailCandidate thumbnail;
            thumbnail.frame = frame;
            thumbnail.reason = QStringLiteral("Peak %1").arg(i);
            fake->thumbnails.append(thumbnail);
            ShortSegment segment;
            segment.startFrame = frame;
            segment.durationSecs = 30;
            segment.hook = QStringLiteral("Hook %1").arg(i);
            fake->segments.append(segment);
        }
        agent->setChannelAnalytics(fake);
    }

    /// The markers are one per tenth clip, in frame order, each named by `name`.
    static void expectMarkers(const Timeline& after, qint64 count, const std::function<QString(qint64)>& name)
    {
        ASSERT_EQ(after.markers.size(), count / 10);
        for (qint64 i = 0; i < count / 10; ++i) {
            ASSERT_EQ(after.markers.at(i).frame, i * 10 * kClipFrames) << i;
            ASSERT_EQ(after.markers.at(i).name, name(i)) << i;
        }
    }

    struct Cost {
        qint64 cpuNanos = std::numeric_limits<qint64>::max();
        /// How often the timeline was told it changed while the request ran.
        qint64 changes = 0;
    };

    /// The GUI thread's CPU for the kind's call at `clips` clips, the least of
    /// `runs` fresh runs; each run must make its one step, named after the request.
    Cost cost(const Kind& kind, qint64 count, int runs)
    {
        Cost least;
        for (int r = 0; r < runs; ++r) {
            const AIEditType::Payload payload = kind.open(count);
            const Timeline before = current();
            qint64 changes = 0;
            const QMetaObject::Connection counting =
                QObject::connect(store.get(), &EditorStore::timelineChanged, store.get(),
                                 [&changes](const QString&, const TimelineChange&) { ++changes; });
            releaseFreeHeap();
            const qint64 started = threadCpuNanos();
            const AIEditResult result = run(intentOf(QStringLiteral("Batch"), payload));
            least.cpuNanos = std::min(least.cpuNanos, threadCpuNanos() - started);
            QObject::disconnect(counting);
            least.changes = std::max(least.changes, changes);
            EXPECT_TRUE(result.success) << kind.name << " at " << count << ": " << result.message.toStdString();
            EXPECT_EQ(store->undoStack().size(), 1) << kind.name << " at " << count;
            if (!store->undoStack().isEmpty()) {
                EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Batch")) << kind.name;
            }
            kind.check(current(), count);
            store->undo();
            EXPECT_EQ(current(), before) << kind.name << " at " << count << ": undo gives back the timeline";
            agent.reset();
            store.reset();
        }
        return least;
    }

    std::shared_ptr<FakeChannelAnalytics> fake;
};

TEST_F(AgentBatchEditScaling, EachPlaceCostsTheSameAtEverySizeOfTimeline)
{
    MediaFixtures fixtures{fixtureCacheDir()};
    const QString picture = fixtures.make(QStringLiteral("agent_batch_colour_v1.mkv"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                      "nullsrc=s=64x36:r=30:d=4,format=gbrp,geq=r='X*4':g='Y*6':b='90'", "-c:v", "ffv1",
                                      "-pix_fmt", "bgr0", out});
    });
    ASSERT_FALSE(picture.isEmpty());

    const Kind kinds[] = {
        {"chapters", 1'000,
         [&](qint64 count) -> AIEditType::Payload {
             openMarked(count);
             return AIEditKinds::AutoChapters{};
         },
         [](const Timeline& after, qint64 count) {
             expectMarkers(after, count, [](qint64 i) { return QStringLiteral("Chapter %1").arg(i); });
             for (const Marker& m : after.markers)
                 ASSERT_EQ(m.kind, MarkerKind::chapter);
         }},
        {"thumbnails", 1'000,
         [&](qint64 count) -> AIEditType::Payload {
             openMarked(count);
             return AIEditKinds::ExtractThumbnails{count / 10};
         },
         [](const Timeline& after, qint64 count) {
             expectMarkers(after, count, [](qint64 i) { return QStringLiteral("Thumbnail: Peak %1").arg(i); });
         }},
        {"Shorts segments", 1'000,
         [&](qint64 count) -> AIEditType::Payload {
             openMarked(count);
             return AIEditKinds::FindShortsSegments{};
         },
         [](const Timeline& after, qint64 count) {
             expectMarkers(after, count, [](qint64 i) { return QStringLiteral("30s Short: Hook %1").arg(i); });
         }},
        {"colour match", 150,
         [&](qint64 count) -> AIEditType::Payload {
             MediaAsset asset;
             asset.id = QStringLiteral("asset");
             asset.type = NLEMediaAssetType::video;
             asset.durationFrames = 120;
             asset.filePath = picture;
             Timeline t = clips(count, asset.id);
             for (Clip& c : t.primaryStoryline)
                 c.sourceOutFrame = kClipFrames;
             open({t}, {asset});
             return AIEditKinds::ColorMatch{QStringLiteral("clip-0"), {}};
         },
         [](const Timeline& after, qint64 count) {
             ASSERT_EQ(after.primaryStoryline.size(), count);
             EXPECT_TRUE(after.primaryStoryline.at(0).details().effects.isEmpty()) << "the source keeps its look";
             for (qint64 i = 1; i < count; ++i) {
                 const QList<Effect>& effects = after.primaryStoryline.at(i).details().effects;
                 ASSERT_EQ(effects.size(), 1) << i;
                 ASSERT_EQ(effects.at(0).type, EffectTypeName::colorMatch) << i;
             }
         }},
    };
    for (const Kind& kind : kinds) {
        // The colour match samples each clip's picture on a worker: one run per size.
        const int runs = kind.smallClips < 1'000 ? 1 : 3;
        const Cost smallCost = cost(kind, kind.smallClips, runs);
        const Cost largeCost = cost(kind, kind.smallClips * kGrowth, runs);
        // The places change the timeline once, together, however many there are.
        EXPECT_EQ(largeCost.changes, smallCost.changes) << kind.name;
        EXPECT_LE(largeCost.changes, 2) << kind.name;
        const qint64 small = smallCost.cpuNanos;
        const qint64 large = largeCost.cpuNanos;
        EXPECT_LE(double(large), double(small) * kMostGrowth)
            << kind.name << ": " << small / 1000 << " us at " << kind.smallClips << " clips, " << large / 1000
            << " us at " << kind.smallClips * kGrowth;
        std::printf("   %s: %lld us at %lld clips, %lld us at %lld (%.1fx)\n", kind.name,
                    static_cast<long long>(small / 1000), static_cast<long long>(kind.smallClips),
                    static_cast<long long>(large / 1000), static_cast<long long>(kind.smallClips * kGrowth),
                    double(large) / double(std::max<qint64>(small, 1)));
    }
}

} // namespace
