#include "AI/Agent/KeywordRouter.h"
#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentResults.h"
#include "AgentFixtures.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/RecordedCommand.h"

using namespace oryn;
using namespace oryn::test;

namespace {

int ruleOf(const char* query)
{
    return KeywordRouter::match(QString::fromUtf8(query), 30).rule;
}

TEST(KeywordRouter, EachRuleHasItsTriggersAndTheFirstMatchDecides)
{
    const std::pair<const char*, int> rows[] = {
        {"Remove silent pauses", 1},
        {"delete the silence", 1},
        {"cut pauses", 1},
        {"strip silences please", 1},
        {"Clean up silent parts", 1},
        {"add b-roll", 2},
        {"broll here", 2},
        {"some B roll", 2},
        {"generate chapters", 3},
        {"add chapter here", 3},
        {"chapter markers please", 3},
        {"sync to the beat", 4},
        {"sync with music", 4},
        {"sync the rhythm", 4},
        {"Caption this", 5},
        {"subtitles by phrase", 5},
        {"transcribe the talk", 6},
        {"Trim to 60 seconds", 7},
        {"cut to 1:30", 7},
        {"shorten to 2 min", 7},
        {"reverse clip order", 8},
        {"reverse the order", 8},
        {"color match scene clip-7", 9},
        {"phase4 low_quality_clip_warnings", 10},
        {"relayer everything", 11},
        {"organize lanes", 11},
        {"layer cleanup", 11},
        {"edit like clean tech", 12},
        {"style like someone", 12},
        {"edit as Tech Reviews", 12},
        {"find highlights", 13},
        {"best moments", 13},
        {"recommend music", 14},
        {"what music fits", 14},
        {"music style", 14},
        {"strengthen hook", 15},
        {"punch up the intro", 15},
        {"make the hook come first", 15},
        {"music presence", 16},
        {"how much music is there", 16},
        {"music level", 16},
        {"clear style", 17},
        {"reset style", 17},
        {"clear creator", 17},
        {"creator library", 18},
        {"show creator styles", 18},
        {"Score my edit", 19},
        {"quality check", 19},
        {"rate the quality", 19},
        {"Duck music", 20},
        {"fix audio under the music", 20},
        {"make social cutdown", 21},
        {"shorts please", 21},
        {"scene detection", 22},
        {"detect scenes", 22},
        {"suggest titles", 23},
        {"add title card", 23},
        {"find duplicates", 24},
        {"same clip twice", 24},
        {"Check continuity", 25},
        {"jump cuts", 25},
        {"quality warning", 26},
        {"blurry shots", 26},
        {"audio cleanup", 27},
        {"fix audio chain", 27},
        {"fix white balance", 28},
        {"color cast", 28},
        {"voiceover timing", 29},
        {"narration timing", 29},
        {"Make me a thumbnail", 30},
        {"best frame", 30},
        {"", 31},
        {"do something nice", 31},
        // The orders that decide between rules.
        {"quality check of low quality clips", 19},
        {"sync and recommend music", 4},
        {"fix audio chain and music", 20},
        {"trim to 5", 31},
        {"trim to 5 and reverse clips", 8},
    };
    for (const auto& [query, rule] : rows) {
        SCOPED_TRACE(query);
        EXPECT_EQ(ruleOf(query), rule);
    }
}

TEST(KeywordRouter, FeatureCommandsComeBeforeTheKeywordRules)
{
    const std::pair<const char*, const char*> rows[] = {
        {"phase4 silence_filler_detection", "silence_filler_detection"},
        {"phase4 auto_broll_insertion_suggestions", "auto_broll_insertion_suggestions"},
        {"phase4 beat_synced_cut_suggestions", "beat_synced_cut_suggestions"},
        {"phase4 caption_styling_placement_optimization", "caption_styling_placement_optimization"},
        {"phase4 Low_Quality_Clip_Warnings", "low_quality_clip_warnings"},
        {"phase4 all features", "all features"},
    };
    for (const auto& [query, id] : rows) {
        SCOPED_TRACE(query);
        const KeywordRoute route = KeywordRouter::match(QString::fromUtf8(query), 30);
        EXPECT_EQ(route.rule, 10);
        EXPECT_EQ(route.featureID, QString::fromUtf8(id));
    }
    // Named features become their feature command, which is read as one.
    const KeywordRoute forwarded = KeywordRouter::match(QStringLiteral("Check continuity"), 30);
    EXPECT_EQ(forwarded.forwardedName, QStringLiteral("Continuity Issue Detection"));
    EXPECT_EQ(forwarded.forwardedCommand, QStringLiteral("phase4 continuity_issue_detection"));
    EXPECT_EQ(KeywordRouter::match(forwarded.forwardedCommand, 30).featureID,
              QStringLiteral("continuity_issue_detection"));
}

TEST(KeywordRouter, PausesAreRemovedOnlyWhenAskedTo)
{
    for (const char* query : {"pause playback", "don't remove pauses", "do not cut the silence", "keep the pauses",
                              "silent film look", "Don\u2019t delete silent parts"}) {
        SCOPED_TRACE(query);
        EXPECT_NE(ruleOf(query), 1);
    }
    EXPECT_EQ(ruleOf("pause playback"), 31);
    EXPECT_EQ(ruleOf("Remove silent pauses"), 1);
}

TEST(KeywordRouter, CreatorNamesAreCutAtTheWordAs)
{
    EXPECT_EQ(KeywordRouter::match(QStringLiteral("Edit like Tech Reviews Daily"), 30).creatorName,
              QStringLiteral("tech reviews daily"));
    EXPECT_EQ(KeywordRouter::match(QStringLiteral("edit as Casey Vlogs"), 30).creatorName,
              QStringLiteral("casey vlogs"));
    EXPECT_EQ(KeywordRouter::match(QStringLiteral("edit like Fast Cast"), 30).creatorName, QStringLiteral("fast cast"));
}

TEST(KeywordRouter, TheNoMatchMessageEchoesTheQuery)
{
    EXPECT_EQ(KeywordRouter::noMatchMessage(QStringLiteral("trim to 5")),
              QStringLiteral("Could not interpret: \"trim to 5\". Try: \"Find highlights\", \"Strengthen hook\", "
                             "\"Recommend music\", \"Remove silent pauses\", \"Trim to 60 seconds\", \"Edit like clean "
                             "tech\", \"Duck music\", \"Score my edit\", \"Music presence\", \"Clear style\", \"Social "
                             "cutdown\", \"Scene segmentation\", \"Suggest title cards\", \"Detect duplicates\", "
                             "\"Check continuity\", \"Low quality warnings\", \"Audio cleanup chain\", \"Fix white "
                             "balance\", \"Voiceover timing\", or \"phase4 <feature>\"."));
    EXPECT_TRUE(
        KeywordRouter::noMatchMessage(QString()).startsWith(QStringLiteral("Could not interpret: \"\". Try: ")));
}

TEST(KeywordRouter, HostileTextStaysBounded)
{
    QString huge(1024 * 1024, u'a');
    huge += QStringLiteral(" trim to 45 sec \u0001\u0000 ");
    EXPECT_EQ(KeywordRouter::match(huge, 30).rule, 7);
    EXPECT_EQ(KeywordRouter::match(QString(1024 * 1024, u'9'), 30).rule, 31);
}

// ---- through the agent

class KeywordRouterAgent : public AgentTest {
protected:
    void SetUp() override
    {
        AgentTest::SetUp();
        Clip music = withRole(clip(QStringLiteral("M"), 0, 75, NLEClipType::audio), QStringLiteral("music"));
        music.layerIndex = -1;
        open({timeline(QStringLiteral("T"),
                       {clip(QStringLiteral("A"), 0, 100), clip(QStringLiteral("B"), 100, 100),
                        clip(QStringLiteral("C"), 200, 100)},
                       {music})});
    }
    AIEditResult say(const QString& text)
    {
        AIEditIntent intent = intentOf(text, AIEditKinds::NaturalLanguage{text});
        intent.naturalLanguageQuery = text;
        return run(intent);
    }
};

TEST_F(KeywordRouterAgent, RefusalsEchoTheQueryAndChangeNothing)
{
    const Timeline before = current();
    const std::pair<const char*, const char*> rows[] = {
        {"add b-roll", "B-roll insertion requires asset selection. Use the media library to choose B-roll clips."},
        {"Transcribe it",
         "Transcription requires audio analysis. Open the AI Inspector \u2192 Readiness tab and tap 'Transcribe'."},
        {"Caption this", "No transcript available. Run transcription first via the AI Inspector."},
    };
    for (const auto& [query, message] : rows) {
        SCOPED_TRACE(query);
        const AIEditResult result = say(QString::fromUtf8(query));
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.appliedCommandName, QString::fromUtf8(query));
        EXPECT_EQ(result.message, QString::fromUtf8(message));
    }
    const AIEditResult playback = say(QStringLiteral("pause playback"));
    EXPECT_FALSE(playback.success);
    EXPECT_EQ(playback.message, KeywordRouter::noMatchMessage(QStringLiteral("pause playback")));
    EXPECT_EQ(current(), before);
    EXPECT_FALSE(store->canUndo());
}

