// Typed AI commands on a small real project: each toast, banner and undo step
// says what the edit did to the timeline, numbers and clips the user typed win,
// and an edit that changes nothing records no step and says why.

#include "AITruthFixture.h"
#include "Core/Models/Effects/EffectTypeName.h"

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

// Each test sends typed commands through the fixture and compares what the user is told with the
// timeline and the undo stack. toastOf takes a command through the router and hands back the
// finished AIEditResult, while bannerOf takes it through the in-house workflow and hands back the
// banner text. Most tests keep a copy of the timeline right after openProject, so that one undo
// can be shown to bring it back exactly. Where the language model has to read a command, its reply
// must be scripted before the command is sent.
class AIToastTruth : public test::AITruthTest {
protected:
    /// The loudness targets of the AI records on the timeline, one per clip that has one.
    QList<double> normalizeTargets()
    {
        QList<double> targets;
        // The loop below takes the addresses of two lists inside this timeline, so it needs a name
        // that outlives the loop.
        const Timeline t = timeline();
        // Storyline clips come first and the music bed last. A clip without the effect adds no
        // entry, so a list of five means all five clips carry a target.
        for (const ClipList* list : {&t.primaryStoryline, &t.connectedClips})
            for (const Clip& c : *list)
                for (const Effect& e : c.details().effects)
                    if (e.type == EffectTypeName::audioNormalize)
                        targets << *e.parameters.value(u"targetLUFS"_s).asDouble();
        return targets;
    }
    // A clip with no stored speed plays at normal speed, so a missing value counts as 1.0.
    double speedOf(const QString& id) { return clipWithID(id).details().speed.value_or(1.0); }
    qint64 fadeInOf(const QString& id) { return clipWithID(id).details().audio.fadeInFrames; }
};

