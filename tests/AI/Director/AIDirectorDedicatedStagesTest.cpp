/*
 * Runs production stages one at a time and checks the outcome each reports: summary, change count,
 * warnings and progress. Most tests answer the stage's intents from a scripted agent, which
 * records what was sent and when, so retries and waits can be read off the record. The plan, the
 * scripted answer and the sent lists carry over from one scenario to the next inside a test, so
 * scenario order matters and the lists are cleared before they are counted or indexed again. Later
 * tests use the real agent and the store to check undo, cancellation and a project closed midway.
 */
#include "DirectorStageFixtures.h"

#include "AI/Agent/AgentGraphSource.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"

using namespace oryn;
using namespace oryn::test;

namespace {

// Builds a DNA in which only the intro and the loudness vary. The handle mixes case, punctuation
// and digits on purpose: the color grade test expects it to end up as the profile id
// yt_techguru42, so changing it here breaks that test.
RemoteStyleDNA styleDNA(const QString& intro, double lufs = -14.7)
{
    RemoteStyleDNA dna;
    dna.schemaVersion = QStringLiteral("1");
    dna.channelName = QStringLiteral("Tech Guru");
    dna.channelHandle = QStringLiteral("@Tech_Guru-42!");
    dna.niche = QStringLiteral("tech");
    dna.introStyle = intro;
    dna.loudnessTargetLUFS = lufs;
    return dna;
}

/// Fails the intents named `name` the first `times` times they are sent.
std::function<AIEditResult(const AIEditIntent&, int)> failing(QStringList names, int times, QList<QString> affected)
{
    // The count sits behind a shared pointer because std::function may copy the lambda, and every
    // copy has to continue the same tally; it also lets the non-mutable lambda change it.
    auto seen = std::make_shared<QHash<QString, int>>();
    return [names, times, affected, seen](const AIEditIntent& intent, int) {
        const QString& name = intent.humanReadableName;
        // The name test comes first, so only listed intents are counted, each under its own name.
        // With times = 2 the first and second sends fail (0 < 2, 1 < 2) and the third succeeds (2
        // < 2 is false).
        if (names.contains(name) && (*seen)[name]++ < times)
            return failed(QStringLiteral("Agent said no to ") + name);
        return AIEditResult{true, name, affected, {}, QStringLiteral("ok")};
    };
}

bool hasUserProfile(const LocalCreatorStyleLibrary& library, const QString& id)
{
    for (const ChannelStyleProfile& profile : library.userProfiles())
        if (profile.id == id)
            return true;
    return false;
}

class AIDirectorDedicatedStages : public StageBodiesTest {
protected:
    /// Progress values as the stage computes them, within rounding.
    void expectProgress(const QList<double>& expected)
    {
        // A fatal assertion leaves only this helper, not the calling test. It has to precede the
        // loop, which would otherwise index past the end of a shorter progress list.
        ASSERT_EQ(progress.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(progress.at(i), expected.at(i), 1e-12) << i;
    }
};

TEST_F(AIDirectorDedicatedStages, TransitionTypeByDNAThenStyle)
{
    // The optional intro separates two situations: nullopt means the plan has no DNA and the style
    // decides, while a value means DNA is present and its intro decides.
    struct Case {
        std::optional<QString> intro;
        ProductionStyle style;
        const char* type;
        qint64 frames;
    };
    // Once DNA is present the style is not consulted, even for an intro that isn't recognised.
    // "Cold_Open" differs from "cold_open" only in case, yet gives "push" over 15 frames rather
    // than the "cut" that podcast gives without DNA.
    const Case cases[] = {
        {QStringLiteral("question_hook"), ProductionStyle::viralShort, "cut", 0},
        {QStringLiteral("cold_open"), ProductionStyle::cinematic, "cut", 0},
        {QStringLiteral("Cold_Open"), ProductionStyle::podcast, "push", 15},
        {QStringLiteral("teaser_hook"), ProductionStyle::podcast, "flash", 6},
        {QStringLiteral("slow_build"), ProductionStyle::podcast, "crossfade", 15},
        {QString(), ProductionStyle::podcast, "push", 15},
        {std::nullopt, ProductionStyle::viralShort, "flash", 6},
        {std::nullopt, ProductionStyle::educational, "push", 15},
        {std::nullopt, ProductionStyle::cinematic, "crossfade", 15},
        {std::nullopt, ProductionStyle::podcast, "cut", 0},
        {std::nullopt, ProductionStyle::documentary, "crossfade", 15},
        {std::nullopt, ProductionStyle::custom, "push", 15},
    };
    for (const Case& c : cases) {
        plan.style = c.style;
        plan.remoteStyleDNA = c.intro ? std::optional(styleDNA(*c.intro)) : std::nullopt;
        const QString type = ProductionStageBodies::transitionType(plan);
        EXPECT_EQ(type, QString::fromLatin1(c.type)) << c.intro.value_or(QStringLiteral("-")).toStdString();
        // The length follows from the type alone: 0 frames for a cut, 6 for a flash, 15 for a push
        // or crossfade.
        EXPECT_EQ(ProductionStageBodies::transitionFrames(type), c.frames);
    }
}

TEST_F(AIDirectorDedicatedStages, TransitionsProgressRetriesAndCounts)
{
    openStoryline({clip(QStringLiteral("A"), 0, 30), clip(QStringLiteral("B"), 30, 30),
                   clip(QStringLiteral("C"), 60, 30), clip(QStringLiteral("D"), 90, 30)});
    ASSERT_TRUE(runStage(QStringLiteral("transitionDesign")));
    // With four clips, progress before clip i is 0.1 + 0.8 * i / 4, giving 0.1, 0.3, 0.5 and 0.7.
    // The extra 0.1 in front is the stage's start, and 1.0 its end. The sums are not exact in
    // binary, hence the tolerant comparison.
    expectProgress({0.1, 0.1, 0.3, 0.5, 0.7, 1.0});
    EXPECT_EQ(scripted.names().first(), QStringLiteral("Set transition on clip 0"));
    EXPECT_EQ(scripted.names().last(), QStringLiteral("Set transition on clip 3"));

    // The second of three clips fails both attempts, 0.5 s apart; the first clip fails once.
    openStoryline(
        {clip(QStringLiteral("A"), 0, 30), clip(QStringLiteral("B"), 30, 30), clip(QStringLiteral("C"), 60, 30)});
    plan.style = ProductionStyle::cinematic;
    // The four-clip run above left its intents and times here; without clearing, the indexes into
    // sentAt below would point at that run.
    scripted.sent.clear();
    scripted.sentAt.clear();
    auto calls = std::make_shared<int>(0);
    scripted.answer = [calls](const AIEditIntent& intent, int) {
        const auto edit = std::get<AIEditKinds::SetTransition>(intent.editType.payload);
        ++*calls;
        // The call counter makes only the very first send fail, which is A's first attempt. The
        // sends are then A fails, A succeeds, B fails, B fails, C succeeds: five in all, with two
        // clips set.
        if (edit.clipID == QLatin1String("B") || *calls == 1)
            return failed(QStringLiteral("no"));
        return AIEditResult{true, {}, {edit.clipID}, {}, {}};
    };
    const StageOutcome outcome = runStage(QStringLiteral("transitionDesign"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->summary, QStringLiteral("Applied 'crossfade' transitions to 2/3 clips"));
    EXPECT_EQ(outcome->changesApplied, 2);
    // A clip that succeeds on its second attempt leaves no warning, so A's first failure is not
    // mentioned, and the clips given up on share one warning that carries their number.
    EXPECT_EQ(outcome->warnings, QStringList{QStringLiteral("1 clip transitions could not be applied")});
    ASSERT_EQ(scripted.sentAt.size(), 5);
    // Entries 0 and 1 are the two attempts for A, entries 2 and 3 those for B; times are in
    // milliseconds.
    EXPECT_EQ(scripted.sentAt.at(1) - scripted.sentAt.at(0), 500);
    EXPECT_EQ(scripted.sentAt.at(3) - scripted.sentAt.at(2), 500);

    // An empty storyline.
    openStoryline({});
    plan.style = ProductionStyle::educational;
    // Assigning an empty function removes the failing answer set above, so it cannot leak into
    // this scenario.
    scripted.answer = {};
    const StageOutcome empty = runStage(QStringLiteral("transitionDesign"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->summary, QStringLiteral("Applied 'push' transitions to 0/0 clips"));
    EXPECT_TRUE(empty->warnings.isEmpty());
    // With no clips there is no per-clip progress, only the start and end values, so exact
    // comparison works here.
    EXPECT_EQ(progress, (QList<double>{0.1, 1.0}));
}

TEST_F(AIDirectorDedicatedStages, ColorGradeDegradesAndCountsWhatStayed)
{
    const QList<QString> five{"1", "2", "3", "4", "5"};
    // No DNA: one intent, progress 0.2, 0.6, 1.0, nothing stored in the library.
    scripted.affected = five;
    StageOutcome outcome = runStage(QStringLiteral("colorGrade"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->summary, QStringLiteral("Color graded 5 clips"));
    EXPECT_EQ(progress, (QList<double>{0.2, 0.6, 1.0}));
    // Without DNA there is no creator style to apply, so harmonisation is the only intent sent.
    EXPECT_EQ(scripted.sent.size(), 1);
    EXPECT_FALSE(hasUserProfile(*styles, QStringLiteral("yt_techguru42")));

    // With DNA: both succeed, 5 + 5; the profile is in the library.
    plan.remoteStyleDNA = styleDNA(QStringLiteral("cold_open"));
    scripted.sent.clear();
    outcome = runStage(QStringLiteral("colorGrade"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->changesApplied, 10);
    EXPECT_TRUE(outcome->warnings.isEmpty());
    // Index 1 is the style intent, sent after harmonisation at index 0. It refers to the profile
    // by id, so the id sent and the id stored in the library must agree.
    EXPECT_EQ(scripted.payload<AIEditKinds::ApplyCreatorColorStyle>(1).profileID, QStringLiteral("yt_techguru42"));
    EXPECT_TRUE(hasUserProfile(*styles, QStringLiteral("yt_techguru42")));

    // Harmonisation fails three times: two waits, a warning, the style is still applied and counted alone.
    scripted.sent.clear();
    scripted.sentAt.clear();
    scripted.answer = failing({QStringLiteral("Auto color harmonize")}, 3, five);
    outcome = runStage(QStringLiteral("colorGrade"));
    ASSERT_TRUE(outcome);
    // Three attempts at harmonisation plus one at the style. The first and third attempts are two
    // waits of 500 ms apart, which gives the 1000 below.
    EXPECT_EQ(scripted.sent.size(), 4);
    EXPECT_EQ(scripted.sentAt.at(2) - scripted.sentAt.at(0), 1000);
    EXPECT_EQ(outcome->changesApplied, 5);
    ASSERT_EQ(outcome->warnings.size(), 1);
    EXPECT_EQ(outcome->warnings.first(),
              QStringLiteral("Color harmonize degraded: Agent said no to Auto color harmonize"));

    // Twice, then success: no warning.
    scripted.answer = failing({QStringLiteral("Auto color harmonize")}, 2, five);
    outcome = runStage(QStringLiteral("colorGrade"));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->warnings.isEmpty());

    // Both fail: two warnings, harmonisation first, nothing counted.
    scripted.answer =
        failing({QStringLiteral("Auto color harmonize"), QStringLiteral("Apply creator color style")}, 3, five);
    outcome = runStage(QStringLiteral("colorGrade"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->changesApplied, 0);
    ASSERT_EQ(outcome->warnings.size(), 2);
    EXPECT_TRUE(outcome->warnings.at(0).startsWith(QStringLiteral("Color harmonize degraded: ")));
    EXPECT_TRUE(outcome->warnings.at(1).startsWith(QStringLiteral("Creator color style degraded: ")));
}

TEST_F(AIDirectorDedicatedStages, AudioMixTargetsStepsAndWarnings)
{
    struct Case {
        std::optional<double> lufs;
        double sent;
        const char* shown;
    };
    // Without DNA the target is -16. A given target is limited to the range -70 to 0, so -300 is
    // sent as -70 and 12 as 0. The summary drops the fraction instead of rounding: -14.7 is sent
    // unchanged but shown as -14, not -15.
    for (const Case& c :
         {Case{std::nullopt, -16.0, "-16"}, Case{-14.7, -14.7, "-14"}, Case{-300, -70, "-70"}, Case{12, 0, "0"}}) {
        plan.remoteStyleDNA = c.lufs ? std::optional(styleDNA(QStringLiteral("x"), *c.lufs)) : std::nullopt;
        scripted.sent.clear();
        const StageOutcome outcome = runStage(QStringLiteral("audioMix"));
        ASSERT_TRUE(outcome);
        const auto normalize = scripted.payload<AIEditKinds::NormalizeAudio>(0);
        EXPECT_DOUBLE_EQ(normalize.targetLUFS, c.sent);
        EXPECT_DOUBLE_EQ(normalize.truePeak, -1.0);
        EXPECT_EQ(outcome->summary,
                  QStringLiteral("Audio mixed: normalized 2 to %1 LUFS, ducked 2, denoised 2")
                      .arg(QString::fromLatin1(c.shown)));
        expectProgress({0.1, 0.35, 0.65, 1.0});
    }
    // These payloads come from the last pass of the loop, since each pass clears the sent list.
    // The steps go out in a fixed order: normalize at 0, duck at 1, denoise at 2.
    const auto duck = scripted.payload<AIEditKinds::AudioSpeechDuck>(1);
    EXPECT_EQ(duck, (AIEditKinds::AudioSpeechDuck{-12.0, 0.3, 0.5}));
    EXPECT_EQ(scripted.payload<AIEditKinds::DenoiseAudio>(2),
              (AIEditKinds::DenoiseAudio{{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 0.6}));

    // The duck fails: D is 0 and one warning.
    scripted.answer = failing({QStringLiteral("Auto speech duck")}, 3, {QStringLiteral("A")});
    StageOutcome outcome = runStage(QStringLiteral("audioMix"));
    ASSERT_TRUE(outcome);
    // Each successful step reports one affected clip, so the total is 1 for normalize, 0 for the
    // duck and 1 for denoise.
    EXPECT_EQ(outcome->changesApplied, 2);
    EXPECT_EQ(outcome->warnings.size(), 1);
    EXPECT_TRUE(outcome->warnings.first().startsWith(QStringLiteral("Speech duck degraded: ")));

    // All three fail: nine attempts, six waits of 0.5 s, three warnings in step order.
    scripted.sent.clear();
    scripted.sentAt.clear();
    scripted.answer = [](const AIEditIntent&, int) { return failed(QStringLiteral("no")); };
    outcome = runStage(QStringLiteral("audioMix"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(scripted.sent.size(), 9);
    // Each step makes three attempts with two waits between them, and nothing is waited between
    // one step and the next: 3 * 2 * 500 = 3000 ms.
    EXPECT_EQ(scripted.sentAt.last() - scripted.sentAt.first(), 3000);
    EXPECT_EQ(outcome->changesApplied, 0);
    EXPECT_EQ(outcome->warnings,
              (QStringList{QStringLiteral("Audio normalize degraded: no"), QStringLiteral("Speech duck degraded: no"),
                           QStringLiteral("Denoise degraded: no")}));
    // Progress marks the steps reached, not their success, so a run in which everything fails
    // reports the same values as a good one.
    expectProgress({0.1, 0.35, 0.65, 1.0});
}

TEST_F(AIDirectorDedicatedStages, TitleGraphicsCardAndLowerThirds)
{
    plan.style = ProductionStyle::cinematic;
    plan.targetPlatform = TargetPlatform::x;
    scripted.affected = {QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3")};
    StageOutcome outcome = runStage(QStringLiteral("titleGraphics"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->summary, QStringLiteral("Added 3 lower thirds + title card"));
    // The card adds exactly one to the count: 3 lower thirds + 1 card = 4.
    EXPECT_EQ(outcome->changesApplied, 4);
    EXPECT_EQ(progress, (QList<double>{0.2, 0.6, 1.0}));
    const auto card = scripted.payload<AIEditKinds::AddTitleMotion>(1);
    EXPECT_EQ(card.atFrame, 0);
    EXPECT_EQ(card.config,
              (QMap<QString, QString>{{QStringLiteral("template"), QStringLiteral("cinematic_fade")},
                                      {QStringLiteral("text"), QStringLiteral("Test")},
                                      {QStringLiteral("subtitle"), QStringLiteral("X / Twitter")}}));

    plan.style = ProductionStyle::documentary;
    plan.targetPlatform = TargetPlatform::shorts;
    scripted.sent.clear();
    scripted.answer = failing({QStringLiteral("Add title card")}, 3, scripted.affected);
    outcome = runStage(QStringLiteral("titleGraphics"));
    ASSERT_TRUE(outcome);
    // The card was refused on all three attempts, but its intents are still recorded, so template
    // and subtitle can be checked. Index 1 is the first attempt.
    EXPECT_EQ(scripted.payload<AIEditKinds::AddTitleMotion>(1).config.value(QStringLiteral("template")),
              QStringLiteral("modern_slide"));
    EXPECT_EQ(scripted.payload<AIEditKinds::AddTitleMotion>(1).config.value(QStringLiteral("subtitle")),
              QStringLiteral("YouTube Shorts"));
    EXPECT_EQ(outcome->summary, QStringLiteral("Added 3 lower thirds + no title card"));
    EXPECT_EQ(outcome->changesApplied, 3);
    ASSERT_EQ(outcome->warnings.size(), 1);
    EXPECT_TRUE(outcome->warnings.first().startsWith(QStringLiteral("Title card degraded: ")));

    scripted.answer = [](const AIEditIntent&, int) { return failed(QStringLiteral("no")); };
    outcome = runStage(QStringLiteral("titleGraphics"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->changesApplied, 0);
    // Lower thirds and card fail independently: the stage still succeeds and gives one warning for
    // each.
    EXPECT_EQ(outcome->warnings.size(), 2);
    EXPECT_TRUE(outcome->summary.endsWith(QStringLiteral("no title card")));
}

TEST_F(AIDirectorDedicatedStages, TheRealAgentSetsTransitionsAsOneStepAndACancelUndoesThem)
{
    // Kept as a copy of the whole timeline, so that the comparisons after the undo and after the
    // cancel cover its full content, not just the transitions.
    const Timeline before = current();
    const StageOutcome outcome = runStage(QStringLiteral("transitionDesign"), agent.get());
    ASSERT_TRUE(outcome) << outcome.error().errorDescription().toStdString();
    EXPECT_EQ(outcome->summary, QStringLiteral("Applied 'crossfade' transitions to 3/3 clips"));
    // Three transitions were set but a single undo entry exists, so one undo call below takes back
    // the whole stage.
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_TRUE(store->undoStack().last()->name().startsWith(QStringLiteral("production_transitionDesign_")));
    EXPECT_NE(current(), before);
    store->undo();
    EXPECT_EQ(current(), before);

    // A cancel after the first clip: nothing of the stage stays, even though the stage is non-critical.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    // The runner is driven directly here because the test needs its own progress callback and
    // cancel flag.
    ProductionStageRunner runner(ProductionStageBodies::all());
    runner.setScheduler(clock);
    QFuture<StageOutcome> running = runner.runStage(
        QStringLiteral("transitionDesign"), plan, *store, *agent,
        [cancel](double p) {
            // With three clips the progress values are 0.1, 0.1, about 0.37 and so on. The first
            // one above 0.3 comes before the second clip, when the first has already been changed
            // and there is something to roll back.
            if (p > 0.3)
                cancel->store(true);
        },
        cancel);
    const StageOutcome cancelled = settle(running);
    // Transition failures only become warnings, but a cancel ends the stage with an error instead
    // of a partial result.
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error().errorDescription(), QStringLiteral("Cancelled by user"));
    EXPECT_EQ(current(), before);
    EXPECT_EQ(store->transactionDepth(), 0);
    // The earlier undo already emptied the stack, so zero here shows that the cancelled run added
    // no step of its own.
    EXPECT_EQ(store->undoStack().size(), 0);
}

TEST_F(AIDirectorDedicatedStages, RoughCutAndHookCountOnlyClipsThatMoved)
{
    for (const char* stageId : {"roughCut", "hookOptimization"}) {
        const StageOutcome outcome = runStage(QString::fromLatin1(stageId), agent.get());
        ASSERT_TRUE(outcome) << stageId << outcome.error().errorDescription().toStdString();
        // The stage succeeds and still reports zero, so the count must come from clips whose
        // position changed and not from the number of edits the agent accepted.
        EXPECT_EQ(outcome->changesApplied, 0) << stageId;
    }
}

TEST_F(AIDirectorDedicatedStages, IngestPublishesItsGraphForTheStagesAfterIt)
{
    AgentGraphSource source;
    // The source is captured by reference and must outlive the stage run; it is declared in this
    // test and the run has finished before it goes out of scope.
    graphs = [&source](const Timeline& timeline, const EditorStore& s, std::shared_ptr<std::atomic<bool>> cancel) {
        return source.graph(timeline, s, std::move(cancel));
    };
    const StageOutcome outcome = runStage(QStringLiteral("ingestAnalysis"));
    ASSERT_TRUE(outcome) << outcome.error().errorDescription().toStdString();
    const auto& graph = store->analysis().perceptionGraph();
    // Must hold before the summary is built below, which reads the shots and beats through this
    // pointer.
    ASSERT_TRUE(graph);
    EXPECT_EQ(outcome->summary,
              QStringLiteral("Analyzed %1 shots, %2 beats detected").arg(graph->shots.size()).arg(graph->beats.size()));
    EXPECT_EQ(outcome->changesApplied, 0);
    // Unlike the other stages checked here, this one ends its own reports at 0.9 rather than 1.0.
    EXPECT_EQ(progress, (QList<double>{0.1, 0.9}));
    // The graph is stamped with the store's mutation count. Equal numbers mean the document has
    // not changed since the analysis, so later stages can tell that the graph still matches it.
    EXPECT_EQ(store->analysis().perceptionGraphMutationCount(), store->mutationCount());
    // The analysis changes nothing of the document, so it leaves no step.
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(AIDirectorDedicatedStages, AProjectClosedMidStageEndsTheStageWithNothingLeftOpen)
{
    ProductionStageRunner runner(ProductionStageBodies::all());
    runner.setScheduler(clock);
    // The callback works through this plain pointer and a reference to the local flag; both stay
    // valid because settle() below waits for the run before the test returns.
    EditorStore* target = store.get();
    bool closed = false;
    QFuture<StageOutcome> running =
        runner.runStage(QStringLiteral("transitionDesign"), plan, *store, *agent, [target, &closed](double p) {
            // Fires on the report before the second clip, as 0.1 is below the limit and about 0.37
            // above it. The flag keeps later reports from closing the project again.
            if (p > 0.3 && !closed) {
                closed = true;
                target->setProject(std::nullopt);
            }
        });
    const StageOutcome outcome = settle(running);
    // The clips after the close find no timeline: the stage says how many it set.
    ASSERT_TRUE(outcome);
    // Closing the project is not a cancel: the stage runs to its end and returns an outcome, and
    // the clips it could not set are gathered into one warning.
    EXPECT_LT(outcome->changesApplied, 3);
    EXPECT_EQ(outcome->warnings.size(), 1);
    // The transaction opened for the stage must be closed even though its project went away in the
    // middle.
    EXPECT_EQ(store->transactionDepth(), 0);
    EXPECT_FALSE(store->currentTimeline());
}

} // namespace
