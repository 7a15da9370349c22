/*
 * Runs the real stage bodies one at a time against a scripted agent, and checks the intent a stage
 * sends, the parameters it derives, the progress it reports and the result it builds from the
 * answer. Plan fields and the store's timeline are the inputs, and `scripted.sent` holds the
 * output, so it is cleared before a run whose intent is inspected. The fixture and its plan are
 * shared within a test, which means a changed plan field stays in force for the later stages of
 * that test.
 */
#include "DirectorStageFixtures.h"

#include "Core/CreatorStyle/ChannelStyleProfile.h"

using namespace oryn;
using namespace oryn::test;

namespace {

RemoteStyleDNA styleDNA(const QString& intro = QStringLiteral("cold_open"), double silence = 0.2, double lufs = -14.7)
{
    RemoteStyleDNA dna;
    dna.schemaVersion = QStringLiteral("1");
    dna.channelName = QStringLiteral("Tech Guru");
    dna.channelHandle = QStringLiteral("@Tech_Guru-42!");
    dna.niche = QStringLiteral("tech");
    dna.introStyle = intro;
    dna.silenceRatio = silence;
    dna.loudnessTargetLUFS = lufs;
    return dna;
}

class AIDirectorStageBodies : public StageBodiesTest { };

// Table of stages that send at most one intent. The answer is the same each time, so the
// differences in summary and count come from the bodies: silenceCleanup reports 2 for the two
// named clips, musicSelection 1 and hookOptimization 0.
TEST_F(AIDirectorStageBodies, OneIntentStagesSendAndReport)
{
    struct Case {
        const char* stageId;
        const char* intent;
        QList<double> progress;
        const char* summary;
        int changes;
    };
    // The scripted agent answers "Done." naming clips A and B; nothing moves in the store.
    const Case cases[] = {
        {"storyStructure", "Analyze content structure", {0.2, 1.0}, "Done.", 2},
        {"silenceCleanup", "Remove silent pauses", {0.1, 0.3, 1.0}, "Removed 2 silent gaps", 2},
        {"hookOptimization", "Optimize hook sequence", {0.2, 0.5, 1.0}, "Hook optimized: Done.", 0},
        {"roughCut", "Generate rough cut", {0.1, 0.4, 1.0}, "Rough cut applied: 0 clips arranged", 0},
        {"brollInsertion", "Insert B-roll", {0.1, 0.4, 1.0}, "Inserted 2 B-roll clips", 2},
        {"musicSelection", "Add music track", {0.2, 1.0}, "Added atmospheric music track (30s)", 1},
        {"thumbnailExtraction", "Extract thumbnails", {0.2, 1.0}, "Extracted 0 thumbnail candidates", 0},
        {"chapterMarkers", "Auto chapters", {0.2, 1.0}, "Added 2 chapter markers", 2},
        {"engagementReview", "Predict engagement", {0.3, 1.0}, "Engagement review: Done.", 0},
        {"socialCutdowns", "Social cutdowns", {0.2, 1.0}, "Generated cutdowns for shorts, reels, tiktok", 2},
        {"exportReadiness", "Optimize for YouTube", {0.3, 1.0}, "Export ready for YouTube (16:9)", 2},
        {"pacingRefinement", nullptr, {0.2, 1.0}, "No target duration \u2014 pacing unchanged", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stageId);
        scripted.sent.clear();
        const StageOutcome outcome = runStage(QString::fromLatin1(c.stageId));
        ASSERT_TRUE(outcome) << outcome.error().errorDescription().toStdString();
        EXPECT_EQ(outcome->summary, QString::fromUtf8(c.summary));
        EXPECT_EQ(outcome->changesApplied, c.changes);
        EXPECT_TRUE(outcome->warnings.isEmpty());
        // The whole list is compared for each stage and nothing in the loop clears it, so runStage
        // has to start it afresh.
        EXPECT_EQ(progress, c.progress);
        if (c.intent) {
            ASSERT_EQ(scripted.sent.size(), 1);
            EXPECT_EQ(scripted.sent.first().humanReadableName, QString::fromLatin1(c.intent));
            EXPECT_TRUE(scripted.sent.first().respectProtectedRegions);
            // Neither a free-text query nor a list of target clips is set; what the stage wants is
            // carried by the typed payload alone.
            EXPECT_FALSE(scripted.sent.first().naturalLanguageQuery);
            EXPECT_FALSE(scripted.sent.first().targetClipIDs);
        } else {
            EXPECT_TRUE(scripted.sent.isEmpty());
        }
    }
    // Nothing moved in the store, so no stage left a step.
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(AIDirectorStageBodies, ParametersFollowThePlanAndTheStoresTimeline)
{
    // Silence length from the DNA's silence ratio.
    for (const auto& [dna, frames] : std::initializer_list<std::pair<std::optional<RemoteStyleDNA>, qint64>>{
             {std::nullopt, 30}, {styleDNA({}, 0.2), 45}, {styleDNA({}, 0.1), 20}, {styleDNA({}, 0.05), 20}}) {
        // Without a DNA the minimum pause is 30 frames. A silence ratio of 0.2 raises it to 45,
        // while 0.1 and 0.05 both give 20, so the boundary lies above 0.1.
        plan.remoteStyleDNA = dna;
        scripted.sent.clear();
        ASSERT_TRUE(runStage(QStringLiteral("silenceCleanup")));
        EXPECT_EQ(scripted.payload<AIEditKinds::RemoveSilentPauses>().minDurationFrames, frames);
    }
    // Cleared so that the stages below see a plan without a channel style.
    plan.remoteStyleDNA.reset();

    // The store's timeline as it is when the stage starts, not as it was at launch.
    Timeline moved = current();
    moved.primaryStoryline = ClipList(QList<Clip>{
        clip(QStringLiteral("C"), 0, 300), clip(QStringLiteral("B"), 300, 300), clip(QStringLiteral("A"), 600, 300)});
    // The clips now run C, B, A. An order captured before this call would show up as a different
    // id list in the two payloads checked next.
    store->replaceTimeline(moved);
    scripted.sent.clear();
    ASSERT_TRUE(runStage(QStringLiteral("hookOptimization")));
    EXPECT_EQ(scripted.payload<AIEditKinds::Resequence>().newOrderClipIDs,
              (QList<QString>{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));

    scripted.sent.clear();
    ASSERT_TRUE(runStage(QStringLiteral("brollInsertion")));
    EXPECT_EQ(scripted.payload<AIEditKinds::InsertBRoll>().overDialogueClipIDs,
              (QList<QString>{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));

    // Music: mood by style, energy from the budget's first segment (0.6 without one).
    plan.style = ProductionStyle::viralShort;
    // The style set above turns the mood from the "atmospheric" of the default plan to "upbeat";
    // dropping the budget brings out the fallback energy.
    plan.energyBudget.reset();
    scripted.sent.clear();
    const StageOutcome music = runStage(QStringLiteral("musicSelection"));
    ASSERT_TRUE(music);
    const auto track = scripted.payload<AIEditKinds::AddMusicTrack>();
    EXPECT_EQ(track.mood, QStringLiteral("upbeat"));
    EXPECT_DOUBLE_EQ(track.energyLevel, 0.6);
    EXPECT_DOUBLE_EQ(track.durationSeconds, 30.0);
    EXPECT_EQ(music->summary, QStringLiteral("Added upbeat music track (30s)"));
    plan.energyBudget = EnergyBudget::standard();
    scripted.sent.clear();
    ASSERT_TRUE(runStage(QStringLiteral("musicSelection")));
    EXPECT_DOUBLE_EQ(scripted.payload<AIEditKinds::AddMusicTrack>().energyLevel, 0.9);

    // Cut-downs and export by platform.
    plan.targetPlatform = TargetPlatform::tiktok;
    scripted.sent.clear();
    const StageOutcome cutdowns = runStage(QStringLiteral("socialCutdowns"));
    ASSERT_TRUE(cutdowns);
    // The plan's own platform is left out of the cut-downs: a YouTube plan yields shorts, reels
    // and tiktok, a TikTok plan just shorts and reels.
    EXPECT_EQ(cutdowns->summary, QStringLiteral("Generated cutdowns for shorts, reels"));
    plan.targetPlatform = TargetPlatform::x;
    scripted.sent.clear();
    const StageOutcome exported = runStage(QStringLiteral("exportReadiness"));
    ASSERT_TRUE(exported);
    // The intent's name and the summary use the display name, whereas the payload carries the raw
    // value "x".
    EXPECT_EQ(scripted.sent.first().humanReadableName, QStringLiteral("Optimize for X / Twitter"));
    EXPECT_EQ(scripted.payload<AIEditKinds::OptimizeForPlatform>().platform, QStringLiteral("x"));
    EXPECT_EQ(exported->summary, QStringLiteral("Export ready for X / Twitter (16:9)"));
    plan.targetPlatform = TargetPlatform::linkedin;
    ASSERT_TRUE(runStage(QStringLiteral("exportReadiness")).value().summary.endsWith(QStringLiteral("(1:1)")));
}

// A target in the plan takes precedence over the platform's limit: shorts with a target of 20 s
// gives 20 * 30 = 600 frames, not 60 * 30. Without a target the limit applies, as in 180 * 30 =
// 5400 for TikTok, and a platform with no limit sends nothing.
TEST_F(AIDirectorStageBodies, PacingTable)
{
    struct Case {
        TargetPlatform platform;
        std::optional<qint64> target;
        double rate;
        const char* intent; // none: nothing is sent
        qint64 frames;
        const char* summary;
    };
    // Frames are seconds times rate, rounded down: 45 * 29.97 = 1348.65 becomes 1348. A rate of 0
    // or NaN is replaced by 1, so the 60 s and 90 s limits come out as 60 and 90 frames.
    const Case cases[] = {
        {TargetPlatform::youtube, 45, 29.97, "Trim to target duration", 1348,
         "Pacing refined: trimmed to 45s, 2 clips adjusted"},
        {TargetPlatform::tiktok, std::nullopt, 30, "Trim to platform limit", 5400, "Trimmed to TikTok max (180s)"},
        {TargetPlatform::shorts, std::nullopt, 0, "Trim to platform limit", 60, "Trimmed to YouTube Shorts max (60s)"},
        {TargetPlatform::reels, std::nullopt, std::nan(""), "Trim to platform limit", 90,
         "Trimmed to Instagram Reels max (90s)"},
        {TargetPlatform::custom, std::nullopt, 30, nullptr, 0, "No target duration \u2014 pacing unchanged"},
        {TargetPlatform::shorts, 20, 30, "Trim to target duration", 600,
         "Pacing refined: trimmed to 20s, 2 clips adjusted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        openStoryline({clip(QStringLiteral("A"), 0, 300)}, c.rate);
        plan.targetPlatform = c.platform;
        plan.targetDurationSeconds = c.target;
        scripted.sent.clear();
        const StageOutcome outcome = runStage(QStringLiteral("pacingRefinement"));
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->summary, QString::fromUtf8(c.summary));
        if (!c.intent) {
            EXPECT_TRUE(scripted.sent.isEmpty());
            // There is no payload to read when nothing was sent.
            continue;
        }
        ASSERT_EQ(scripted.sent.size(), 1);
        EXPECT_EQ(scripted.sent.first().humanReadableName, QString::fromLatin1(c.intent));
        EXPECT_EQ(scripted.payload<AIEditKinds::TrimToTargetDuration>().targetFrames, c.frames);
    }
}

// The same failed answer goes to two stages. What differs is how the runner treats them:
// brollInsertion returns the error, while chapterMarkers turns it into a successful result with no
// changes, so a run can go on past it.
TEST_F(AIDirectorStageBodies, AFailedIntentIsTheStagesFailureAndCriticalityDecides)
{
    scripted.answer = [](const AIEditIntent&, int) { return failed(QStringLiteral("No storyline clips.")); };
    // Important: the agent's message is the stage's error; nothing is recorded.
    const StageOutcome broll = runStage(QStringLiteral("brollInsertion"));
    ASSERT_FALSE(broll);
    EXPECT_EQ(broll.error().errorDescription(), QStringLiteral("Intent execution failed: No storyline clips."));
    // Non-critical: a skip result naming it.
    const StageOutcome chapters = runStage(QStringLiteral("chapterMarkers"));
    ASSERT_TRUE(chapters);
    EXPECT_EQ(chapters->summary,
              QStringLiteral("Stage 'chapterMarkers' skipped due to error: Intent execution failed: "
                             "No storyline clips."));
    EXPECT_EQ(chapters->changesApplied, 0);
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_EQ(store->transactionDepth(), 0);
}

// The empty storyline is noticed after the first progress report and before the intent is built,
// so 0.1 is the last value seen and the later 0.4 never comes.
TEST_F(AIDirectorStageBodies, RoughCutOnAnEmptyStorylineFailsBeforeSendingAnything)
{
    openStoryline({});
    const StageOutcome outcome = runStage(QStringLiteral("roughCut"));
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().errorDescription(), QStringLiteral("No clips on timeline to process"));
    EXPECT_EQ(progress, QList<double>{0.1});
    EXPECT_TRUE(scripted.sent.isEmpty());
}

TEST_F(AIDirectorStageBodies, CaptionsSendTheStoresTranscriptAndSayWhyNoneCouldBeHeard)
{
    // No transcript and clips without media: the recogniser has nothing to listen to.
    const StageOutcome none = runStage(QStringLiteral("captionGeneration"));
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().reason, StageRunError::Reason::noTranscript);
    EXPECT_TRUE(none.error().errorDescription().startsWith(QStringLiteral("No transcript: ")));
    // The detail carries the reason that follows "No transcript: ", so it must not be empty.
    EXPECT_GT(none.error().detail.size(), 0);
    EXPECT_TRUE(scripted.sent.isEmpty());
    EXPECT_TRUE(store->undoStack().isEmpty());

    TranscriptWord hello;
    hello.word = QStringLiteral("hello");
    hello.startFrame = 0;
    hello.endFrame = 10;
    // Transcript words are kept in the store's analysis, not in the timeline. Once they are there,
    // the stage passes them on unchanged.
    store->analysis().setTranscriptWords({hello});
    const StageOutcome made = runStage(QStringLiteral("captionGeneration"));
    ASSERT_TRUE(made);
    // The 2 counts the clips named in the agent's answer, not words: the transcript holds a single
    // one.
    EXPECT_EQ(made->summary, QStringLiteral("Generated 2 caption clips"));
    EXPECT_EQ(scripted.payload<AIEditKinds::GenerateCaptions>().fromTranscript, QList<TranscriptWord>{hello});
}

} // namespace