TEST_F(AIToastTruth, ATypedLoudnessWinsOverTheLearnedOneInOneAIStepNamedForLoudness)
{
    // Starting from the resolved thresholds and changing one field leaves the other thresholds as
    // they were.
    LearningThresholds learned = learning.resolveThresholds();
    // -15 differs from both typed targets, so a result of -15 shows the learned value was used and
    // -14 or -16 shows the typed one won.
    learned.loudnessTargetDB = -15;
    learning.setThresholdOverride(learned);
    struct Case {
        const char* command;
        double target;
        const char* banner;
    };
    // The second command leaves out the minus sign and must still be read as -16. Five clips are
    // the four on the storyline plus the music bed.
    const Case cases[] = {
        {"normalize audio to -14 lufs", -14, "Normalized 5 clips to -14 LUFS (peak: -1.0 dBTP)."},
        {"normalize audio to 16 LUFS", -16, "Normalized 5 clips to -16 LUFS (peak: -1.0 dBTP)."},
        // Nothing typed: the learned target.
        {"normalize audio", -15, "Normalized 5 clips to -15 LUFS (peak: -1.0 dBTP)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        openProject();
        const Timeline before = timeline();
        EXPECT_EQ(bannerOf(QString::fromUtf8(c.command)), QString::fromUtf8(c.banner));
        ASSERT_EQ(steps(), 1);
        EXPECT_EQ(lastStep(), u"Normalize Audio"_s);
        EXPECT_TRUE(lastStepIsAI());
        EXPECT_EQ(normalizeTargets(), QList<double>(5, c.target));
        // A single undo has to restore all five clips, which fails if the edit was spread over
        // several steps.
        store().undo();
        EXPECT_EQ(timeline(), before);
    }

    // The measuring pass of the built-in grammar takes the typed number too.
    openProject();
    // Only the start of this message is compared. Two clips are named and three are counted, which
    // again makes five.
    const AIEditResult measured = toastOf(u"normalize to -18 lufs"_s);
    EXPECT_EQ(measured.appliedCommandName, u"Normalize Loudness"_s);
    EXPECT_TRUE(measured.message.startsWith(
        u"Volume normalized to -18 LUFS target on 5 clips: Intro, Beach and 3 more clips."_s))
        << measured.message.toStdString();
    ASSERT_EQ(steps(), 1);
    // The step name carries the target, while the applied command name above does not.
    EXPECT_EQ(lastStep(), u"Normalize Loudness -18 LUFS"_s);
}

TEST_F(AIToastTruth, ClipsTheCommandNamesWinOverTheSelectionAndTheToastCountsWhatChanged)
{
    struct Case {
        const char* command;
        QList<QString> changed;
        const char* message;
    };
    // An empty list of changed clips marks a command that must be refused. Clip numbers count from
    // one along the storyline, so "clip 2" is c2, the last clip is c4 and the music bed is not
    // among the 4 clips reported. "speed up by 2x" is refused because openProject clears the
    // selection.
    const Case cases[] = {
        {"speed up clip 2 by 2x", {u"c2"_s}, "Set 1 clip to 2.0\u00D7 speed: Beach."},
        {"speed up the third clip by 2x", {u"c3"_s}, "Set 1 clip to 2.0\u00D7 speed: Interview."},
        {"speed up clip 9 by 2x", {}, "There is no clip 9: the timeline has 4 clips; nothing was changed."},
        {"speed up by 2x", {}, "Select a clip or name one (\"clip 2\", \"the first clip\"); nothing was changed."},
        {"fade in the first clip", {u"c1"_s}, "Fades applied to 1 clip (6 frames): Intro."},
        {"fade in the last clip", {u"c4"_s}, "Fades applied to 1 clip (6 frames): Outro."},
        {"fade in the clip called Beach", {u"c2"_s}, "Fades applied to 1 clip (6 frames): Beach."},
        {"fade in the clip that says Goodbye", {}, "No clip is named or says \"Goodbye\"; nothing was changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        openProject();
        const Timeline before = timeline();
        const AIEditResult result = toastOf(QString::fromUtf8(c.command));
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
        EXPECT_EQ(result.success, !c.changed.isEmpty());
        EXPECT_EQ(result.affectedClipIDs, c.changed);
        EXPECT_EQ(steps(), c.changed.isEmpty() ? 0 : 1);
        // The first word of the command decides which property the loop below reads: speed, or
        // else the fade-in length.
        const bool speed = QByteArrayView(c.command).startsWith("speed");
        // All four storyline clips are read, not just the named one. For "clip 2" at 2x, c2 must
        // be at 2.0 and c1, c3 and c4 still at 1.0, so an edit that spills onto a neighbour fails.
        for (const QString& id : {u"c1"_s, u"c2"_s, u"c3"_s, u"c4"_s}) {
            if (speed)
                EXPECT_EQ(speedOf(id), c.changed.contains(id) ? 2.0 : 1.0) << id.toStdString();
            else
                EXPECT_EQ(fadeInOf(id), c.changed.contains(id) ? 6 : 0) << id.toStdString();
        }
        // A refused command recorded no step, so there is nothing of its own to undo.
        if (!c.changed.isEmpty()) {
            store().undo();
            EXPECT_EQ(timeline(), before);
        }
    }

    // Asked again, the clip already plays at that speed: no step, and the toast says so.
    openProject();
    toastOf(u"speed up clip 2 by 2x"_s);
    const AIEditResult again = toastOf(u"speed up clip 2 by 2x"_s);
    EXPECT_FALSE(again.success);
    EXPECT_EQ(again.message, u"The clip already plays at 2.0\u00D7 speed; nothing was changed."_s);
    // The one step is that of the first request; the repeat must not add a second.
    EXPECT_EQ(steps(), 1);
}

TEST_F(AIToastTruth, ATitleCardSaysTheWordsAskedFor)
{
    // The second command gives no words, and the card is then expected to say "Film".
    for (const auto& [command, words] :
         {std::pair{"add a title card that says Welcome", "Welcome"}, std::pair{"add title card", "Film"}}) {
        SCOPED_TRACE(command);
        openProject();
        // Counted after opening, so the check below measures only what the command adds.
        const qsizetype stepsBefore = steps();
        EXPECT_EQ(bannerOf(QString::fromUtf8(command)),
                  u"Added \""_s + QString::fromUtf8(words) + u"\" title card at the start."_s);
        // The card must come before the music bed in the connected list; if the bed were first,
        // the type check would fail.
        const Clip card = timeline().connectedClips.first();
        EXPECT_EQ(card.type, NLEClipType::title);
        EXPECT_EQ(card.details().titleText, QString::fromUtf8(words));
        EXPECT_EQ(steps(), stepsBefore + 1);
        EXPECT_EQ(lastStep(), u"Add Title Card"_s);
        EXPECT_TRUE(lastStepIsAI());
    }
}

TEST_F(AIToastTruth, ATrimSaysTheLengthTheTimelineReallyHas)
{
    openProject();
    const Timeline before = timeline();
    const AIEditResult result = toastOf(u"trim to 5 seconds"_s);
    EXPECT_EQ(result.appliedCommandName, u"Trim to Duration"_s);
    // 5 seconds at 30 fps are 150 frames, cut down from 240.
    EXPECT_EQ(result.message, u"Trimmed timeline to 150 frames (5.0 s)."_s);
    // The music bed would otherwise hold the programme at 8 s.
    EXPECT_EQ(timeline().durationFrames, 150);
    const Clip bed = clipWithID(u"m1"_s);
    EXPECT_EQ(bed.timelineStartFrame + bed.durationFrames, 150);
    ASSERT_EQ(steps(), 1);
    EXPECT_EQ(lastStep(), u"Trim to Duration"_s);
    EXPECT_TRUE(lastStepIsAI());
    store().undo();
    EXPECT_EQ(timeline(), before);
}

TEST_F(AIToastTruth, AResequenceSaysSoOnlyWhenTheOrderChanged)
{
    // The project is opened once, before the loop, so each case starts from the order the previous
    // one left.
    openProject();
    const QString text = u"put the clips in a better order"_s;
    struct Case {
        const char* reply;
        const char* message;
        QList<QString> order;
        // A running total over the cases, not the steps of one case.
        qsizetype steps;
    };
    // The first reply names no clips, so the order stays. The second reverses all four. The third
    // starts from c4, c3, c2, c1 and only swaps the last two, hence "2 clips".
    const Case cases[] = {
        {R"({"intent":"resequence","confidence":0.9,"friendly_summary":"Reorder the clips"})",
         "The clips are already in that order; nothing was changed.",
         {u"c1"_s, u"c2"_s, u"c3"_s, u"c4"_s},
         0},
        {R"({"intent":"resequence","params":{"clip_ids":["c4","c3","c2","c1"]},"confidence":0.9})",
         "Resequenced 4 clips.",
         {u"c4"_s, u"c3"_s, u"c2"_s, u"c1"_s},
         1},
        {R"({"intent":"resequence","params":{"clip_ids":["c4","c3","c1","c2"]},"confidence":0.9})",
         "Resequenced 2 clips.",
         {u"c4"_s, u"c3"_s, u"c1"_s, u"c2"_s},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        reply(QByteArray(c.reply));
        // The server keeps the requests of earlier cases, so only the difference shows that this
        // command reached the model.
        const qsizetype asked = chats();
        const AIEditResult result = toastOf(text);
        EXPECT_EQ(chats(), asked + 1) << "the language model read the command";
        EXPECT_EQ(result.appliedCommandName, u"Resequence"_s);
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
        QList<QString> order;
        for (const Clip& clip : timeline().primaryStoryline)
            order << clip.id;
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(steps(), c.steps);
        // After the first case the undo stack is still empty and has no last step to read.
        if (c.steps > 0) {
            EXPECT_EQ(lastStep(), u"Resequence"_s);
            EXPECT_TRUE(lastStepIsAI());
        }
    }
}

TEST_F(AIToastTruth, AStylesEditsAreOneStepNamedForTheStyleAndTheToastSaysTheyAreApplied)
{
    openProject();
    const Timeline before = timeline();
    const QString banner = bannerOf(u"edit like clean tech review"_s);
    EXPECT_TRUE(banner.startsWith(u"Inspired edit \u2014 Clean Tech Review \u00B7 "_s)) << banner.toStdString();
    EXPECT_TRUE(banner.endsWith(u" applied."_s)) << banner.toStdString();
    EXPECT_FALSE(banner.contains(u"staged"_s));
    ASSERT_EQ(steps(), 1) << "all the style's edits in one step";
    EXPECT_EQ(lastStep(), u"Inspired Edit: Clean Tech Review"_s);
    EXPECT_TRUE(lastStepIsAI());
    // Without this check, a style that changed nothing would also pass the undo comparison below.
    EXPECT_NE(timeline(), before);
    store().undo();
    EXPECT_EQ(timeline(), before);

    // The same style through the language model and the agent.
    reply(R"({"intent":"edit_like_clean_tech","confidence":0.9,"friendly_summary":"Style it"})");
    const AIEditResult result = toastOf(u"make this look like a tech review"_s);
    EXPECT_EQ(result.appliedCommandName, u"Inspired Edit: Clean Tech Review"_s);
    EXPECT_TRUE(result.message.startsWith(u"Applied Clean Tech Review style: "_s)) << result.message.toStdString();
    EXPECT_FALSE(result.message.contains(u"staged"_s));
    // The undo above took the first style step off the stack, so only the step from this request
    // remains.
    EXPECT_EQ(store().undoStack().size(), 1);
    EXPECT_EQ(lastStep(), u"Inspired Edit: Clean Tech Review"_s);
    EXPECT_TRUE(lastStepIsAI());
}

} // namespace
} // namespace oryn