TEST_F(KeywordRouterAgent, EditsRunTheirOperationAsOneNamedStep)
{
    const Timeline before = current();
    const AIEditResult reversed = say(QStringLiteral("Reverse clip order"));
    ASSERT_TRUE(reversed.success) << reversed.message.toStdString();
    QList<QString> order;
    for (const Clip& c : current().primaryStoryline)
        order << c.id;
    EXPECT_EQ(order, (QList<QString>{"C", "B", "A"}));
    ASSERT_EQ(store->undoStack().size(), 1);

    const AIEditResult trimmed = say(QStringLiteral("Trim to 5 sec"));
    ASSERT_TRUE(trimmed.success) << trimmed.message.toStdString();
    EXPECT_EQ(store->undoStack().size(), 2);
    EXPECT_LE(current().durationFrames, 150 + 1);
    store->undo();
    store->undo();
    EXPECT_EQ(current(), before);
}

TEST_F(KeywordRouterAgent, ReportsReadTheStylesAndChangeNothing)
{
    setThresholds([](LearningThresholds& t) { t.musicPresenceTarget = 0.4; });
    const AIEditResult presence = say(QStringLiteral("Music presence"));
    EXPECT_TRUE(presence.success);
    EXPECT_EQ(presence.appliedCommandName, QStringLiteral("Music Presence Check"));
    EXPECT_EQ(presence.message,
              QStringLiteral("Creator style targets 40% music presence; current: 25%. Add 15% "
                             "more background music to reach the style target."));

    const AIEditResult summary = say(QStringLiteral("show creator library"));
    EXPECT_TRUE(summary.success);
    EXPECT_TRUE(summary.message.startsWith(QStringLiteral("Creator Style Library has ")));

    ASSERT_TRUE(learning->thresholdOverride().has_value());
    const AIEditResult cleared = say(QStringLiteral("Clear style"));
    EXPECT_TRUE(cleared.success);
    EXPECT_EQ(cleared.message, QStringLiteral("Creator style override cleared. Learning module defaults restored."));
    EXPECT_FALSE(learning->thresholdOverride().has_value());
    EXPECT_FALSE(store->canUndo());
}

