// What the assistant reports doing is in the document, the picture and the sound:
// a speed ramp plays as the clip's time map, a beat grid that cuts nothing says so
// and leaves no step, and speech regions follow the gaps between words.

#include "AgentFixtures.h"

#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "support/SpokenWords.h"

#include <cmath>

using namespace oryn;
using namespace oryn::test;

namespace {

class AgentSaysWhatItDid : public AgentTest {
protected:
    /// Publishes a graph with one shot as the store's current one (the beat grid then runs at 120 BPM).
    void publishShot()
    {
        PerceptionGraph graph;
        graph.timelineID = current().id;
        PerceptionShot shot;
        shot.id = QStringLiteral("shot-0");
        shot.startFrame = 0;
        shot.endFrame = 30;
        graph.shots.append(shot);
        store->analysis().setPerceptionGraph(graph, store->mutationCount());
    }
};

/// The source position `t` frames into a clip of `length` frames whose segments
/// play at their speeds and which plays at normal speed elsewhere.
double expectedSource(const QList<SpeedRampSegment>& segments, double length, double t)
{
    double source = 0, at = 0;
    const auto play = [&](double until, double speed) {
        const double to = std::min(until, t);
        if (to > at)
            source += (to - at) * speed;
        at = std::max(at, until);
    };
    for (const SpeedRampSegment& s : segments) {
        play(s.startFraction * length, 1.0);
        play(s.endFraction * length, s.speed);
    }
    play(length, 1.0);
    return source;
}

TEST_F(AgentSaysWhatItDid, ASpeedRampPlaysAsTheAgentReportsIt)
{
    using S = SpeedRampSegment;
    struct Row {
        const char* name;
        QList<SpeedRampSegment> segments;
    } rows[] = {
        {"two segments back to back",
         {S{0, 0.5, 0.5, SpeedRampEasing::linear}, S{0.5, 1, 2, SpeedRampEasing::easeInOut}}},
        {"segments with normal speed between and around them",
         {S{0.1, 0.25, 0.5, SpeedRampEasing::easeIn}, S{0.75, 0.9, 3, SpeedRampEasing::easeOut}}},
        {"a held stretch", {S{0.2, 0.6, 0, SpeedRampEasing::linear}}},
    };
    constexpr qint64 kLength = 120;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Clip intro = clip(QStringLiteral("Intro"), 0, kLength);
        intro.assetId = QStringLiteral("asset-Intro");
        open({timeline(QStringLiteral("T"), {intro})});
        const Timeline before = current();
        const AIEditResult result = run(AIEditKinds::SpeedRamp{QStringLiteral("Intro"), row.segments});
        ASSERT_TRUE(result.success) << result.message.toStdString();
        const Clip& ramped = current().primaryStoryline.at(0);
        const ClipTimeMap map = ClipTimeMap::of(ramped, 30.0);
        for (qint64 t = 0; t <= kLength; t += 5)
            EXPECT_NEAR(map.sourceFrameAt(double(t)), expectedSource(row.segments, double(kLength), double(t)), 1e-6)
                << "at clip frame " << t;
        // Inside each segment the clip moves at the segment's speed.
        for (const SpeedRampSegment& s : row.segments)
            EXPECT_NEAR(map.velocityAt((s.startFraction + s.endFraction) / 2 * kLength), s.speed, 1e-9);
        store->undo();
        EXPECT_EQ(current(), before);
        EXPECT_NEAR(ClipTimeMap::of(current().primaryStoryline.at(0), 30.0).sourceFrameAt(60), 60, 1e-9);
    }
}

TEST_F(AgentSaysWhatItDid, OverlappingRampSegmentsAreRefused)
{
    open({timeline(QStringLiteral("T"), {clip(QStringLiteral("Intro"), 0, 100)})});
    const Timeline before = current();
    const AIEditResult result = run(AIEditKinds::SpeedRamp{
        QStringLiteral("Intro"), {{0, 0.6, 0.5, SpeedRampEasing::linear}, {0.4, 1, 2, SpeedRampEasing::linear}}});
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("A speed ramp's segments must follow one another without overlapping."));
    EXPECT_EQ(current(), before);
}

