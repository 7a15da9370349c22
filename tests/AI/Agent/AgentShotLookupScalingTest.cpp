#include "AgentFixtures.h"

#include "Core/Engine/Analysis/ShotAtFrame.h"

#include <algorithm>
#include <functional>
#include <limits>

#include <time.h>

using namespace oryn;
using namespace oryn::test;

namespace {

PerceptionShot span(qint64 start, qint64 end)
{
    PerceptionShot s;
    s.id = QStringLiteral("shot-%1-%2").arg(start).arg(end);
    s.startFrame = start;
    s.endFrame = end;
    return s;
}

// Every frame from before the first shot to past the last gets the shot a scan of
// the list in its order finds (the same element, not an equal one), however the
// list is laid out.
TEST(ShotAtFrame, FindsTheShotTheScanFindsInEveryLayout)
{
    const struct {
        const char* layout;
        QList<PerceptionShot> shots;
    } cases[] = {
        {"none", {}},
        {"in order, edge to edge", {span(0, 10), span(10, 25), span(25, 26), span(26, 40)}},
        {"in order, with holes", {span(5, 10), span(12, 20), span(30, 31)}},
        {"empty and backwards shots between", {span(0, 10), span(10, 10), span(10, 4), span(10, 20), span(20, 20)}},
        {"one start twice", {span(0, 10), span(10, 10), span(10, 15)}},
        {"overlapping: the first wins", {span(0, 20), span(10, 30), span(15, 18), span(25, 40)}},
        {"out of order", {span(20, 30), span(0, 10), span(10, 20), span(5, 25)}},
        {"one inside the one before", {span(0, 40), span(10, 20), span(40, 50)}},
        {"negative frames", {span(-30, -10), span(-10, 0), span(0, 5)}},
    };
    for (const auto& c : cases) {
        const ShotAtFrame lookup(c.shots);
        for (qint64 frame = -40; frame <= 60; ++frame) {
            const auto scanned = std::find_if(c.shots.cbegin(), c.shots.cend(), [frame](const PerceptionShot& s) {
                return s.startFrame <= frame && frame < s.endFrame;
            });
            const PerceptionShot* expected = scanned == c.shots.cend() ? nullptr : &*scanned;
            EXPECT_EQ(lookup.at(frame), expected) << c.layout << ", frame " << frame;
        }
    }
    // Without a graph there is no shot, and a graph's lookup reads the graph's own shots.
    const std::optional<PerceptionGraph> none;
    EXPECT_EQ(ShotAtFrame(none).at(0), nullptr);
    std::optional<PerceptionGraph> graph(std::in_place);
    graph->shots = {span(0, 10), span(10, 20)};
    EXPECT_EQ(ShotAtFrame(graph).at(12), &graph->shots.at(1));
}

qint64 threadCpuNanos()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

constexpr qint64 kClipFrames = 90;
constexpr qint64 kSmall = 1'000;
constexpr qint64 kGrowth = 32;
// Linear work grows by the clips (32 times; 34 to 41 times measured, the larger
// timeline missing the caches more); one scan of the shots per clip grows by their
// square, which makes the whole call grow 160 to 550 times from 1,000 clips to
// 32,000. Two and a half times the growth lies well between the two.
constexpr double kMostGrowth = 2.5 * double(kGrowth);

// The kinds of work that look up each storyline clip's shot, each run on a timeline
// where every clip's shot lets it do its work: a silent, empty shot under every clip
// (pauses to remove), a confident, bright, quiet shot (highlights, grades).
class AgentShotLookupScaling : public AgentTest {
protected:
    struct Kind {
        const char* name;
        bool blankShots;
        std::function<QFuture<AIEditResult>(AITimelineAgent&)> run;
    };

    void openClips(qint64 clips, bool blankShots)
    {
        QList<Clip> storyline;
        storyline.reserve(clips);
        for (qint64 i = 0; i < clips; ++i) {
            Clip c = clip(QStringLiteral("clip-%1").arg(i), i * kClipFrames, kClipFrames);
            c.assetId = QStringLiteral("asset");
            storyline.append(c);
        }
        MediaAsset asset;
        asset.id = QStringLiteral("asset");
        asset.name = QStringLiteral("Shot");
        asset.type = NLEMediaAssetType::video;
        asset.durationFrames = kClipFrames;
        asset.filePath = QStringLiteral("/nonexistent/asset.mov");
        open({timeline(QStringLiteral("T"), storyline)}, {asset});
        PerceptionGraph graph;
        graph.timelineID = QStringLiteral("T");
        for (qint64 i = 0; i < clips; ++i) {
            PerceptionShot s = span(i * kClipFrames, (i + 1) * kClipFrames);
            s.confidence = 0.6 + 0.3 * double(i % 7) / 7;
            s.audioPresent = true;
            s.audioRMS = -50;
            s.luminanceBand = blankShots ? LuminanceBand::dark : LuminanceBand::bright;
            s.motionLevel = blankShots ? 0 : double(i % 10) / 10;
            s.subjectDensity = blankShots ? 0 : 0.3;
            graph.shots.append(s);
        }
        store->analysis().setPerceptionGraph(graph, store->mutationCount());
    }

    /// The GUI thread's CPU for the kind's call at `clips` clips, the least of three
    /// fresh runs; each run must make its one step.
    qint64 cost(const Kind& kind, qint64 clips)
    {
        qint64 least = std::numeric_limits<qint64>::max();
        for (int r = 0; r < 3; ++r) {
            openClips(clips, kind.blankShots);
            const qint64 started = threadCpuNanos();
            const AIEditResult result = awaited(kind.run(*agent));
            least = std::min(least, threadCpuNanos() - started);
            EXPECT_TRUE(result.success) << kind.name << " at " << clips << ": " << result.message.toStdString();
            EXPECT_EQ(store->undoStack().size(), 1)
                << kind.name << " at " << clips << ": " << result.message.toStdString();
            agent.reset();
            store.reset();
        }
        return least;
    }
};

TEST_F(AgentShotLookupScaling, EachClipsShotCostsTheSameAtEverySizeOfTimeline)
{
    const auto intent = [](const char* name, AIEditType::Payload payload) {
        return intentOf(QString::fromLatin1(name), std::move(payload));
    };
    const Kind kinds[] = {
        {"remove silent pauses", true,
         [&](AITimelineAgent& a) {
             return a.applyIntent(intent("Remove Pauses", AIEditKinds::RemoveSilentPauses{30}));
         }},
        {"typed: remove silent pauses", true,
         [&](AITimelineAgent& a) {
             return a.applyIntent(
                 intent("Typed", AIEditKinds::NaturalLanguage{QStringLiteral("Remove silent pauses")}));
         }},
        {"style preset", false,
         [&](AITimelineAgent& a) {
             return a.applyIntent(intent("Style", AIEditKinds::ApplyStylePreset{QStringLiteral("cinematic")}));
         }},
        {"highlight detection", false,
         [&](AITimelineAgent& a) {
             return a.applyHighlightDetection(intent("Highlights", AIEditKinds::HighlightReel{}));
         }},
    };
    for (const Kind& kind : kinds) {
        const qint64 small = cost(kind, kSmall);
        const qint64 large = cost(kind, kSmall * kGrowth);
        EXPECT_LE(double(large), double(small) * kMostGrowth)
            << kind.name << ": " << small / 1000 << " us at " << kSmall << " clips, " << large / 1000 << " us at "
            << kSmall * kGrowth;
    }
}

} // namespace