TEST_F(KeywordRouterAgent, FeatureCommandsNeverRunAKeywordRule)
{
    const Timeline before = current();
    // Without a transcript the filler feature says so; rule 1 would have removed clips.
    const AIEditResult fillers = say(QStringLiteral("phase4 silence_filler_detection"));
    EXPECT_FALSE(fillers.success);
    EXPECT_EQ(fillers.message, QStringLiteral("No transcript words provided for filler removal."));
    const AIEditResult continuity = say(QStringLiteral("Check continuity"));
    EXPECT_TRUE(continuity.success);
    EXPECT_EQ(continuity.appliedCommandName, QStringLiteral("Continuity Issue Detection"));
    EXPECT_EQ(continuity.message, QStringLiteral("No analysis data. Run Analyze Project first."));
    const AIEditResult broll = say(QStringLiteral("phase4 auto_broll_insertion_suggestions"));
    // Nothing long enough to suggest B-roll over: it says that nothing changed.
    EXPECT_TRUE(broll.success);
    EXPECT_EQ(broll.appliedCommandName, QStringLiteral("Auto B-Roll Insertion Suggestions"));
    EXPECT_EQ(broll.message, QStringLiteral("No long-enough video clips for B-roll suggestions; nothing was changed."));
    EXPECT_EQ(current(), before);
    EXPECT_FALSE(store->canUndo());
}