TEST_F(AgentSaysWhatItDid, ABeatGridThatCutsNothingSaysSoAndRecordsNoStep)
{
    // At 120 BPM and 30 fps a quarter beat is 15 frames: on clips of 15 frames every
    // beat lands within 10 frames of a clip edge.
    QList<Clip> storyline;
    for (int k = 0; k < 8; ++k)
        storyline.append(clip(QStringLiteral("C%1").arg(k), k * 15, 15));
    struct Row {
        const char* name;
        QList<Clip> storyline;
        bool respect;
        QString message;
    } rows[] = {
        {"every beat on a clip edge", storyline, false,
         QStringLiteral("No beat at 120 BPM (quarter) falls more than 10 frames inside a clip; nothing was changed.")},
        {"the only clip a beat would cut is protected",
         {protectedClip(clip(QStringLiteral("P"), 0, 60))},
         true,
         QStringLiteral("No beat at 120 BPM (quarter) falls more than 10 frames inside a clip that is not protected; "
                        "nothing was changed.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        open({timeline(QStringLiteral("T"), row.storyline)});
        publishShot();
        const Timeline before = current();
        const qsizetype steps = store->undoStack().size();
        const AIEditResult result = run(AIEditKinds::BeatSyncCuts{0, BeatSubdivision::quarter}, row.respect);
        EXPECT_EQ(result.message, row.message);
        EXPECT_TRUE(result.affectedClipIDs.isEmpty());
        EXPECT_EQ(current(), before);
        EXPECT_EQ(store->undoStack().size(), steps);
    }
}

TEST_F(AgentSaysWhatItDid, AnEditThatChangesNothingSaysSoAndRecordsNoStep)
{
    Clip music = withRole(connected(QStringLiteral("M"), 200, 60, QStringLiteral("A")), QStringLiteral("music"));
    music.type = NLEClipType::audio;
    Clip gap = clip(QStringLiteral("G"), 0, 30, NLEClipType::gap);
    struct Row {
        const char* name;
        QList<Clip> storyline;
        QList<Clip> connectedClips;
        AIEditType::Payload payload;
        bool respect;
        QString message;
    } rows[] = {
        {"a freeze frame fill with no clip before the gap",
         {gap, clip(QStringLiteral("A"), 30, 60)},
         {},
         AIEditKinds::FillGaps{AIIntentGapFillMode::freezeFrame},
         false,
         QStringLiteral("No gap could be filled with freezeFrame; nothing was changed.")},
        {"a duck whose music plays while nobody speaks",
         {clip(QStringLiteral("A"), 0, 300)},
         {music},
         AIEditKinds::AudioSpeechDuck{-12, 0.2, 0.2},
         false,
         QStringLiteral("No music/SFX track plays during the 1 speech window; nothing was changed.")},
        {"harmonizing a single clip to itself",
         {clip(QStringLiteral("A"), 0, 60)},
         {},
         AIEditKinds::AutoColorHarmonize{},
         false,
         QStringLiteral("No clip besides the reference 'A' could be harmonized; nothing was changed.")},
        {"stabilizing only protected clips",
         {protectedClip(clip(QStringLiteral("A"), 0, 60))},
         {},
         AIEditKinds::Stabilize{{}, 0.5, true},
         true,
         QStringLiteral("Every chosen clip is protected; nothing was changed.")},
        {"lower thirds with no speaker detected",
         {clip(QStringLiteral("A"), 0, 60)},
         {},
         AIEditKinds::AutoLowerThirds{},
         false,
         QStringLiteral("No detected speaker to title; nothing was changed.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        open({timeline(QStringLiteral("T"), row.storyline, row.connectedClips)});
        // Speech from frame 30 to 60 that no speaker of the graph is heard in.
        store->analysis().setTranscriptWords({spokenWord(30, 60)});
        PerceptionGraph graph;
        graph.timelineID = current().id;
        graph.transcriptWords = {spokenWord(30, 60)};
        store->analysis().setPerceptionGraph(graph, store->mutationCount());
        const Timeline before = current();
        const qsizetype steps = store->undoStack().size();
        const AIEditResult result = run(row.payload, row.respect);
        EXPECT_EQ(result.message, row.message);
        EXPECT_TRUE(result.affectedClipIDs.isEmpty());
        EXPECT_EQ(current(), before);
        EXPECT_EQ(store->undoStack().size(), steps);
    }
}

} // namespace
