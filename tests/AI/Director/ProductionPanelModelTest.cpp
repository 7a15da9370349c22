/*
 * Exercises the production panel model against a real director, from the choices a user makes to
 * the plan that comes out. The tests that launch set style, mode, stage ticks and duration text on
 * the model, call launch with a store, then read the result back from the director's activePlan
 * and logs. The static helpers for percent, controls, footer, hints and style card texts are fed
 * hand-built values and need no launch. Refusals differ in what they leave behind: a bad duration
 * publishes no plan, while a missing project still leaves one in planning.
 */
#include "DirectorStageFixtures.h"

#include "AI/Director/AIDirector.h"
#include "AI/Director/ProductionPanelModel.h"
#include "AI/Director/ProductionStageDefinition.h"

#include <QRegularExpression>

using namespace oryn;
using namespace oryn::test;

namespace {

// GoogleTest builds a new fixture object for each test, so a plan, a log or a stage tick left by
// one test cannot reach the next.
class ProductionPanelModelTest : public StageBodiesTest {
protected:
    // The runner gets a default-constructed StageBodies, because these tests look at planning and
    // starting, not at what a stage does.
    ProductionPanelModelTest()
        : director(ProductionStageRunner(ProductionStageRunner::StageBodies{}))
        , model(director)
    {
    }
    // Must stay declared before model: members are initialised in declaration order, and model is
    // constructed from director.
    AIDirector director;
    ProductionPanelModel model;
};

// Two stage counts meet here. The model starts with 18 ticks set, but in Full Auto the style picks
// the stages, so the launched plan has only 14 enabled.
TEST_F(ProductionPanelModelTest, DefaultsAndTheDefaultLaunch)
{
    EXPECT_EQ(model.selectedStyle(), ProductionStyle::viralShort);
    EXPECT_EQ(model.selectedPlatform(), TargetPlatform::youtube);
    EXPECT_EQ(model.selectedMode(), InterventionMode::fullAuto);
    EXPECT_EQ(model.enabledStages().size(), 18);
    EXPECT_FALSE(model.durationError());

    // ASSERT rather than EXPECT, since the next line dereferences a plan that exists only if the
    // launch worked.
    ASSERT_TRUE(model.launch(store.get(), std::nullopt));
    const ProductionPlan& launched = *director.activePlan();
    EXPECT_EQ(launched.style, ProductionStyle::viralShort);
    EXPECT_FALSE(launched.targetDurationSeconds);
    EXPECT_EQ(launched.stages.size(), 18);
    EXPECT_EQ(launched.enabledStageCount(), 14);
    // These four explain the 14: 18 - 4. A disabled stage stays in the plan's list with enabled
    // false, and the lookup uses the definition's order as an index into that list, so both must
    // keep the same sequence.
    for (const char* off : {"brollInsertion", "titleGraphics", "chapterMarkers", "engagementReview"})
        EXPECT_FALSE(launched.stages.at(ProductionStageDefinition::find(QString::fromLatin1(off))->order).enabled)
            << off;
    EXPECT_EQ(launched.projectId, QStringLiteral("PROJECT-1"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^prod_[0-9a-f]{8}-[0-9a-f]{3}$")).match(launched.id).hasMatch())
        << launched.id.toStdString();
    EXPECT_FALSE(launched.remoteStyleDNA);
    // Stops here on an empty log, because first() on an empty list is undefined. The entries are
    // in time order: creation at index 0, start at index 1.
    ASSERT_FALSE(director.logs().isEmpty());
    EXPECT_EQ(director.logs().first().message, QStringLiteral("Production plan created: Viral Short \u2192 YouTube"));
    EXPECT_EQ(director.logs().first().stageId, QStringLiteral("director"));
    // The run started: the plan left planning.
    EXPECT_EQ(director.logs().at(1).message, QStringLiteral("Production started (Full Auto mode)"));
}

TEST_F(ProductionPanelModelTest, DurationTextTable)
{
    // Parsing and launching are judged apart because a text can be a whole number and still be
    // refused: "0" parses to 0 but sets a duration error. Empty text is the reverse, with no
    // number and no error, since a target is optional.
    struct Case {
        const char* text;
        std::optional<qint64> parsed;
        bool launches;
    };
    // The accepted range is 1 to 86400, both ends included. Spaces are refused rather than
    // trimmed, a leading plus is allowed, and the 20-digit text gives no value because it does not
    // fit in a qint64.
    const Case cases[] = {
        {"45", 45, true},
        {"+45", 45, true},
        {"86400", 86400, true},
        {"1", 1, true},
        {"", std::nullopt, true},
        {"0", 0, false},
        {"-10", -10, false},
        {"86401", 86401, false},
        {" 45", std::nullopt, false},
        {"45 ", std::nullopt, false},
        {"45s", std::nullopt, false},
        {"4.5", std::nullopt, false},
        {"-", std::nullopt, false},
        {"99999999999999999999", std::nullopt, false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(ProductionPanelModel::parseWholeSeconds(text), text.isEmpty() ? std::nullopt : c.parsed) << c.text;
        // The same model serves each row, so a valid text must also clear the error left by the
        // row before it.
        model.setTargetDuration(text);
        EXPECT_EQ(!model.durationError(), c.launches) << c.text;
    }
    // A refused duration publishes nothing.
    model.setTargetDuration(QStringLiteral("0"));
    // The error is enforced by launch itself, not only shown: no plan reaches the director.
    EXPECT_FALSE(model.launch(store.get(), std::nullopt));
    EXPECT_FALSE(director.activePlan());
    // A refusal is not sticky. A valid text is enough to launch from the same model, and the sign
    // is dropped in the stored 45.
    model.setTargetDuration(QStringLiteral("+45"));
    ASSERT_TRUE(model.launch(store.get(), std::nullopt));
    EXPECT_EQ(director.activePlan()->targetDurationSeconds, 45);
}

TEST_F(ProductionPanelModelTest, SelectiveTicksAloneDecideAndSurviveStyleChanges)
{
    // Ticks are set in Selective, then the style and mode are changed around them to show that
    // neither resets them.
    model.setSelectedMode(InterventionMode::selective);
    // Every stage starts ticked, so toggling all but three of the 18 turns 15 off and leaves 3.
    for (const ProductionStageDefinition& d : ProductionStageDefinition::all())
        if (d.id != QLatin1String("roughCut") && d.id != QLatin1String("audioMix")
            && d.id != QLatin1String("colorGrade"))
            model.toggleStage(d.id);
    model.setSelectedStyle(ProductionStyle::podcast);
    model.setSelectedMode(InterventionMode::fullAuto);
    model.setSelectedMode(InterventionMode::selective);
    EXPECT_EQ(model.enabledStages().size(), 3);
    ASSERT_TRUE(model.launch(store.get(), std::nullopt));
    EXPECT_EQ(director.activePlan()->enabledStageCount(), 3);

    // Outside Selective the style decides: Custom enables every stage.
    AIDirector other(ProductionStageRunner(ProductionStageRunner::StageBodies{}));
    // A second director is used because the first has just started a run, and a launch during a
    // run is refused.
    ProductionPanelModel second(other);
    second.setSelectedStyle(ProductionStyle::custom);
    // This untick must have no effect, as the mode set next is not Selective: the plan has 18
    // enabled stages, not 17.
    second.toggleStage(QStringLiteral("roughCut"));
    second.setSelectedMode(InterventionMode::stageByStage);
    ASSERT_TRUE(second.launch(store.get(), std::nullopt));
    EXPECT_EQ(other.activePlan()->enabledStageCount(), 18);
}

TEST_F(ProductionPanelModelTest, ALaunchWithoutProjectOrTimelineSaysSo)
{
    // A store with no project loaded still counts as a store, so this takes a different path from
    // the null pointer below.
    EditorStore empty;
    EXPECT_FALSE(model.launch(&empty, std::nullopt));
    EXPECT_EQ(model.launchMessage(), QStringLiteral("Open a project to produce a video"));
    // The launch returned false, yet the plan was made and waits in planning. Callers must not
    // read false as "no plan".
    ASSERT_TRUE(director.activePlan());
    EXPECT_EQ(director.activePlan()->state, ProductionState::planning);
    // With no project to name, the plan gets a generated id; 36 characters is the length of a UUID
    // written without braces.
    EXPECT_EQ(director.activePlan()->projectId.size(), 36);
    EXPECT_FALSE(director.isRunning());
    EXPECT_FALSE(model.launch(nullptr, std::nullopt));

    // The plan still in planning does not block a new launch, and success clears the earlier
    // message.
    ASSERT_TRUE(model.launch(store.get(), std::nullopt));
    EXPECT_FALSE(model.launchMessage());

    // While that run goes, a second launch leaves its plan in place.
    ASSERT_TRUE(director.isRunning() || director.isStageInFlight());
    // Taken as a copy, so that the id compared below is the one from before the refused launch and
    // not whatever plan is active afterwards.
    const ProductionPlan running = *director.activePlan();
    EXPECT_FALSE(model.launch(store.get(), std::nullopt));
    EXPECT_EQ(model.launchMessage(), QStringLiteral("A production is already running"));
    EXPECT_EQ(director.activePlan()->id, running.id);
}

TEST_F(ProductionPanelModelTest, MonitorRules)
{
    // Passing a set of stage ids overrides the style's own choice: Custom would enable all 18,
    // here just these seven are on.
    ProductionPlan seven = ProductionPlan::fresh(
        QStringLiteral("P"), ProductionStyle::custom, TargetPlatform::youtube, InterventionMode::fullAuto, std::nullopt,
        QSet<QString>{"storyStructure", "roughCut", "silenceCleanup", "audioMix", "colorGrade", "chapterMarkers",
                      "exportReadiness"});
    EXPECT_EQ(ProductionPanelModel::percentText(seven), QStringLiteral("0%"));
    int done = 0;
    // Completes the first three enabled stages only; disabled ones are skipped because they do not
    // count towards progress.
    for (ProductionStage& stage : seven.stages)
        if (stage.enabled && done < 3) {
            stage.state = StageState::complete;
            ++done;
        }
    // 3 of 7 is 42.86 percent, shown as 42: the text cuts the fraction off, so 100% cannot appear
    // before the last stage is done.
    EXPECT_EQ(ProductionPanelModel::percentText(seven), QStringLiteral("42%"));
    EXPECT_NEAR(ProductionPanelModel::completedFraction(seven), 3.0 / 7.0, 1e-12);
    // An empty set means no stage enabled, which differs from passing none at all. Progress is
    // then 0% instead of a division by zero.
    ProductionPlan none = ProductionPlan::fresh(QStringLiteral("P"), ProductionStyle::custom, TargetPlatform::youtube,
                                                InterventionMode::selective, std::nullopt, QSet<QString>{});
    EXPECT_EQ(ProductionPanelModel::percentText(none), QStringLiteral("0%"));

    using C = ProductionControl;
    // The state alone does not settle the buttons. inProgress offers pause only while running is
    // true; otherwise just cancel is left. The lists are compared in order, so button order counts
    // too.
    struct Case {
        ProductionState state;
        bool running, paused;
        QList<ProductionControl> shown;
    };
    for (const Case& c : {Case{ProductionState::inProgress, true, false, {C::pause, C::cancel}},
                          Case{ProductionState::paused, true, true, {C::resume, C::skip, C::cancel}},
                          Case{ProductionState::complete, false, false, {C::reset}},
                          Case{ProductionState::failed, false, false, {C::cancel, C::reset}},
                          Case{ProductionState::inProgress, false, false, {C::cancel}}}) {
        seven.state = c.state;
        EXPECT_EQ(ProductionPanelModel::controls(seven, c.running, c.paused), c.shown) << int(c.state);
    }

    QList<ProductionLogEntry> logs;
    for (int i = 1; i <= 20; ++i)
        logs.append(
            {QUuid::createUuid(), {}, QStringLiteral("director"), QString::number(i), ProductionLogLevel::info});
    // The footer keeps the newest 8 entries, oldest first: of 1 to 20 it shows 13 to 20. A shorter
    // log is returned whole.
    const QList<ProductionLogEntry> footer = ProductionPanelModel::footerLines(logs);
    ASSERT_EQ(footer.size(), 8);
    EXPECT_EQ(footer.first().message, QStringLiteral("13"));
    EXPECT_EQ(footer.last().message, QStringLiteral("20"));
    EXPECT_EQ(ProductionPanelModel::footerLines(logs.mid(0, 3)).size(), 3);

    EXPECT_EQ(ProductionPanelModel::maxDurationHint(TargetPlatform::shorts), QStringLiteral("Max: 60s"));
    EXPECT_EQ(ProductionPanelModel::maxDurationHint(TargetPlatform::linkedin), QStringLiteral("Max: 600s"));
    // Platforms without a hint return no value, rather than an empty text or a zero limit.
    EXPECT_FALSE(ProductionPanelModel::maxDurationHint(TargetPlatform::youtube));
    EXPECT_FALSE(ProductionPanelModel::maxDurationHint(TargetPlatform::custom));
}

TEST_F(ProductionPanelModelTest, StyleDNACardTexts)
{
    // The values sit just below or above a rounding step. Percentages and the hook are cut off
    // (0.876 gives 87%, 2.9 gives 2s), while pacing, cut length and warmth are rounded (1.26 gives
    // 1.3s, 0.126 gives 0.13).
    RemoteStyleDNA dna;
    dna.perceptionConfidence = 0.876;
    dna.hookTargetSeconds = 2.9;
    dna.pacingMultiplier = 1.34;
    dna.avgCutLengthSeconds = 1.26;
    dna.musicPresence = 0.999;
    dna.brollFrequency = 0;
    dna.colorWarmth = -0.05;
    EXPECT_EQ(ProductionPanelModel::confidenceText(dna), QStringLiteral("Confidence: 87%"));
    const QList<std::pair<QString, QString>> expected{
        {QStringLiteral("Hook"), QStringLiteral("2s")},      {QStringLiteral("Pacing"), QStringLiteral("1.3x")},
        {QStringLiteral("Cut Len"), QStringLiteral("1.3s")}, {QStringLiteral("Music"), QStringLiteral("99%")},
        {QStringLiteral("B-Roll"), QStringLiteral("0%")},    {QStringLiteral("Warmth"), QStringLiteral("-0.05")},
    };
    EXPECT_EQ(ProductionPanelModel::dnaStats(dna), expected);
    dna.perceptionConfidence = 1.0;
    dna.colorWarmth = 0.126;
    // Far too large for an integer number of seconds, so the card shows a dash instead of
    // converting it.
    dna.hookTargetSeconds = 1e300;
    EXPECT_EQ(ProductionPanelModel::confidenceText(dna), QStringLiteral("Confidence: 100%"));
    EXPECT_EQ(ProductionPanelModel::dnaStats(dna).at(5).second, QStringLiteral("0.13"));
    EXPECT_EQ(ProductionPanelModel::dnaStats(dna).at(0).second, QStringLiteral("\u2014"));
    // A share outside 0…1 shows its bound, not 1966%.
    dna.brollFrequency = 19.66;
    // Clamping cannot repair a value that is not a number, so this share gets the dash while 19.66
    // is held at 100%.
    dna.musicPresence = std::nan("");
    EXPECT_EQ(ProductionPanelModel::dnaStats(dna).at(4).second, QStringLiteral("100%"));
    EXPECT_EQ(ProductionPanelModel::dnaStats(dna).at(3).second, QStringLiteral("\u2014"));

    // The launch carries the DNA shown at that moment.
    dna.musicPresence = 0.5;
    // Music is set back to a number first, because NaN never equals itself and would make the
    // comparison of the two records fail.
    ASSERT_TRUE(model.launch(store.get(), dna));
    EXPECT_EQ(director.activePlan()->remoteStyleDNA, dna);
}

} // namespace