TEST_F(KeywordRouterAgent, CreatorRulesRunTheirOperationsUnderTheirNames)
{
    const std::pair<const char*, const char*> rows[] = {
        {"relayer everything", "Auto-Relayer"},
        {"find highlights", "Detect Highlights"},
        {"recommend music", "Music Style Recommendation"},
        {"strengthen hook", "Strengthen Hook"},
        {"Make me a thumbnail", "Make me a thumbnail"},
    };
    for (const auto& [query, name] : rows) {
        SCOPED_TRACE(query);
        const AIEditResult result = say(QString::fromUtf8(query));
        EXPECT_NE(result.message, QStringLiteral("This build cannot make this AI edit."));
        EXPECT_NE(result.message, KeywordRouter::noMatchMessage(QString::fromUtf8(query)));
        if (result.success) {
            EXPECT_EQ(result.appliedCommandName, QString::fromUtf8(name)) << result.message.toStdString();
        }
    }
}

TEST_F(KeywordRouterAgent, AnInspiredEditFollowsTheNamedCreator)
{
    const QString id =
        styles->addChannel(QStringLiteral("Quillwort Kitchen"), QStringLiteral("@quillwort"), ChannelNiche::cooking);
    ASSERT_FALSE(id.isEmpty());
    for (const char* query : {"Edit like Quillwort Kitchen Daily", "edit as quillwort", "style like QUILLWORT"}) {
        SCOPED_TRACE(query);
        const AIEditResult result = say(QString::fromUtf8(query));
        ASSERT_TRUE(result.success) << result.message.toStdString();
        EXPECT_EQ(result.appliedCommandName, QStringLiteral("Inspired Edit: Quillwort Kitchen"));
        // The style's edits are applied, not staged for review: the message says so.
        EXPECT_TRUE(result.message.startsWith(QStringLiteral("Applied Quillwort Kitchen style: "))
                    || result.message == QStringLiteral("Quillwort Kitchen style found nothing to change."))
            << result.message.toStdString();
        EXPECT_FALSE(result.message.contains(QStringLiteral("staged")));
    }
    const Timeline before = current();
    const qsizetype stepsBefore = store->undoStack().size();
    const AIEditResult missing = say(QStringLiteral("edit like xyzzy plover"));
    EXPECT_FALSE(missing.success);
    EXPECT_EQ(missing.appliedCommandName, QStringLiteral("edit like xyzzy plover"));
    EXPECT_EQ(missing.message,
              QStringLiteral("Creator not found: \"xyzzy plover\". Open Creator Style Library "
                             "(Ctrl+K \u2192 creator style) to see all available profiles."));
    const AIEditResult empty = say(QStringLiteral("edit like"));
    EXPECT_FALSE(empty.success);
    EXPECT_EQ(current(), before);
    EXPECT_EQ(store->undoStack().size(), stepsBefore);
}

