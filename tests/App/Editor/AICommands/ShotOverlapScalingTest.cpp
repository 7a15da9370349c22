#include "Core/Engine/Analysis/RoughCutEngine.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/Organization/ClipQualityRow.h"
#include "InHouseWorkflowFixture.h"
#include "support/ThreadCpu.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr qint64 kClipFrames = 150; // five seconds at 30 fps
constexpr qint64 kSmall = 1'000;
constexpr qint64 kGrowth = 32;
// Linear work grows by the clips (32 times; 17 to 47 times measured, the larger
// timeline missing the caches more); a scan of the shots, beats or words for each
// clip grows by their square, which makes the whole call grow 280 to 1,400 times
// from 1,000 clips to 32,000. Three times the growth lies well between the two.
constexpr double kMostGrowth = 3.0 * double(kGrowth);

// The kinds of work that ask, for each storyline clip, which shots lie under it
// (and, for the rough cut, whether a beat or a spoken word does), each on a
// timeline of clips edge to edge with one shot, one beat and one word under each.
class ShotOverlapScaling : public test::InHouseWorkflowTest {
protected:
    struct Kind {
        const char* name;
        // Runs the work once on the open timeline and says whether it did what it should.
        std::function<bool(qint64 clips)> run;
    };

    void openClips(qint64 clips)
    {
        QList<Clip> storyline;
        storyline.reserve(clips);
        PerceptionGraph graph;
        graph.timelineID = u"t1"_s;
        graph.speakers.append(PerceptionSpeaker{});
        for (qint64 i = 0; i < clips; ++i) {
            const qint64 start = i * kClipFrames;
            storyline.append(clip(u"c%1"_s.arg(i), start, kClipFrames));
            PerceptionShot s;
            s.id = u"s%1"_s.arg(i);
            s.startFrame = start;
            s.endFrame = start + kClipFrames;
            s.confidence = 0.1 + 0.5 * double(i % 7) / 7;
            s.motionLevel = 0.9; // moving: nothing to speed up
            graph.shots.append(s);
            graph.beats.append({u"b%1"_s.arg(i), start + kClipFrames - 1, u"cut"_s, 1});
            TranscriptWord w;
            w.id = u"w%1"_s.arg(i);
            w.word = u"word"_s;
            w.startFrame = start + kClipFrames - 1;
            w.endFrame = start + kClipFrames;
            graph.transcriptWords.append(w);
        }
        open(storyline);
        store().analysis().setPerceptionGraph(graph, store().mutationCount());
    }

    /// The GUI thread's CPU for the kind's work at `clips` clips, the least of three runs.
    qint64 cost(const Kind& kind, qint64 clips)
    {
        openClips(clips);
        qint64 least = std::numeric_limits<qint64>::max();
        for (int r = 0; r < 3; ++r) {
            // From a heap that has given its free memory back, so that a small run
            // pays for the pages it touches as a large one does.
            test::releaseFreeHeap();
            const qint64 started = test::threadCpuNanos();
            const bool done = kind.run(clips);
            least = std::min(least, test::threadCpuNanos() - started);
            EXPECT_TRUE(done) << kind.name << " at " << clips << " clips";
        }
        return least;
    }
};

TEST_F(ShotOverlapScaling, EachClipsShotsCostTheSameAtEverySizeOfTimeline)
{
    const Kind kinds[] = {
        {"clip quality panel rows",
         [this](qint64 clips) {
             const auto rows = ClipQualityRow::rows(timeline(), *store().analysis().perceptionGraph(), {});
             // Each row carries the confidence of the shot under its clip.
             const auto& shots = store().analysis().perceptionGraph()->shots;
             return rows.size() == clips && rows.constLast().confidence == shots.constLast().confidence
                 && rows.constFirst().confidence == shots.constFirst().confidence;
         }},
        {"rough-cut variants",
         [this](qint64) {
             const Timeline live = timeline();
             const auto variants =
                 RoughCutEngine::generateVariants(RoughCutStrategy::highlight, live.primaryStoryline,
                                                  store().analysis().perceptionGraph(), live.frameRate, 3);
             // The most confident shots, each with a beat and a word, fill the cut.
             return variants.size() == 3 && !variants.constFirst().selectedClipIDs.isEmpty()
                 && variants.constFirst().selectedClipIDs.constFirst() == u"c6"_s;
         }},
        {"typed: speed up slow clips",
         [this](qint64) {
             return send(u"speed up slow clips"_s)
                 && status() == u"No low-motion clips found \u2014 all clips have good motion levels."_s
                 && steps() == 0;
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
} // namespace oryn
