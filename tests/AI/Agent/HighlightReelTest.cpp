#include "AgentFixtures.h"

#include "AI/Agent/AgentTimelineQuery.h"

#include <limits>

using namespace oryn;
using namespace oryn::test;

namespace {

PerceptionShot scoredShot(qint64 start, qint64 end, double tension, double motion, double density)
{
    PerceptionShot s;
    s.id = QStringLiteral("shot-%1").arg(start);
    s.startFrame = start;
    s.endFrame = end;
    s.tensionScore = tension;
    s.motionLevel = motion;
    s.subjectDensity = density;
    return s;
}

/// `count` clips of 30 frames each, C0, C1, …
QList<Clip> storyline(int count)
{
    QList<Clip> clips;
    for (int k = 0; k < count; ++k)
        clips.append(clip(QStringLiteral("C%1").arg(k), k * 30, 30));
    return clips;
}

QList<QString> disabledIDs(const Timeline& t)
{
    QList<QString> out;
    for (const Clip& c : t.primaryStoryline)
        if (c.disabled)
            out.append(c.id);
    return out;
}

class AgentHighlightReel : public AgentTest {
protected:
    void publish(QList<PerceptionShot> shots)
    {
        PerceptionGraph graph;
        graph.timelineID = current().id;
        graph.shots = std::move(shots);
        store->analysis().setPerceptionGraph(graph, store->mutationCount());
    }
    AIEditResult reel(double seconds, AIIntentHighlightStyle style, bool respect = false)
    {
        return run(AIEditKinds::HighlightReel{seconds, style}, respect);
    }
};

TEST_F(AgentHighlightReel, KeepsTheBestShotsClipsUntilTheTargetAndDisablesTheRest)
{
    open({timeline(QStringLiteral("T"), storyline(5))});
    // Energetic scores: 0.82, 0.24 (under 0.6), 1.0, 0.74.
    publish({scoredShot(0, 30, 0.9, 0.9, 0.5), scoredShot(30, 60, 0.2, 0.2, 0.2), scoredShot(60, 90, 1, 1, 1),
             scoredShot(90, 150, 0.8, 0.8, 0.5)});
    const Timeline before = current();
    const AIEditResult result = reel(2, AIIntentHighlightStyle::energetic);
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Highlight Reel"));
    // The best shot gives C2 (30 frames), the next C0 (60 = the target): the fourth shot is not used.
    EXPECT_EQ(result.affectedClipIDs, (QList<QString>{QStringLiteral("C2"), QStringLiteral("C0")}));
    EXPECT_EQ(result.message, QStringLiteral("Selected 2 highlight clips (~2s) in energetic style."));
    EXPECT_EQ(disabledIDs(current()),
              (QList<QString>{QStringLiteral("C1"), QStringLiteral("C3"), QStringLiteral("C4")}));
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Highlight Reel"));
    expectUndoRedo(before, current());
}

TEST_F(AgentHighlightReel, NothingToSelectChangesNothing)
{
    struct Row {
        const char* name;
        QList<PerceptionShot> shots;
        double threshold;
    } rows[] = {
        {"no shots", {}, 0.6},
        {"every score under the threshold", {scoredShot(0, 60, 0.1, 0.1, 0.1)}, 0.6},
        {"scores that are not numbers", {scoredShot(0, 60, std::numeric_limits<double>::quiet_NaN(), 1, 1)}, 0},
        {"a threshold that is not a number", {scoredShot(0, 60, 1, 1, 1)}, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        open({timeline(QStringLiteral("T"), storyline(3))});
        setThresholds([&](LearningThresholds& t) { t.highlightMinConfidence = row.threshold; });
        publish(row.shots);
        const Timeline before = current();
        const AIEditResult result = reel(30, AIIntentHighlightStyle::balanced);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message,
                  QStringLiteral("No highlight moments found. Run Analyze Project or lower the highlight threshold."));
        EXPECT_EQ(current(), before);
        EXPECT_TRUE(store->undoStack().isEmpty());
    }
}

TEST_F(AgentHighlightReel, SelectionEdgeCases)
{
    QList<Clip> clips = storyline(4);
    clips[3].disabled = true;
    clips[1] = protectedClip(clips[1]);
    clips.append(clip(QStringLiteral("G"), 120, 30, NLEClipType::gap));
    open({timeline(QStringLiteral("T"), clips)});
    // Cinematic: 0.85 for the shot over C3, then 0.75 twice, both over C0.
    const QList<PerceptionShot> shots{scoredShot(0, 20, 1, 0.5, 0.5), scoredShot(10, 30, 1, 0.5, 0.5),
                                      scoredShot(90, 120, 1, 0, 0.5)};
    publish(shots);
    const AIEditResult result = reel(60, AIIntentHighlightStyle::cinematic, true);
    ASSERT_TRUE(result.success) << result.message.toStdString();
    // C0 counts once; C3 was disabled before, is selected and stays disabled.
    EXPECT_EQ(result.affectedClipIDs, (QList<QString>{QStringLiteral("C3"), QStringLiteral("C0")}));
    EXPECT_EQ(result.message, QStringLiteral("Selected 2 highlight clips (~2s) in cinematic style."));
    // C1 is protected and the intent respects it; the gap is never touched.
    EXPECT_EQ(disabledIDs(current()), (QList<QString>{QStringLiteral("C2"), QStringLiteral("C3")}));
    store->undo();

    // Without the protection respected C1 is switched off too.
    publish(shots);
    reel(60, AIIntentHighlightStyle::cinematic, false);
    EXPECT_EQ(disabledIDs(current()),
              (QList<QString>{QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")}));
}

TEST_F(AgentHighlightReel, HostileLengthsAreRefused)
{
    open({timeline(QStringLiteral("T"), storyline(2))});
    publish({scoredShot(0, 30, 1, 1, 1)});
    for (const double seconds :
         {std::numeric_limits<double>::quiet_NaN(), 1e300, -1.0, std::numeric_limits<double>::infinity()}) {
        const AIEditResult result = reel(seconds, AIIntentHighlightStyle::balanced);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, QStringLiteral("The highlight reel's length must be a number from 0 to 86400."));
    }
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(AgentHighlightReel, FiveHundredClipsAndShotsFinishAtOnce)
{
    open({timeline(QStringLiteral("T"), storyline(500))});
    QList<PerceptionShot> shots;
    for (int k = 0; k < 500; ++k)
        shots.append(scoredShot(k * 30, k * 30 + 30, double(k % 10) / 10, 0.5, 0.5));
    publish(shots);
    const AIEditResult result = reel(2, AIIntentHighlightStyle::balanced);
    ASSERT_TRUE(result.success);
    // Balanced scores of 0.9 tension come first: 0.15 + 0.315 + 0.175 + 0.075.
    EXPECT_EQ(result.affectedClipIDs.first(), QStringLiteral("C9"));
    EXPECT_EQ(result.affectedClipIDs.size(), 2);
    EXPECT_EQ(disabledIDs(current()).size(), 498);
}

} // namespace
