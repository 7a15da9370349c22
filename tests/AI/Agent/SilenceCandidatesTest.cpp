#include "AgentFixtures.h"

using namespace oryn;
using namespace oryn::test;

namespace {

PerceptionShot shot(qint64 start, qint64 end, bool audio, double rms)
{
    PerceptionShot s;
    s.id = QStringLiteral("shot%1").arg(start);
    s.startFrame = start;
    s.endFrame = end;
    s.audioPresent = audio;
    s.audioRMS = rms;
    return s;
}

/// `s` with nothing to see: dark, still, nobody in it.
PerceptionShot blank(PerceptionShot s)
{
    s.luminanceBand = LuminanceBand::dark;
    s.motionLevel = 0;
    s.subjectDensity = 0;
    return s;
}

class SilenceCandidates : public AgentTest {
protected:
    AIEditResult removePauses(qint64 minimum)
    {
        return run(intentOf(QStringLiteral("Remove Pauses"), AIEditKinds::RemoveSilentPauses{minimum}));
    }
    void publishShots(QList<PerceptionShot> shots)
    {
        PerceptionGraph graph;
        graph.shots = std::move(shots);
        store->analysis().setPerceptionGraph(graph, store->mutationCount());
    }
};

TEST_F(SilenceCandidates, TheScanListsSilenceClipsGapsAndShortSoundOfTheStoryline)
{
    open({timeline(QStringLiteral("T"),
                   {clip(QStringLiteral("a20"), 0, 20, NLEClipType::audio),
                    clip(QStringLiteral("a40"), 20, 40, NLEClipType::audio),
                    clip(QStringLiteral("gap"), 60, 10, NLEClipType::gap),
                    withRole(clip(QStringLiteral("quiet"), 70, 100), QStringLiteral("silence")),
                    clip(QStringLiteral("v"), 170, 10)},
                   {connected(QStringLiteral("short"), 0, 5, QStringLiteral("a20"), -1)})});
    const QList<SilenceDetectionResult> found = agent->scanForSilences(30);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found.at(0).clipID, QStringLiteral("a20"));
    EXPECT_EQ(found.at(1).clipID, QStringLiteral("gap"));
    EXPECT_EQ(found.at(2).clipID, QStringLiteral("quiet"));
    EXPECT_EQ(found.at(2).startFrame, 70);
    EXPECT_EQ(found.at(2).durationFrames, 100);
    for (const SilenceDetectionResult& candidate : found) {
        EXPECT_TRUE(candidate.approved);
        EXPECT_DOUBLE_EQ(candidate.frameRate, 30);
        EXPECT_FALSE(candidate.id.isEmpty());
    }
    EXPECT_NE(found.at(0).id, found.at(1).id);
    AITimelineAgent detached;
    EXPECT_TRUE(detached.scanForSilences(30).isEmpty());
}

TEST_F(SilenceCandidates, ThePacingTargetScalesTheShortestPause)
{
    struct Row {
        double multiplier;
        qint64 gap;
        bool removed;
    } rows[] = {{1.5, 20, true}, {1.5, 19, false}, {0.05, 300, true}, {0.05, 299, false}, {1.0, 30, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.multiplier);
        SCOPED_TRACE(row.gap);
        open({timeline(QStringLiteral("T"),
                       {clip(QStringLiteral("A"), 0, 100), clip(QStringLiteral("G"), 100, row.gap, NLEClipType::gap),
                        clip(QStringLiteral("B"), 100 + row.gap, 100)})});
        setThresholds([&](LearningThresholds& t) { t.pacingTargetMultiplier = row.multiplier; });
        const AIEditResult result = removePauses(30);
        EXPECT_TRUE(result.success);
        EXPECT_EQ(result.affectedClipIDs.contains(QStringLiteral("G")), row.removed);
        EXPECT_EQ(result.message,
                  row.removed ? QStringLiteral("Removed 1 silent pause.")
                              : QStringLiteral("No silent pauses found matching criteria; nothing was changed."));
    }
}

