#include "AgentFixtures.h"
#include "support/ThreadCpu.h"

#include <algorithm>
#include <limits>

using namespace oryn;
using namespace oryn::test;

namespace {

constexpr qint64 kClipFrames = 48;
constexpr qint64 kSmall = 1'000;
constexpr qint64 kGrowth = 32;
// Linear work grows by the clips (32 times; 33 to 41 times measured); a scan of every
// beat for each clip grows by their square, which makes the whole call grow near
// 900 times from 1,000 clips to 32,000. Three times the growth lies well between.
constexpr double kMostGrowth = 3.0 * double(kGrowth);

// Typed beat sync finds, for each storyline clip, the beat nearest to where the
// clip before it ends: on a timeline with a beat two frames after every cut, each
// clip is slid onto its beat, and the count says every clip found one.
class BeatLookupScaling : public AgentTest {
protected:
    /// The GUI thread's CPU for "sync to the beat" at `clips` clips, the least of three fresh runs.
    qint64 cost(qint64 clips)
    {
        qint64 least = std::numeric_limits<qint64>::max();
        for (int r = 0; r < 3; ++r) {
            QList<Clip> storyline;
            QList<qint64> beats;
            storyline.reserve(clips);
            for (qint64 i = 0; i < clips; ++i) {
                storyline.append(clip(QStringLiteral("clip-%1").arg(i), i * kClipFrames, kClipFrames));
                beats.append(i * kClipFrames + 2);
            }
            // Listed last to first, so no order of the list is taken for granted.
            std::reverse(beats.begin(), beats.end());
            open({timeline(QStringLiteral("T"), storyline)});
            store->setBeatMarkerFrames(beats);
            const QString text = QStringLiteral("sync to the beat");
            AIEditIntent intent = intentOf(text, AIEditKinds::NaturalLanguage{text});
            intent.naturalLanguageQuery = text;
            // From a heap that has given its free memory back, so that a small run
            // pays for the pages it touches as a large one does.
            test::releaseFreeHeap();
            const qint64 started = threadCpuNanos();
            const AIEditResult result = run(intent);
            least = std::min(least, threadCpuNanos() - started);
            EXPECT_EQ(result.message, QStringLiteral("Snapped %1 clips to nearest beat marker.").arg(clips));
            EXPECT_TRUE(result.success) << clips << " clips";
            agent.reset();
            store.reset();
        }
        return least;
    }
};

TEST_F(BeatLookupScaling, EachClipsNearestBeatCostsTheSameAtEverySizeOfTimeline)
{
    const qint64 small = cost(kSmall);
    const qint64 large = cost(kSmall * kGrowth);
    EXPECT_LE(double(large), double(small) * kMostGrowth)
        << small / 1000 << " us at " << kSmall << " clips, " << large / 1000 << " us at " << kSmall * kGrowth;
}

} // namespace
