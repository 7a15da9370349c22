#include "Phase4Fixtures.h"

#include "AI/Agent/AgentMarkerClips.h"
#include "AI/Agent/AgentStructureMarkers.h"

#include <cmath>
#include <limits>

using namespace oryn;
using namespace oryn::test;

namespace {

QStringList namesOf(const QList<Clip>& clips)
{
    QStringList names;
    for (const Clip& c : clips)
        names << c.name;
    return names;
}

QList<qint64> startsOf(const QList<Clip>& clips)
{
    QList<qint64> frames;
    for (const Clip& c : clips)
        frames << c.timelineStartFrame;
    return frames;
}

TEST(AnalysisMarkers, AMarkerClipIsAConnectedAITitleWithNothingElseSet)
{
    const Clip marker = AgentMarkerClips::markerClip(QStringLiteral("Low Quality"), 90, 15, 3, QStringLiteral("C2"),
                                                     QStringLiteral("warning-quality"));
    EXPECT_FALSE(marker.id.isEmpty());
    EXPECT_EQ(marker.type, NLEClipType::title);
    EXPECT_FALSE(marker.assetId.has_value());
    EXPECT_EQ(marker.name, QStringLiteral("Low Quality"));
    EXPECT_EQ(marker.timelineStartFrame, 90);
    EXPECT_EQ(marker.durationFrames, 15);
    EXPECT_EQ(marker.sourceInFrame, 0);
    EXPECT_EQ(marker.sourceOutFrame, 15);
    EXPECT_EQ(marker.layerIndex, 3);
    EXPECT_EQ(marker.parentClipId, QStringLiteral("C2"));
    EXPECT_EQ(marker.connectionFrame, 90);
    const ClipDetails& details = marker.details();
    EXPECT_TRUE(details.aiGenerated);
    EXPECT_EQ(details.semanticRole, QStringLiteral("warning-quality"));
    EXPECT_EQ(details.relationshipType, ClipRelationshipType::connected);
    EXPECT_TRUE(details.effects.isEmpty());
    EXPECT_FALSE(details.titleText.has_value() && !details.titleText->isEmpty());
    // Everything else is as a new clip has it.
    Clip plain = clip(marker.id, 90, 15, NLEClipType::title);
    plain.name = marker.name;
    plain.layerIndex = 3;
    plain.parentClipId = marker.parentClipId;
    plain.connectionFrame = 90;
    plain.editDetails().aiGenerated = true;
    plain.editDetails().semanticRole = details.semanticRole;
    plain.editDetails().relationshipType = ClipRelationshipType::connected;
    EXPECT_EQ(marker, plain);
}

TEST(AnalysisMarkers, StandardDurationIsHalfASecondOfTheHandedRateAndAtLeastAFrame)
{
    const std::pair<double, qint64> rows[] = {
        {24, 12},
        {29.97, 14},
        {23.976, 11},
        {30, 15},
        {1, 1},
        {0, 1},
        {-25, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1},
        {std::numeric_limits<double>::infinity(), 1},
    };
    for (const auto& [rate, frames] : rows) {
        SCOPED_TRACE(rate);
        Timeline t = timeline(QStringLiteral("T"), {});
        t.frameRate = rate;
        EXPECT_EQ(AgentMarkerClips::standardDuration(t), frames);
    }
    Timeline t = timeline(QStringLiteral("T"), {});
    t.frameRate = 24;
    EXPECT_EQ(AgentMarkerClips::durationOf(t, 1.5), 36);
}

class AnalysisMarkersRun : public Phase4Test {
protected:
    void SetUp() override
    {
        Phase4Test::SetUp();
        Timeline t =
            timeline(QStringLiteral("T"),
                     {mediaClip(QStringLiteral("A"), 0, 100), mediaClip(QStringLiteral("B"), 100, 100),
                      clip(QStringLiteral("G"), 200, 100, NLEClipType::gap), mediaClip(QStringLiteral("C"), 300, 100)});
        t.frameRate = 24;
        open({t});
    }
};

TEST_F(AnalysisMarkersRun, ScenesAwayFromEveryCutGetAMarkerNumberedByTheirPlace)
{
    PerceptionGraph graph;
    // At 24 fps a scene must start 24 frames or more from every cut (the gap's included).
    graph.scenes = {sceneAt(0, 124), sceneAt(124, 223), sceneAt(223, 250), sceneAt(250, 276), sceneAt(276, 400)};
    publish(graph);
    const Timeline before = current();
    const AIEditResult result = AgentStructureMarkers::sceneSegmentation(*store, before, scan());
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Scan"));
    EXPECT_EQ(result.message, QStringLiteral("Added 3 scene segment markers."));
    const QList<Clip> markers = markersWithRole(current(), QStringLiteral("marker"));
    EXPECT_EQ(namesOf(markers), (QStringList{"Scene 2", "Scene 4", "Scene 5"}));
    EXPECT_EQ(startsOf(markers), (QList<qint64>{124, 250, 276}));
    EXPECT_EQ(result.affectedClipIDs, ids(markers));
    for (const Clip& m : markers) {
        EXPECT_EQ(m.durationFrames, 12);
        EXPECT_EQ(m.layerIndex, 3);
        EXPECT_FALSE(m.parentClipId.has_value());
    }
    ASSERT_EQ(steps(), 1);
    EXPECT_EQ(newestStepName(), QStringLiteral("Scan"));
    EXPECT_TRUE(newestStepIsAI());
    const Timeline after = current();
    expectUndoRedo(before, after);

    // A second run adds a second set with new ids.
    const AIEditResult again = AgentStructureMarkers::sceneSegmentation(*store, current(), scan());
    EXPECT_EQ(markersWithRole(current(), QStringLiteral("marker")).size(), 6);
    for (const QString& id : again.affectedClipIDs)
        EXPECT_FALSE(result.affectedClipIDs.contains(id));
}

TEST_F(AnalysisMarkersRun, MissingDataAnswersWithoutAStep)
{
    const Timeline before = current();
    const auto check = [&](const AIEditResult& result, const char* message) {
        SCOPED_TRACE(message);
        EXPECT_TRUE(result.success);
        EXPECT_EQ(result.appliedCommandName, QStringLiteral("Scan"));
        EXPECT_EQ(result.message, QString::fromUtf8(message));
        EXPECT_TRUE(result.affectedClipIDs.isEmpty());
    };
    const char* noScenes = "No scene data. Run Analyze Project first.";
    const char* noWords = "No transcript data. Run Analyze Project first.";
    check(AgentStructureMarkers::sceneSegmentation(*store, before, scan()), noScenes);
    check(AgentStructureMarkers::titleCards(*store, before, scan()), noScenes);
    check(AgentStructureMarkers::transcriptLinking(*store, before, scan()), noWords);
    publish(PerceptionGraph{});
    check(AgentStructureMarkers::sceneSegmentation(*store, before, scan()), noScenes);
    check(AgentStructureMarkers::titleCards(*store, before, scan()), noScenes);
    check(AgentStructureMarkers::transcriptLinking(*store, before, scan()), noWords);
    EXPECT_EQ(current(), before);
    EXPECT_EQ(steps(), 0);
}

TEST_F(AnalysisMarkersRun, EachClipIsLinkedToItsFirstThreeWordsInGraphOrder)
{
    PerceptionGraph graph;
    graph.transcriptWords = {
        wordAt(QStringLiteral("again"), 99, 100), // the clip's last frame is still the clip
        wordAt(QStringLiteral("hello"), 0, 5),    wordAt(QStringLiteral("big"), 5, 9),
        wordAt(QStringLiteral("world"), 10, 20),  wordAt(QStringLiteral("next"), 100, 110),
        wordAt(QStringLiteral("lost"), 250, 260), // inside the gap: no clip
    };
    publish(graph);
    const AIEditResult result = AgentStructureMarkers::transcriptLinking(*store, current(), scan());
    EXPECT_EQ(result.message, QStringLiteral("Linked transcript keywords to 2 clips."));
    const QList<Clip> markers = markersWithRole(current(), QStringLiteral("transcript-link"));
    EXPECT_EQ(namesOf(markers), (QStringList{"again hello big", "next"}));
    ASSERT_EQ(markers.size(), 2);
    EXPECT_EQ(markers[0].parentClipId, QStringLiteral("A"));
    EXPECT_EQ(markers[1].parentClipId, QStringLiteral("B"));
    EXPECT_EQ(startsOf(markers), (QList<qint64>{0, 100}));
    EXPECT_EQ(markers[0].layerIndex, 4);
}

TEST_F(AnalysisMarkersRun, WordsInNoClipGiveACountOfZeroAndChangeNothing)
{
    PerceptionGraph graph;
    graph.transcriptWords = {wordAt(QStringLiteral("lost"), 250, 260), wordAt(QStringLiteral("far"), 9000, 9010)};
    publish(graph);
    const Timeline before = current();
    const AIEditResult result = AgentStructureMarkers::transcriptLinking(*store, before, scan());
    EXPECT_EQ(result.message, QStringLiteral("Linked transcript keywords to 0 clips."));
    EXPECT_EQ(current(), before);
}

TEST_F(AnalysisMarkersRun, VoiceoverWindowsAreTwoSecondsBetweenClipsOrWords)
{
    // 24 fps: two seconds are 48 frames. The gap clip does not count as a clip.
    Timeline t = timeline(QStringLiteral("T"),
                          {mediaClip(QStringLiteral("A"), 0, 48), mediaClip(QStringLiteral("B"), 96, 48),
                           mediaClip(QStringLiteral("C"), 191, 48), mediaClip(QStringLiteral("D"), 200, 48)});
    t.frameRate = 24;
    open({t});
    PerceptionGraph graph;
    graph.transcriptWords = {wordAt(QStringLiteral("late"), 58, 60), wordAt(QStringLiteral("first"), 0, 10),
                             wordAt(QStringLiteral("close"), 100, 120)};
    publish(graph);
    const AIEditResult result = AgentStructureMarkers::voiceoverWindows(*store, current(), scan());
    EXPECT_EQ(result.message, QStringLiteral("Found 2 voiceover windows."));
    const QList<Clip> markers = markersWithRole(current(), QStringLiteral("voiceover-window"));
    EXPECT_EQ(namesOf(markers), (QStringList{"Voiceover Window", "VO Gap"}));
    EXPECT_EQ(startsOf(markers), (QList<qint64>{48, 10}));
}

TEST_F(AnalysisMarkersRun, VoiceoverWindowsNeedNoGraphOrClips)
{
    open({timeline(QStringLiteral("T"), {})});
    const AIEditResult result = AgentStructureMarkers::voiceoverWindows(*store, current(), scan());
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Found 0 voiceover windows."));
    EXPECT_TRUE(current().connectedClips.isEmpty());
}

TEST_F(AnalysisMarkersRun, TitleCardsLabelEveryNthSceneByWordsSummaryOrNumber)
{
    setThresholds([](LearningThresholds& t) { t.titleCardFrequency = 0.5; });
    PerceptionGraph graph;
    for (int k = 0; k < 6; ++k)
        graph.scenes.append(sceneAt(k * 60, k * 60 + 60, k == 2 ? QStringLiteral("The kitchen") : QString()));
    graph.transcriptWords = {wordAt(QStringLiteral("one"), 1, 2), wordAt(QStringLiteral("two"), 3, 4),
                             wordAt(QStringLiteral("three"), 5, 6), wordAt(QStringLiteral("four"), 7, 8),
                             wordAt(QStringLiteral("outside"), 60, 61)};
    publish(graph);
    const AIEditResult result = AgentStructureMarkers::titleCards(*store, current(), scan());
    EXPECT_EQ(result.message, QStringLiteral("Inserted 3 title cards at scene boundaries."));
    const QList<Clip> cards = markersWithRole(current(), QStringLiteral("title-card"));
    EXPECT_EQ(namesOf(cards), (QStringList{"one two three", "The kitchen", "Scene 5"}));
    EXPECT_EQ(startsOf(cards), (QList<qint64>{0, 120, 240}));
    for (const Clip& c : cards) {
        EXPECT_EQ(c.durationFrames, 36); // 1.5 s at 24 fps
        EXPECT_EQ(c.layerIndex, 2);
    }
}

TEST_F(AnalysisMarkersRun, TitleCardSpacingFollowsTheFrequency)
{
    PerceptionGraph graph;
    for (int k = 0; k < 20; ++k)
        graph.scenes.append(sceneAt(k * 10, k * 10 + 10));
    publish(graph);
    const std::pair<double, qsizetype> rows[] = {
        {0.25, 5},
        {0.4, 7},
        {0.5, 10},
        {1, 20},
        {3, 20},
        {0.1, 2},
        {0.01, 2},
        {-1, 2},
        {std::numeric_limits<double>::quiet_NaN(), 2},
        {std::numeric_limits<double>::infinity(), 20},
    };
    for (const auto& [frequency, cards] : rows) {
        SCOPED_TRACE(frequency);
        setThresholds([f = frequency](LearningThresholds& t) { t.titleCardFrequency = f; });
        const AIEditResult result = AgentStructureMarkers::titleCards(*store, current(), scan());
        EXPECT_EQ(result.affectedClipIDs.size(), cards);
    }
}

} // namespace
