/*
 * Checks four agent operations: highlight detection, hook strengthening, music advice and
 * relayering of connected clips. A test opens a timeline, feeds the operation through a published
 * perception graph or learned thresholds, calls one of the fixture's helpers and waits for the
 * result. It then compares the result's message and clip ids with the timeline and undo stack held
 * by the shared `store`. The timeline has to be opened before a graph is published, because the
 * graph takes its id and mutation count from the store. Music advice, and runs that find nothing
 * to do, are expected to leave both timeline and undo stack as they were.
 */
#include "AgentFixtures.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "AI/Agent/AgentTimelineQuery.h"
#include "Platform/Foundation/CountText.h"

#include <limits>

using namespace oryn;
using namespace oryn::test;

namespace {

// Gives the clip an asset id made from its own id. Highlight scoring passes over clips that have
// no asset, so tests use this helper for clips to be scored and plain `clip()` for those to be
// ignored.
Clip media(const QString& id, qint64 start, qint64 duration, NLEClipType type = NLEClipType::video)
{
    Clip c = clip(id, start, duration, type);
    c.assetId = QStringLiteral("asset-") + id;
    return c;
}

// Builds the id from the start frame, so shots in one graph need different starts to have
// different ids. Audio and subject density stay at their defaults; a test that wants those factors
// in the score sets them on the finished shot.
PerceptionShot shot(qint64 start, qint64 end, double confidence)
{
    PerceptionShot s;
    s.id = QStringLiteral("shot-") + QString::number(start);
    s.startFrame = start;
    s.endFrame = end;
    s.confidence = confidence;
    return s;
}

/// `count` media clips of 30 frames each, back to back.
QList<Clip> storyline(int count)
{
    QList<Clip> clips;
    // Clip k covers frames 30k up to 30k + 30, the same span `publishShots` gives shot k. C2, for
    // example, runs from 60 to 90 and is scored by the third confidence.
    for (int k = 0; k < count; ++k)
        clips.append(media(QStringLiteral("C") + QString::number(k), k * 30, 30));
    return clips;
}

// Keeps the order of `connectedClips`, and the tests depend on that: they compare the list
// position by position with the reported ids and the expected ranking.
QList<Clip> markersOf(const Timeline& t)
{
    QList<Clip> found;
    for (const Clip& c : t.connectedClips)
        if (c.details().semanticRole == u"highlight")
            found.append(c);
    return found;
}

// Runs each operation to completion and hands back its result. The intents carry an empty
// natural-language payload because the method called already decides the operation; what the
// intent adds is the label, which comes back as the applied command name and the name of the undo
// step.
class AgentCreator : public AgentTest {
protected:
    /// A graph of one shot per storyline clip, each of `confidence`, with full
    /// colour and framing scores.
    void publishShots(const QList<double>& confidences, double colour = 1, double framing = 1)
    {
        PerceptionGraph graph;
        // Ties the graph to the open timeline. Calling this helper before `open()` would record
        // the id of whatever timeline was there earlier.
        graph.timelineID = current().id;
        for (qsizetype k = 0; k < confidences.size(); ++k)
            graph.shots.append(shot(k * 30, k * 30 + 30, confidences.at(k)));
        graph.quality.colorScore = colour;
        graph.quality.framingScore = framing;
        // The graph is filed under the store's present mutation count, so it should be published
        // after the last edit that sets up the timeline.
        store->analysis().setPerceptionGraph(graph, store->mutationCount());
    }
    AIEditResult highlights()
    {
        return awaited(agent->applyHighlightDetection(
            intentOf(QStringLiteral("Find Highlights"), AIEditKinds::NaturalLanguage{})));
    }
    AIEditResult hook()
    {
        return awaited(
            agent->applyStrengthenHook(intentOf(QStringLiteral("Strengthen Hook"), AIEditKinds::NaturalLanguage{})));
    }
    AIEditResult music()
    {
        return awaited(agent->applyMusicStyleRecommendation(
            intentOf(QStringLiteral("Music Advice"), AIEditKinds::NaturalLanguage{})));
    }
    // Takes no intent, so the name "Auto-Relayer" expected in the result and on the undo stack
    // comes from the operation itself.
    AIEditResult relayer() { return awaited(agent->applyAutoRelayer()); }
};

TEST_F(AgentCreator, HighlightsKeepAFifthOfTheScoredClipsBetweenThreeAndTen)
{
    // A fifth of the scored clips is held between 3 and 10, and cannot exceed the clips there are.
    // Five clips give 1, raised to 3; sixty give 12, cut to 10; two would be raised to 3 but only
    // 2 exist; twenty give 4 with no limit applied. Every shot has confidence 0.9, so no clip
    // drops out on the threshold and the count alone decides.
    struct Row {
        int clips;
        qsizetype markers;
    } rows[] = {{5, 3}, {60, 10}, {2, 2}, {20, 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.clips);
        // Each row starts from a newly opened timeline. The check for exactly one undo step
        // further down holds only if nothing is left over from the row before.
        open({timeline(QStringLiteral("T"), storyline(row.clips))});
        publishShots(QList<double>(row.clips, 0.9));
        const Timeline before = current();
        const AIEditResult result = highlights();
        ASSERT_TRUE(result.success) << result.message.toStdString();
        EXPECT_EQ(result.appliedCommandName, QStringLiteral("Find Highlights"));
        EXPECT_EQ(result.message,
                  QStringLiteral("Detected ") + CountText::of(row.markers, u"highlight moment") + QStringLiteral(" out of ")
                      + CountText::of(row.clips, u"clip") + u'.');
        const QList<Clip> markers = markersOf(current());
        ASSERT_EQ(markers.size(), row.markers);
        // The affected ids are those of the new marker clips, not of the storyline clips that were
        // scored, and they come in the same order as the markers on the timeline.
        EXPECT_EQ(ids(markers), result.affectedClipIDs);
        ASSERT_EQ(store->undoStack().size(), 1);
        EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Find Highlights"));
        EXPECT_TRUE(store->undoStack().last()->isAIGenerated());
        expectUndoRedo(before, current());
    }
}

// Four clips are scored and three are kept, since a fifth of four is below the minimum. The scores
// are 1.235 for C1, 0.7 for C0, 0.68 for C2 and 0.65 for C3, so C3 is the one dropped. Without the
// factor for a crowded picture C2 would keep its 0.8 and come ahead of C0, so the expected order
// also proves that the factor is applied.
TEST_F(AgentCreator, HighlightMarkersAreShortConnectedTitlesOnTheBestClips)
{
    open({timeline(QStringLiteral("T"), storyline(4))});
    PerceptionGraph graph;
    graph.timelineID = QStringLiteral("T");
    graph.quality.colorScore = 1;
    graph.quality.framingScore = 1;
    graph.shots = {shot(0, 30, 0.7), shot(30, 60, 0.95), shot(60, 90, 0.8), shot(90, 120, 0.65)};
    graph.shots[1].audioPresent = true;
    graph.shots[1].audioRMS = -10; // above the silence threshold: x1.3, shown as 100%
    graph.shots[2].subjectDensity = 0.9; // crowded: x0.85
    store->analysis().setPerceptionGraph(graph, store->mutationCount());

    const AIEditResult result = highlights();
    ASSERT_TRUE(result.success);
    const QList<Clip> markers = markersOf(current());
    ASSERT_EQ(markers.size(), 3);
    // 0.95 x 1.3, then 0.7, then 0.8 x 0.85 = 0.68.
    const QList<QString> names{QStringLiteral("Highlight #1 (100%)"), QStringLiteral("Highlight #2 (70%)"),
                               QStringLiteral("Highlight #3 (68%)")};
    const QList<QString> parents{QStringLiteral("C1"), QStringLiteral("C0"), QStringLiteral("C2")};
    // Markers are listed by rank and not by time: the first belongs to C1 at frame 30, the second
    // to C0 at frame 0.
    for (qsizetype k = 0; k < markers.size(); ++k) {
        const Clip& m = markers.at(k);
        SCOPED_TRACE(m.name.toStdString());
        EXPECT_EQ(m.name, names.at(k));
        EXPECT_EQ(m.parentClipId, parents.at(k));
        EXPECT_EQ(m.type, NLEClipType::title);
        // Lane 3 is also where the relayer test expects a title to stay, so a later relayering has
        // no reason to move these markers.
        EXPECT_EQ(m.layerIndex, 3);
        EXPECT_EQ(m.durationFrames, 15); // half a second at 30 fps
        EXPECT_EQ(m.sourceOutFrame, 15);
        // The fallback of -1 makes a missing connection frame fail the comparison, because the
        // markers start at frame 0 or later.
        EXPECT_EQ(m.timelineStartFrame, m.connectionFrame.value_or(-1));
        // Reads the parent's number out of its id: "C2" gives 2, times 30 frames is 60, the start
        // of that clip. A marker therefore sits on the first frame of the clip it points at.
        EXPECT_EQ(m.timelineStartFrame, (parents.at(k).mid(1).toInt()) * 30);
        EXPECT_FALSE(m.assetId.has_value());
        EXPECT_TRUE(m.details().aiGenerated);
        EXPECT_EQ(m.details().relationshipType, ClipRelationshipType::connected);
    }
}

TEST_F(AgentCreator, HighlightScoresTableOfEdgeCases)
{
    // The score is confidence times colour times framing, and the percentage in the name is cut,
    // not rounded. With colour and framing of 0 it is 0.9 x 0.1 x 0.1 = 0.009, shown as 0%; with
    // only colour replaced it is 0.09, shown as 9%. The marker lasts half a second but at least
    // one frame: 12 frames at 24 fps, 1 frame when the rate counts as 1.
    struct Row {
        const char* name;
        double frameRate;
        QList<double> confidences;
        double colour;
        double framing;
        QString message;
        QList<QString> markerNames;
        // Expected length in frames of each marker. The row without markers has nothing to compare
        // it with, so its 0 is not a real length.
        qint64 length;
        qsizetype skipped;
    } rows[] = {
        {"a confidence equal to the threshold is scored",
         30,
         {0.6, 0.59},
         1,
         1,
         QStringLiteral("Detected 1 highlight moment out of 2 clips. 1 skipped (below 60% confidence)."),
         {QStringLiteral("Highlight #1 (60%)")},
         15,
         1},
        {"scores of 0 count as 0.1",
         24,
         {0.9},
         0,
         0,
         QStringLiteral("Detected 1 highlight moment out of 1 clip."),
         {QStringLiteral("Highlight #1 (0%)")},
         12,
         0},
        {"scores that are not numbers count as 0.1",
         30,
         {0.9},
         std::numeric_limits<double>::quiet_NaN(),
         1,
         QStringLiteral("Detected 1 highlight moment out of 1 clip."),
         {QStringLiteral("Highlight #1 (9%)")},
         15,
         0},
        {"a rate under 1 counts as 1",
         0.5,
         {0.9},
         1,
         1,
         QStringLiteral("Detected 1 highlight moment out of 1 clip."),
         {QStringLiteral("Highlight #1 (90%)")},
         1,
         0},
        {"nothing reaches the threshold",
         30,
         {0.2, std::numeric_limits<double>::quiet_NaN()},
         1,
         1,
         QStringLiteral("Could not score clips — check that Analyze Project has run successfully. (2 clips below "
                        "confidence threshold 60%)"),
         {},
         0,
         2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One clip per confidence, so that the shot published for entry k lies exactly over clip
        // k. The clips keep their 30 frames at every frame rate; the rate changes only the marker
        // length.
        Timeline t = timeline(QStringLiteral("T"), storyline(int(row.confidences.size())));
        t.frameRate = row.frameRate;
        open({t});
        publishShots(row.confidences, row.colour, row.framing);
        const Timeline before = current();
        const AIEditResult result = highlights();
        // Success is expected even in the row where nothing passes the threshold: the operation
        // ran, and its message explains the empty outcome.
        EXPECT_TRUE(result.success);
        EXPECT_EQ(result.message, row.message);
        EXPECT_EQ(result.skippedClipIDs.size(), row.skipped);
        const QList<Clip> markers = markersOf(current());
        QList<QString> names;
        for (const Clip& m : markers) {
            names.append(m.name);
            EXPECT_EQ(m.durationFrames, row.length);
        }
        EXPECT_EQ(names, row.markerNames);
        // An outcome without markers must not leave an empty step on the undo stack, or the user's
        // next undo would appear to do nothing.
        if (row.markerNames.isEmpty()) {
            EXPECT_EQ(current(), before);
            EXPECT_TRUE(store->undoStack().isEmpty());
        }
    }
}

TEST_F(AgentCreator, HighlightsWithoutAnalysisOrClipsChangeNothing)
{
    // Separates two kinds of empty outcome. Without shots to score by, the operation fails and
    // asks for an analysis; with shots but no clip that fits, it succeeds and says why nothing was
    // marked. The last row's clip covers 500 to 530 while the shots end at 60, so it has no
    // confidence at all and the message counts no clips below the threshold.
    struct Row {
        const char* name;
        QList<Clip> clips;
        bool graph;
        bool shots;
        bool success;
        QString message;
    } rows[] = {
        {"no graph", storyline(2), false, false, false,
         QStringLiteral("No analysis data. Run Analyze Project first to enable highlight detection.")},
        {"a graph without shots", storyline(2), true, false, false,
         QStringLiteral("No analysis data. Run Analyze Project first to enable highlight detection.")},
        {"only gaps and clips without media",
         {clip(QStringLiteral("G"), 0, 30, NLEClipType::gap), clip(QStringLiteral("X"), 30, 30)},
         true,
         true,
         true,
         QStringLiteral("No video clips to score.")},
        {"no clip inside a shot",
         {media(QStringLiteral("A"), 500, 30)},
         true,
         true,
         true,
         QStringLiteral("Could not score clips — check that Analyze Project has run successfully.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        open({timeline(QStringLiteral("T"), row.clips)});
        // The two flags give three states: no graph, a graph with an empty shot list, and a graph
        // with two shots over frames 0 to 60.
        if (row.graph)
            publishShots(row.shots ? QList<double>{0.9, 0.9} : QList<double>{});
        const Timeline before = current();
        const AIEditResult result = highlights();
        EXPECT_EQ(result.success, row.success);
        EXPECT_EQ(result.message, row.message);
        EXPECT_EQ(current(), before);
        EXPECT_TRUE(store->undoStack().isEmpty());
    }
}

TEST_F(AgentCreator, MusicAdviceFollowsPacingWarmthAndPresence)
{
    // The tempo range is 80–130 multiplied by the pacing: 1.3 gives 104–169, 0.8 gives 64–104 and
    // 1.5 gives 120–195. A warmth of 0.2 still reads as neutral, while 0.3 is warm and -0.3 cool.
    // A presence of 0.7 still counts as sparse and 0.8 as continuous.
    struct Row {
        double pacing;
        double warmth;
        double presence;
        bool withMusic;
        QString message;
    } rows[] = {
        {1.0, 0, 0.6, false,
         QStringLiteral("Music recommendation: neutral, versatile, documentary-style — genre: lo-fi, acoustic, ambient "
                        "pop — BPM 80–130. Sparse music is expected (60% target) — use short stingers or scene "
                        "transitions. No music tracks found on the timeline — add music via the Media Library.")},
        {1.3, 0.3, 0.8, true,
         QStringLiteral("Music recommendation: warm, uplifting, positive — genre: pop, indie, upbeat electronic — BPM "
                        "104–169. Music should be present for 80% of the timeline — use continuous tracks. 1 music "
                        "track already on timeline.")},
        {0.8, -0.3, 0.7, false,
         QStringLiteral("Music recommendation: cool, cinematic, atmospheric — genre: orchestral, ambient, cinematic "
                        "score — BPM 64–104. Sparse music is expected (70% target) — use short stingers or scene "
                        "transitions. No music tracks found on the timeline — add music via the Media Library.")},
        {1.5, 0.2, 0.5, false,
         QStringLiteral("Music recommendation: neutral, versatile, documentary-style — genre: hip-hop, trap, EDM — BPM "
                        "120–195. Sparse music is expected (50% target) — use short stingers or scene transitions. No "
                        "music tracks found on the timeline — add music via the Media Library.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pacing);
        QList<Clip> connectedClips;
        if (row.withMusic)
            connectedClips.append(
                withRole(connected(QStringLiteral("M"), 0, 30, QStringLiteral("C0"), -2), QStringLiteral("music")));
        open({timeline(QStringLiteral("T"), storyline(1), connectedClips)});
        setThresholds([&](LearningThresholds& t) {
            t.pacingTargetMultiplier = row.pacing;
            t.colorWarmthBias = row.warmth;
            t.musicPresenceTarget = row.presence;
        });
        // The advice lives in the message alone, so the timeline has to compare equal afterwards
        // and no undo step may appear.
        const Timeline before = current();
        const AIEditResult result = music();
        EXPECT_TRUE(result.success);
        EXPECT_EQ(result.appliedCommandName, QStringLiteral("Music Advice"));
        EXPECT_EQ(result.message, row.message);
        EXPECT_EQ(current(), before);
        EXPECT_TRUE(store->undoStack().isEmpty());
    }
}

// The hook covers frames 0 to 150. A lies inside it and B ends exactly on 150, which still counts;
// L starts there and is left out. P is inside but protected, and G is a gap, so neither gets a
// gain.
TEST_F(AgentCreator, HookRaisesTheClipsEndingInsideItAndMarksItsEndOnce)
{
    // A three-second hook still counts as five: 150 frames at 30 fps.
    open({timeline(QStringLiteral("T"),
                   {media(QStringLiteral("A"), 0, 60), protectedClip(media(QStringLiteral("P"), 60, 30)),
                    clip(QStringLiteral("G"), 90, 10, NLEClipType::gap), media(QStringLiteral("B"), 100, 50),
                    media(QStringLiteral("L"), 150, 1)})});
    setThresholds([](LearningThresholds& t) { t.hookDurationSecs = 3; });
    const Timeline before = current();

    const AIEditResult first = hook();
    ASSERT_TRUE(first.success);
    EXPECT_EQ(first.affectedClipIDs, (QList<QString>{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(first.message,
              QStringLiteral("Hook strengthened: +2dB on 2 clips in the first 5s. Hook-end marker placed."));
    const Timeline once = current();
    ASSERT_EQ(once.markers.size(), 1);
    EXPECT_EQ(once.markers.first().frame, 150);
    EXPECT_EQ(once.markers.first().name, QStringLiteral("Hook End (5s)"));
    EXPECT_EQ(once.markers.first().color, QStringLiteral("orange"));
    EXPECT_EQ(once.markers.first().note, QStringLiteral("Creator style hook target."));
    // Counts gain effects of exactly 2 dB on one clip, so a repeated run shows up as 2 and an
    // untouched clip as 0. The id must belong to a clip in the timeline passed in, since the clip
    // found is read straight away.
    const auto gains = [](const Timeline& t, const QString& id) {
        const Clip* c = AgentTimelineQuery::findClip(t, id);
        qsizetype n = 0;
        for (const Effect& e : c->details().effects)
            if (e.type == EffectTypeName::audioGain
                && e.parameters.value(QStringLiteral("gain_db")) == CodableValue(2.0))
                ++n;
        return n;
    };
    EXPECT_EQ(gains(once, QStringLiteral("A")), 1);
    EXPECT_EQ(gains(once, QStringLiteral("P")), 0);
    EXPECT_EQ(gains(once, QStringLiteral("L")), 0);
    // Both gains and the marker belong to one step, so a single undo takes back the whole hook.
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Strengthen Hook"));

    // Again: a second gain on each clip, but the marker is already there.
    ASSERT_TRUE(hook().success);
    EXPECT_EQ(gains(current(), QStringLiteral("B")), 2);
    EXPECT_EQ(current().markers.size(), 1);
    EXPECT_EQ(store->undoStack().size(), 2);
    // Undoing once must give the state after the first run, marker included, and undoing again the
    // state before either run.
    store->undo();
    EXPECT_EQ(current(), once);
    store->undo();
    EXPECT_EQ(current(), before);
}

TEST_F(AgentCreator, HookWithNothingInsideOrAHugeThresholdIsBounded)
{
    open({timeline(QStringLiteral("T"), {media(QStringLiteral("A"), 0, 600)})});
    // Seconds are cut to whole ones in the message, 19.9 to 19. The clip ends at frame 600, which
    // is 20 seconds, so rounding up would have pulled it into the hook.
    setThresholds([](LearningThresholds& t) { t.hookDurationSecs = 19.9; });
    const Timeline before = current();
    const AIEditResult none = hook();
    EXPECT_TRUE(none.success);
    EXPECT_EQ(none.message, QStringLiteral("No clips found in the first 19s hook region; nothing was changed."));
    EXPECT_EQ(current(), before);
    EXPECT_TRUE(store->undoStack().isEmpty());

    // Both values lie far beyond what a frame number can hold, and converting such a double to an
    // integer is undefined in C++. The loop therefore checks that the clip still counts as inside
    // the hook and that the marker's frame is positive. The second value runs on the timeline the
    // first one has already edited.
    for (const double seconds : {1e300, std::numeric_limits<double>::infinity()}) {
        setThresholds([&](LearningThresholds& t) { t.hookDurationSecs = seconds; });
        const AIEditResult huge = hook();
        EXPECT_TRUE(huge.success);
        EXPECT_EQ(huge.affectedClipIDs, QList<QString>{QStringLiteral("A")});
        for (const Marker& m : current().markers)
            EXPECT_GT(m.frame, 0);
    }
}

// The expected lanes are 1 for B-roll, -2 for music, -3 for sound effects and 3 for titles. Broll
// goes from 2 to 1, Song from -1 to -2 and Boom from -1 to -3, while Title is already in place.
TEST_F(AgentCreator, RelayerMovesEachClipToItsSemanticLane)
{
    Clip title = connected(QStringLiteral("Title"), 0, 30, QStringLiteral("A"), 3);
    title.type = NLEClipType::title;
    Clip broll = withRole(connected(QStringLiteral("Broll"), 10, 30, QStringLiteral("A"), 2), QStringLiteral("broll"));
    Clip song = withRole(connected(QStringLiteral("Song"), 0, 60, QStringLiteral("A"), -1), QStringLiteral("music"));
    song.type = NLEClipType::audio;
    // An audio clip without a semantic role. Its type alone does not give it a lane, so it has to
    // stay on lane 1 and be reported as skipped.
    Clip stray = connected(QStringLiteral("Stray"), 0, 30, QStringLiteral("A"), 1);
    stray.type = NLEClipType::audio;
    Clip effect = withRole(connected(QStringLiteral("Boom"), 20, 5, QStringLiteral("A"), -1), QStringLiteral("sfx"));
    effect.type = NLEClipType::audio;
    open({timeline(QStringLiteral("T"), {media(QStringLiteral("A"), 0, 60)}, {title, broll, song, stray, effect})});
    const Timeline before = current();

    const AIEditResult result = relayer();
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Auto-Relayer"));
    EXPECT_EQ(result.affectedClipIDs,
              (QList<QString>{QStringLiteral("Broll"), QStringLiteral("Song"), QStringLiteral("Boom")}));
    // Storyline clips are counted too: A comes first among the skipped ones, ahead of the
    // connected clips that stay where they are.
    EXPECT_EQ(result.skippedClipIDs,
              (QList<QString>{QStringLiteral("A"), QStringLiteral("Title"), QStringLiteral("Stray")}));
    EXPECT_EQ(result.message, QStringLiteral("Routed 3 clips to their semantic lane."));
    const Timeline after = current();
    const auto layer = [&](const QString& id) { return AgentTimelineQuery::findClip(after, id)->layerIndex; };
    EXPECT_EQ(layer(QStringLiteral("Broll")), 1);
    EXPECT_EQ(layer(QStringLiteral("Song")), -2);
    EXPECT_EQ(layer(QStringLiteral("Boom")), -3);
    EXPECT_EQ(layer(QStringLiteral("Title")), 3);
    EXPECT_EQ(layer(QStringLiteral("Stray")), 1);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Auto-Relayer"));
    expectUndoRedo(before, after);

    // Everything is in place now.
    const AIEditResult again = relayer();
    // The six are the three clips moved by the first run and the three it skipped.
    // `expectUndoRedo` leaves the edit redone, so this run starts from `after`.
    EXPECT_EQ(again.message, QStringLiteral("All 6 clips already on the right lane."));
    EXPECT_TRUE(again.affectedClipIDs.isEmpty());
    EXPECT_EQ(current(), after);
}

TEST_F(AgentCreator, RelayerOnAnEmptyTimelineSaysAllZero)
{
    open({timeline(QStringLiteral("T"), {})});
    const AIEditResult result = relayer();
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("All 0 clips already on the right lane."));
    // Finishing early on an empty timeline must not leave a transaction open, since later edits
    // would then be held inside it.
    EXPECT_EQ(store->transactionDepth(), 0);
}

} // namespace
