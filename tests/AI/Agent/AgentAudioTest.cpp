/*
 * Sends normalise, denoise and dialogue requests through `run` and checks the reply's message and
 * clip ids against the timeline and the undo stack. A test opens a timeline first, then hands any
 * transcript words and speaker graph to the store's analysis, and runs the request last. Where a
 * request must change nothing, the timeline is copied beforehand and compared afterwards. Expected
 * counts and regions follow from the frame ranges of the clips and words set up in the same test.
 */
#include "AgentFixtures.h"

#include "AI/Agent/AgentTimelineQuery.h"
#include "support/SpokenWords.h"

#include <limits>

using namespace oryn;
using namespace oryn::test;

namespace {

// NaN makes every ordered comparison false, so a range test written as "below the minimum or above
// the maximum" does not catch it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Clip withVolume(Clip c, double volume)
{
    c.editDetails().audio.volume = volume;
    return c;
}

// Gives back copies, so the list stays valid after the timeline passed in is gone. An unknown clip
// id gives an empty list, just as a clip without such an effect does.
QList<Effect> recordsOf(const Timeline& t, const QString& id, const QString& type)
{
    QList<Effect> found;
    if (const Clip* c = AgentTimelineQuery::findClip(t, id))
        for (const Effect& e : c->details().effects)
            if (e.type.name() == type)
                found.append(e);
    return found;
}

// One segment from `start` to `end`, with the label doubling as the id.
PerceptionSpeaker speaker(const QString& label, qint64 start, qint64 end)
{
    PerceptionSpeaker s;
    s.id = label;
    s.label = label;
    SpeakerSegment segment;
    segment.startFrame = start;
    segment.endFrame = end;
    s.segments.append(segment);
    return s;
}

class AgentAudio : public AgentTest {
protected:
    /// A video clip that sounds, a silent title, an audio clip at level 0 and a
    /// music clip below the storyline.
    void openMix(bool protectAll = false)
    {
        Clip v = clip(QStringLiteral("V"), 0, 60);
        Clip t = withVolume(clip(QStringLiteral("T"), 60, 30, NLEClipType::title), 0);
        Clip a = withVolume(clip(QStringLiteral("A"), 90, 30, NLEClipType::audio), 0);
        Clip m = connected(QStringLiteral("M"), 0, 120, QStringLiteral("V"), -2);
        m.type = NLEClipType::audio;
        // The title stays unprotected here. The test that expects "Every audio clip is protected"
        // therefore also shows that a title does not count as an audio clip.
        if (protectAll) {
            v = protectedClip(v);
            a = protectedClip(a);
            m = protectedClip(m);
        }
        open({timeline(QStringLiteral("T"), {v, t, a}, {m})});
    }
};

TEST_F(AgentAudio, NormalisingClipsWithNothingToMeasureChangesNothingAndSaysSo)
{
    // The clips name no media: there is no loudness to bring to the target.
    openMix();
    const Timeline before = current();
    const AIEditResult result = run(AIEditKinds::NormalizeAudio{-14, -1});
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Normalize Audio"));
    // The three are V, A and M. A counts although its level is 0, because it is an audio clip; the
    // title T is left out.
    EXPECT_EQ(result.message, QStringLiteral("Nothing was normalized: 3 with no sound to measure."));
    EXPECT_TRUE(result.affectedClipIDs.isEmpty());
    EXPECT_EQ(current(), before);
    // Equal timelines alone would not reveal a step that changed nothing, so the stack is checked
    // as well.
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(AgentAudio, NothingAudibleOrEverythingProtected)
{
    open({timeline(QStringLiteral("T"), {withVolume(clip(QStringLiteral("V"), 0, 30), 0)})});
    const AIEditResult silent = run(AIEditKinds::NormalizeAudio{-14, -1});
    // Having no candidate at all counts as success, while candidates that cannot be measured or
    // are protected count as failure. A video clip at level 0 is no candidate.
    EXPECT_TRUE(silent.success);
    EXPECT_EQ(silent.message, QStringLiteral("No audio clips to normalize; nothing was changed."));

    openMix(true);
    const Timeline before = current();
    const AIEditResult result = run(AIEditKinds::NormalizeAudio{-14, -1}, true);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Every audio clip is protected; nothing was normalized."));
    EXPECT_TRUE(result.skippedClipIDs.isEmpty());
    EXPECT_EQ(current(), before);
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(AgentAudio, HostileLevelsAreRefusedAndChangeNothing)
{
    openMix();
    const Timeline before = current();
    // 1e300 is finite, so a check for finite numbers alone lets it through; it takes an upper
    // bound to stop it. -0.5 does the same for the lower bound.
    const AIEditType::Payload rows[] = {
        AIEditKinds::NormalizeAudio{kNaN, -1},  AIEditKinds::NormalizeAudio{1e300, -1},
        AIEditKinds::NormalizeAudio{-14, kNaN}, AIEditKinds::DenoiseAudio{{}, 1e300},
        AIEditKinds::DenoiseAudio{{}, -0.5},    AIEditKinds::DenoiseAudio{{}, kNaN},
    };
    for (const auto& payload : rows) {
        const AIEditResult result = run(payload);
        EXPECT_FALSE(result.success);
        EXPECT_TRUE(result.message.endsWith(u'.')) << result.message.toStdString();
        EXPECT_EQ(current(), before);
    }
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(AgentAudio, DenoisingClipsWithNothingToHearChangesNothingAndSaysSo)
{
    // These clips have no media: the named ones (each once, the missing id
    // dropped) are measured, nothing is heard, so nothing is denoised.
    openMix();
    const Timeline before = current();
    const AIEditResult result = run(AIEditKinds::DenoiseAudio{
        {QStringLiteral("A"), QStringLiteral("missing"), QStringLiteral("A"), QStringLiteral("T")}, 0.555});
    EXPECT_FALSE(result.success);
    // The two are A and T: a title counts when it is named, though normalising passes over it.
    EXPECT_EQ(result.message, QStringLiteral("Nothing was denoised: 2 with no sound to denoise."));
    EXPECT_TRUE(result.affectedClipIDs.isEmpty());
    EXPECT_EQ(run(AIEditKinds::DenoiseAudio{{QStringLiteral("missing")}, 0.5}).message,
              QStringLiteral("None of the named clips is on the timeline; nothing was denoised."));
    EXPECT_EQ(current(), before);
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(AgentAudio, DialogueRegionsAreBuiltFromTimelineFrames)
{
    // At 60 fps a second is 60 frames: the second word is within it, the third is not.
    Timeline t = timeline(
        QStringLiteral("T"),
        {clip(QStringLiteral("S"), 0, 60), clip(QStringLiteral("Q"), 60, 120), clip(QStringLiteral("L"), 180, 60)});
    t.frameRate = 60;
    open({t});
    store->analysis().setTranscriptWords({spokenWord(0, 5), spokenWord(50, 55), spokenWord(200, 205)});
    // The level is set away from the request, which carries none; the -20 read back from the
    // effect below shows that the duck takes it from these thresholds.
    setThresholds([](LearningThresholds& th) { th.speechDuckLevelDB = -20; });
    const Timeline before = current();
    const AIEditResult result = run(AIEditKinds::SmartDialogueEdit{});
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Smart Dialogue Edit"));
    // Regions [0, 55) and [200, 205): only Q, from 60 to 180, has no speech.
    EXPECT_EQ(result.message, QStringLiteral("Processed 2 speech regions, ducked 1 non-speech clip."));
    EXPECT_EQ(result.affectedClipIDs, QList<QString>{QStringLiteral("Q")});
    const auto records = recordsOf(current(), QStringLiteral("Q"), QStringLiteral("audio_duck"));
    // Must be an ASSERT: `first()` below may not be called on an empty list.
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().parameters.value(QStringLiteral("duckDB")), CodableValue(-20.0));
    EXPECT_EQ(records.first().parameters.value(QStringLiteral("_name")),
              CodableValue(QStringLiteral("AI Dialogue Duck")));
    expectUndoRedo(before, current());
}

TEST_F(AgentAudio, DialogueRegionEdgeCases)
{
    // In the second row neighbouring words are all 10 frames apart (5 to 15, 20 to 30, 35 to 45),
    // so a rule on that distance alone would join all four or none. The expected regions are [0,
    // 35) and [45, 50): only that split leaves B, from 35 to 45, without speech.
    struct Row {
        const char* name;
        QList<TranscriptWord> words;
        QList<Clip> storyline;
        QString message;
        QList<QString> ducked;
    } rows[] = {
        {"no words: every audible clip is ducked",
         {},
         {clip(QStringLiteral("A"), 0, 30), clip(QStringLiteral("B"), 30, 30)},
         QStringLiteral("Processed 0 speech regions, ducked 2 non-speech clips."),
         {QStringLiteral("A"), QStringLiteral("B")}},
        {"the gap is measured from the region's end, not the previous word",
         {spokenWord(0, 5), spokenWord(15, 20), spokenWord(30, 35), spokenWord(45, 50)},
         {clip(QStringLiteral("A"), 0, 10), clip(QStringLiteral("B"), 35, 10), clip(QStringLiteral("C"), 45, 30)},
         QStringLiteral("Processed 2 speech regions, ducked 1 non-speech clip."),
         {QStringLiteral("B")}},
        {"one word is one region",
         {spokenWord(100, 110)},
         {clip(QStringLiteral("A"), 0, 100), clip(QStringLiteral("B"), 100, 30)},
         QStringLiteral("Processed 1 speech region, ducked 1 non-speech clip."),
         {QStringLiteral("A")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        open({timeline(QStringLiteral("T"), row.storyline)});
        // Set for each row, the empty list included, so no row depends on the words of the one
        // before.
        store->analysis().setTranscriptWords(row.words);
        const AIEditResult result = run(AIEditKinds::SmartDialogueEdit{});
        EXPECT_EQ(result.message, row.message);
        // Ranges are half-open: in the last row A ends at 100, where the word begins, and is
        // ducked. B runs to 130 and the word only to 110, yet that partial overlap is enough to
        // spare it.
        EXPECT_EQ(result.affectedClipIDs, row.ducked);
    }
}

TEST_F(AgentAudio, IsolatingASpeakerKeepsOnlyTheirSpeechUnducked)
{
    Clip music = connected(QStringLiteral("M"), 100, 50, QStringLiteral("GAP"), -2);
    music.type = NLEClipType::audio;
    open({timeline(QStringLiteral("T"),
                   {clip(QStringLiteral("CA"), 0, 60), clip(QStringLiteral("GAP"), 60, 140),
                    clip(QStringLiteral("CB"), 200, 60), protectedClip(clip(QStringLiteral("P"), 260, 40))},
                   {music})});
    store->analysis().setTranscriptWords(
        {spokenWord(0, 20), spokenWord(30, 50), spokenWord(200, 220), spokenWord(230, 250)});
    PerceptionGraph graph;
    graph.timelineID = current().id;
    graph.speakers = {speaker(QStringLiteral("Speaker A"), 0, 60), speaker(QStringLiteral("Speaker B"), 200, 260)};
    // Comes after `open`, so the mutation count passed along belongs to the timeline the graph
    // describes.
    store->analysis().setPerceptionGraph(graph, store->mutationCount());

    // The name is given in lower case and still finds "Speaker A". The words at 0 and 30 fall in
    // that speaker's segment and form the one region; those from 200 on belong to the other
    // speaker and spare nothing.
    AIEditResult result = run(AIEditKinds::SmartDialogueEdit{QStringLiteral("speaker a")}, true);
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.message, QStringLiteral("Processed 1 speech region, ducked 3 non-speech clips."));
    // A's clip is left alone; B's, the empty stretch and the music are ducked; the
    // protected clip is not touched.
    EXPECT_EQ(result.affectedClipIDs,
              (QList<QString>{QStringLiteral("GAP"), QStringLiteral("CB"), QStringLiteral("M")}));
    EXPECT_TRUE(recordsOf(current(), QStringLiteral("CA"), QStringLiteral("audio_duck")).isEmpty());
    EXPECT_TRUE(recordsOf(current(), QStringLiteral("P"), QStringLiteral("audio_duck")).isEmpty());
    // Takes the ducks off again, so the next request starts from the same clips as the first.
    store->undo();

    result = run(AIEditKinds::SmartDialogueEdit{QStringLiteral("Speaker C")});
    // A speaker nobody matches leaves no region, so all five clips are ducked. P is among them:
    // this run omits the second argument given above, where P was left alone.
    EXPECT_EQ(result.message, QStringLiteral("Processed 0 speech regions, ducked 5 non-speech clips."));
}

} // namespace