TEST_F(KeywordRouterAgent, ChapterMarkersGoAtSceneStartsNotMarkedYet)
{
    const AIEditResult none = say(QStringLiteral("generate chapters"));
    EXPECT_FALSE(none.success);
    EXPECT_EQ(none.message,
              QStringLiteral("No scene data available. Run 'Analyze Timeline' first to detect scene boundaries."));

    Timeline marked = current();
    Marker blue;
    blue.id = QStringLiteral("m1");
    blue.frame = 120;
    blue.color = QStringLiteral("blue");
    Marker red = blue;
    red.id = QStringLiteral("m2");
    red.frame = 300;
    red.color = QStringLiteral("red");
    marked.markers = {blue, red};
    store->execute(
        std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Markers"), current(), marked, false));
    PerceptionGraph graph;
    graph.scenes = {{QStringLiteral("s1"), 0, 120, QStringLiteral("Intro"), std::nullopt},
                    {QStringLiteral("s2"), 120, 300, QStringLiteral("Middle"), std::nullopt},
                    {QStringLiteral("s3"), 300, 400, QString(), std::nullopt}};
    store->analysis().setPerceptionGraph(graph, store->mutationCount());
    const Timeline before = current();

    const AIEditResult added = say(QStringLiteral("add chapter markers"));
    ASSERT_TRUE(added.success);
    EXPECT_EQ(added.appliedCommandName, QStringLiteral("Generate Chapters"));
    EXPECT_EQ(added.message, QStringLiteral("Added 1 chapter marker at scene boundaries."));
    ASSERT_EQ(added.affectedClipIDs.size(), 1);
    ASSERT_EQ(current().markers.size(), 3);
    const Marker made = current().markers.last();
    EXPECT_EQ(made.frame, 300);
    EXPECT_EQ(made.name, QStringLiteral("Chapter 3"));
    EXPECT_EQ(made.id, added.affectedClipIDs.first());
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Generate Chapters"));

    const AIEditResult again = say(QStringLiteral("add chapter markers"));
    EXPECT_TRUE(again.success);
    EXPECT_EQ(again.message,
              QStringLiteral("Chapter markers already exist at all scene boundaries; nothing was changed."));
    store->undo();
    EXPECT_EQ(current(), before);
}

TEST_F(KeywordRouterAgent, ClipsSnapToTheBeatNearestToWhereThePreviousEnds)
{
    const AIEditResult none = say(QStringLiteral("sync to the beat"));
    EXPECT_FALSE(none.success);
    EXPECT_EQ(none.message, QStringLiteral("No beat markers detected. Use Rorer Azar Ozovi to analyze music first."));

    Timeline t = timeline(
        QStringLiteral("T2"),
        {clip(QStringLiteral("A"), 0, 48), clip(QStringLiteral("B"), 50, 48), clip(QStringLiteral("C"), 110, 48)});
    t.frameRate = 24;
    open({t});
    store->setBeatMarkerFrames({0, 48, 96});
    const Timeline before = current();
    const AIEditResult snapped = say(QStringLiteral("Sync clips to the beat"));
    ASSERT_TRUE(snapped.success) << snapped.message.toStdString();
    EXPECT_EQ(snapped.appliedCommandName, QStringLiteral("Beat Sync"));
    EXPECT_EQ(snapped.message, QStringLiteral("Snapped 2 clips to nearest beat marker."));
    EXPECT_EQ(snapped.affectedClipIDs, (QList<QString>{"A", "B"}));
    // C is 14 frames from beat 96, outside the tolerance of 12: not snapped (the
    // store's storyline rules then place it after B).
    QList<qint64> starts;
    for (const Clip& c : current().primaryStoryline)
        starts << c.timelineStartFrame;
    EXPECT_EQ(starts.mid(0, 2), (QList<qint64>{0, 48}));
    store->undo();
    EXPECT_EQ(current(), before);
}

TEST_F(KeywordRouterAgent, ALockedClipNeitherMovesNorAdvancesTheCursor)
{
    Clip locked = clip(QStringLiteral("L"), 0, 200);
    ClipConstraints constraints;
    constraints.locked = true;
    locked.editDetails().constraints = constraints;
    open({timeline(QStringLiteral("T3"), {locked, clip(QStringLiteral("B"), 200, 30)})});
    // Nearest to the cursor 0 is beat 5, which is far from B's start: had the
    // locked clip advanced the cursor to 200, beat 195 would have been taken.
    store->setBeatMarkerFrames({5, 195});
    const AIEditResult result = say(QStringLiteral("sync to beat"));
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Snapped 0 clips to nearest beat marker."));
    EXPECT_TRUE(result.affectedClipIDs.isEmpty());
    EXPECT_EQ(current().primaryStoryline.at(0).timelineStartFrame, 0);
}

// Records the colour match it is asked for instead of analysing media.
class ColorMatchSpy : public AgentEditOperations {
public:
    using AgentEditOperations::prepare;
    QFuture<AgentApply> prepare(const AIEditKinds::ColorMatch& edit, const AgentRequest& request) override
    {
        asked = edit;
        intentName = request.intent.humanReadableName;
        respected = request.intent.respectProtectedRegions;
        return AgentResults::ready(AgentResults::success(request.intent.humanReadableName, QStringLiteral("spied")));
    }
    std::optional<AIEditKinds::ColorMatch> asked;
    QString intentName;
    bool respected = false;
};

TEST_F(KeywordRouterAgent, SceneColorMatchTakesTheClipsOfTheSourcesScene)
{
    auto spy = std::make_shared<ColorMatchSpy>();
    agent->setOperations(spy);
    PerceptionGraph graph;
    graph.scenes = {{QStringLiteral("s1"), 0, 200, QStringLiteral("One"), std::nullopt},
                    {QStringLiteral("s2"), 200, 300, QStringLiteral("Two"), std::nullopt}};
    store->analysis().setPerceptionGraph(graph, store->mutationCount());

    const AIEditResult inScene = say(QStringLiteral("Color match scene B"));
    EXPECT_TRUE(inScene.success);
    ASSERT_TRUE(spy->asked);
    EXPECT_EQ(spy->asked->sourceClipID, QStringLiteral("B"));
    EXPECT_EQ(spy->asked->targetClipIDs, (QList<QString>{"A"}));
    EXPECT_EQ(spy->intentName, QStringLiteral("Match Scene Color"));
    EXPECT_TRUE(spy->respected);

    // Alone in its scene: every other storyline clip.
    spy->asked.reset();
    say(QStringLiteral("color match scene C"));
    ASSERT_TRUE(spy->asked);
    EXPECT_EQ(spy->asked->targetClipIDs, (QList<QString>{"A", "B"}));

    // No such clip and no scene: every other clip too; the id keeps its case.
    spy->asked.reset();
    say(QStringLiteral("color match scene  a  "));
    ASSERT_TRUE(spy->asked);
    EXPECT_EQ(spy->asked->sourceClipID, QStringLiteral("a"));
    EXPECT_EQ(spy->asked->targetClipIDs, (QList<QString>{"A", "B", "C"}));

    open({timeline(QStringLiteral("T1"), {clip(QStringLiteral("Only"), 0, 100)})});
    agent->setOperations(spy);
    const AIEditResult alone = say(QStringLiteral("color match scene Only"));
    EXPECT_TRUE(alone.success);
    EXPECT_EQ(alone.message, QStringLiteral("No other clips in this scene to match color; nothing was changed."));
}

} // namespace