TEST_F(SilenceCandidates, QuietShotsCountOnlyWhileTheAnalysisDescribesTheDocument)
{
    open({timeline(QStringLiteral("T"),
                   {clip(QStringLiteral("A"), 0, 100), clip(QStringLiteral("Q"), 100, 100),
                    clip(QStringLiteral("L"), 200, 100), clip(QStringLiteral("N"), 300, 100)})});
    setThresholds([](LearningThresholds& t) { t.silenceDBThreshold = -40; });
    // Q's middle is in a quiet shot with nothing to see; L's shot is exactly at the
    // threshold; N's has no sound at all.
    publishShots({shot(0, 100, true, -10), blank(shot(100, 200, true, -50)), blank(shot(200, 300, true, -40)),
                  blank(shot(300, 400, false, -90))});
    const Timeline before = current();
    const AIEditResult removed = removePauses(30);
    ASSERT_TRUE(removed.success);
    EXPECT_EQ(removed.affectedClipIDs, (QList<QString>{QStringLiteral("Q")}));
    const Timeline after = current();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Remove Pauses"));
    EXPECT_TRUE(store->undoStack().last()->isAIGenerated());
    expectUndoRedo(before, after);

    // The edit (and its undo and redo) moved the clips the shots were found on.
    store->undo();
    const Timeline restored = current();
    const AIEditResult stale = removePauses(30);
    EXPECT_FALSE(stale.success);
    EXPECT_EQ(stale.message, QStringLiteral("Analysis is out of date. Run Analyze Project again."));
    EXPECT_EQ(current(), restored);

    // Gaps and silence clips still go; the message says what was held back.
    Timeline withGap = current();
    Clip gap = clip(QStringLiteral("G"), 400, 40, NLEClipType::gap);
    withGap.primaryStoryline.append(gap);
    store->replaceTimeline(withGap);
    const AIEditResult partly = removePauses(30);
    ASSERT_TRUE(partly.success);
    EXPECT_EQ(partly.affectedClipIDs, (QList<QString>{QStringLiteral("G")}));
    EXPECT_EQ(partly.message,
              QStringLiteral("Removed 1 silent pause. Analysis is out of date. Run Analyze Project again."));
}

TEST_F(SilenceCandidates, QuietSoundAloneNeverTakesAPicture)
{
    // Each quiet shot under a picture clip: only one whose picture is empty as well goes.
    auto band = [](PerceptionShot s, LuminanceBand b) {
        s.luminanceBand = b;
        return s;
    };
    auto moving = [](PerceptionShot s) {
        s.motionLevel = 0.3;
        return s;
    };
    auto peopled = [](PerceptionShot s) {
        s.subjectDensity = 0.2;
        return s;
    };
    const PerceptionShot quiet = shot(100, 200, true, -55);
    const struct {
        const char* name;
        PerceptionShot shot;
        NLEClipType type;
        bool removed;
    } rows[] = {
        {"faint hiss under a picture", band(quiet, LuminanceBand::mid), NLEClipType::video, false},
        {"bright still picture", band(blank(quiet), LuminanceBand::bright), NLEClipType::video, false},
        {"dark but moving", moving(blank(quiet)), NLEClipType::video, false},
        {"dark with a subject", peopled(blank(quiet)), NLEClipType::video, false},
        {"dark, still and empty", blank(quiet), NLEClipType::video, true},
        {"sound clip, nothing to see", band(quiet, LuminanceBand::mid), NLEClipType::audio, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        open({timeline(QStringLiteral("T"),
                       {clip(QStringLiteral("A"), 0, 100), clip(QStringLiteral("Q"), 100, 100, row.type),
                        clip(QStringLiteral("B"), 200, 100)})});
        setThresholds([](LearningThresholds& t) { t.silenceDBThreshold = -40; });
        publishShots({shot(0, 100, true, -10), row.shot, shot(200, 300, true, -10)});
        const Timeline before = current();
        const AIEditResult result = removePauses(30);
        ASSERT_TRUE(result.success);
        if (row.removed) {
            EXPECT_EQ(result.affectedClipIDs, (QList<QString>{QStringLiteral("Q")}));
            EXPECT_EQ(result.message, QStringLiteral("Removed 1 silent pause."));
            EXPECT_EQ(store->undoStack().size(), 1);
        } else {
            EXPECT_TRUE(result.affectedClipIDs.isEmpty());
            EXPECT_EQ(result.message,
                      QStringLiteral("No silent pauses found matching criteria; nothing was changed. Kept 1 quiet "
                                     "clip whose picture is not empty."));
            EXPECT_EQ(current(), before);
            EXPECT_TRUE(store->undoStack().isEmpty());
        }
    }
}

TEST_F(SilenceCandidates, ProtectedClipsStayAndTheCapKeepsTheLatestPauses)
{
    open({timeline(QStringLiteral("T"),
                   {clip(QStringLiteral("G1"), 0, 40, NLEClipType::gap),
                    clip(QStringLiteral("G2"), 40, 40, NLEClipType::gap),
                    protectedClip(clip(QStringLiteral("P"), 80, 40, NLEClipType::gap)),
                    clip(QStringLiteral("G3"), 120, 40, NLEClipType::gap)})});
    // Only gaps: the cap is one pause, the latest unprotected one.
    const AIEditResult result = removePauses(30);
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.affectedClipIDs, (QList<QString>{QStringLiteral("G3")}));
    EXPECT_EQ(result.skippedClipIDs, (QList<QString>{QStringLiteral("P")}));
    const Timeline after = current();
    EXPECT_TRUE(std::any_of(after.primaryStoryline.cbegin(), after.primaryStoryline.cend(),
                            [](const Clip& c) { return c.id == QStringLiteral("P"); }));

    for (const qint64 hostile : {qint64(-1), std::numeric_limits<qint64>::max()}) {
        const Timeline before = current();
        const AIEditResult refused = removePauses(hostile);
        EXPECT_FALSE(refused.success);
        EXPECT_FALSE(refused.message.isEmpty());
        EXPECT_EQ(current(), before);
    }
}

} // namespace
