/*
 * Pins down the production plan apart from JSON: the stage catalogue, which stages a style turns
 * on, what a new plan holds, and how marking, counting and stepping through stages behave.
 * Catalogue order is the backbone, because a stage's index, its order field and its place in the
 * plan must agree. Fixed times are passed in where timestamps matter, so that texts and durations
 * come out exact. The mark functions build on one another: completing reads the stored start, and
 * failing keeps results that an earlier run left behind.
 */
#include "AI/Director/ProductionPlan.h"
#include "AI/Director/ProductionStageDefinition.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Text ending in Z is parsed as UTC, so the expected values do not depend on the machine's time
// zone.
QDateTime at(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// Documentary turns on all eighteen stages, so tests can pick any index without first asking
// whether it is enabled.
ProductionPlan documentaryPlan()
{
    return ProductionPlan::fresh(QStringLiteral("P1"), ProductionStyle::documentary, TargetPlatform::youtube,
                                 InterventionMode::fullAuto, std::nullopt);
}

TEST(AIDirectorPlan, CatalogueListsTheEighteenStagesInOrder)
{
    const QStringList ids{"ingestAnalysis",   "storyStructure",      "roughCut",         "silenceCleanup",
                          "hookOptimization", "brollInsertion",      "transitionDesign", "colorGrade",
                          "audioMix",         "captionGeneration",   "titleGraphics",    "musicSelection",
                          "pacingRefinement", "thumbnailExtraction", "chapterMarkers",   "engagementReview",
                          "socialCutdowns",   "exportReadiness"};
    const auto& all = ProductionStageDefinition::all();
    ASSERT_EQ(all.size(), ids.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].id, ids[i]);
        EXPECT_EQ(all[i].order, i);
        EXPECT_FALSE(all[i].label.isEmpty());
        EXPECT_FALSE(all[i].icon.isEmpty());
        // Compares addresses, not contents: find() must point into the same list that all()
        // returns by reference, not at a copy.
        EXPECT_EQ(ProductionStageDefinition::find(ids[i]), &all[i]);
    }
    EXPECT_EQ(all[0].label, QStringLiteral("Ingest & Analyze"));
    EXPECT_EQ(all[9].label, QStringLiteral("Captions"));
    EXPECT_EQ(all[12].icon, QStringLiteral("gauge.with.dots.needle.67percent"));
    // The lookup is case-sensitive, and a miss gives a null pointer that callers have to test for.
    EXPECT_EQ(ProductionStageDefinition::find(QStringLiteral("roughcut")), nullptr);
}

TEST(AIDirectorPlan, StagesForStyleTable)
{
    // One column per style: viralShort, educational, cinematic, podcast, documentary, custom.
    struct Row {
        const char* id;
        const char* enabledIn;
    };
    const Row rows[] = {
        {"ingestAnalysis", "yyyyyy"},    {"storyStructure", "yyynyy"},      {"roughCut", "yyyyyy"},
        {"silenceCleanup", "yynyyy"},    {"hookOptimization", "ynnnyy"},    {"brollInsertion", "nyynyy"},
        {"transitionDesign", "ynynyy"},  {"colorGrade", "yyynyy"},          {"audioMix", "yyyyyy"},
        {"captionGeneration", "yynyyy"}, {"titleGraphics", "nynyyy"},       {"musicSelection", "ynynyy"},
        {"pacingRefinement", "ynynyy"},  {"thumbnailExtraction", "yyyyyy"}, {"chapterMarkers", "nynyyy"},
        {"engagementReview", "nynnyy"},  {"socialCutdowns", "ynnnyy"},      {"exportReadiness", "yyyyyy"},
    };
    // The rows can only vouch for the ids they name, so the set size catches an extra one. For
    // podcast the fourth column has nine y marks, and the set must hold exactly nine ids.
    const int expectedCounts[] = {14, 13, 11, 9, 18, 18};
    // Columns are matched to styles by position, so allCases() has to return the styles in the
    // order of the columns.
    const QList<ProductionStyle> styles = allCases<ProductionStyle>();
    ASSERT_EQ(styles.size(), 6);
    for (int s = 0; s < 6; ++s) {
        SCOPED_TRACE(rawValue(styles[s]).toStdString());
        const QSet<QString> ids = ProductionPlan::stagesForStyle(styles[s]);
        EXPECT_EQ(ids.size(), expectedCounts[s]);
        for (const Row& row : rows)
            EXPECT_EQ(ids.contains(QString::fromLatin1(row.id)), row.enabledIn[s] == 'y') << row.id;
    }
}

TEST(AIDirectorPlan, FreshPlanHoldsEveryStageEnabledByStyleOrSelection)
{
    // The 890 milliseconds are dropped from createdAtISO, which ends in 07: the time is cut to
    // whole seconds, not rounded up to 08.
    const QDateTime now = at("2026-03-04T05:06:07.890Z");
    const ProductionPlan plan =
        ProductionPlan::fresh(QStringLiteral("proj"), ProductionStyle::cinematic, TargetPlatform::reels,
                              InterventionMode::stageByStage, 90, std::nullopt, now);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^prod_[0-9a-f]{8}-[0-9a-f]{3}$")).match(plan.id).hasMatch())
        << plan.id.toStdString();
    EXPECT_EQ(plan.projectId, QStringLiteral("proj"));
    EXPECT_EQ(plan.createdAtISO, QStringLiteral("2026-03-04T05:06:07Z"));
    EXPECT_EQ(plan.state, ProductionState::planning);
    EXPECT_EQ(plan.currentStageIndex, 0);
    EXPECT_EQ(plan.targetDurationSeconds, 90);
    EXPECT_FALSE(plan.startedAtISO || plan.completedAtISO || plan.remoteStyleDNA);
    ASSERT_EQ(plan.stages.size(), 18);
    EXPECT_EQ(plan.enabledStageCount(), 11);
    // Disabled stages stay in the list and only have enabled set to false. That keeps all eighteen
    // indices equal to the catalogue's, whatever the style.
    for (qsizetype i = 0; i < plan.stages.size(); ++i) {
        const ProductionStage& stage = plan.stages[i];
        EXPECT_EQ(stage.order, i);
        EXPECT_EQ(stage.id, ProductionStageDefinition::all()[i].id);
        EXPECT_EQ(stage.state, StageState::pending);
        EXPECT_EQ(stage.changesApplied, 0);
        EXPECT_FALSE(stage.startedAtISO || stage.completedAtISO || stage.resultSummary || stage.error
                     || stage.durationSeconds);
    }
    EXPECT_EQ(plan.emotionalArc, EmotionalArc::defaultArc());
    ASSERT_TRUE(plan.energyBudget && !plan.energyBudget->segments.isEmpty());
    EXPECT_EQ(plan.energyBudget->segments.first().targetIntensity, 0.9);
    EXPECT_NE(ProductionPlan::fresh(QStringLiteral("proj"), ProductionStyle::cinematic, TargetPlatform::reels,
                                    InterventionMode::stageByStage, 90)
                  .id,
              plan.id);

    // A given selection replaces the style's set and does not add to it. Podcast would turn stage
    // 0 on and leave stage 7 off, yet here it is the other way round. The unknown id adds nothing,
    // so three names give two enabled stages.
    const ProductionPlan selective = ProductionPlan::fresh(
        QStringLiteral("proj"), ProductionStyle::podcast, TargetPlatform::youtube, InterventionMode::selective,
        std::nullopt, QSet<QString>{QStringLiteral("roughCut"), QStringLiteral("colorGrade"), QStringLiteral("nope")});
    ASSERT_EQ(selective.stages.size(), 18);
    EXPECT_EQ(selective.enabledStageCount(), 2);
    EXPECT_TRUE(selective.stages[2].enabled);
    EXPECT_TRUE(selective.stages[7].enabled);
    EXPECT_FALSE(selective.stages[0].enabled);
}

TEST(AIDirectorPlan, MarkOperationsRecordStartCompletionAndFailure)
{
    ProductionPlan plan = documentaryPlan();
    const ProductionPlan untouched = plan;
    // One below the range, one just past its end and one far beyond. Marking such an index must
    // change nothing, not even the plan's own fields.
    for (qsizetype index : {qsizetype(-1), qsizetype(18), qsizetype(1000)}) {
        plan.markStageStarted(index, at("2026-01-01T10:00:00Z"));
        plan.markStageComplete(index, QStringLiteral("done"), 3, at("2026-01-01T10:00:00Z"));
        plan.markStageFailed(index, QStringLiteral("boom"), at("2026-01-01T10:00:00Z"));
    }
    EXPECT_EQ(plan, untouched);

    // The start is stored in whole seconds, so the duration includes its dropped fraction.
    plan.markStageStarted(2, at("2026-01-01T10:00:00.700Z"));
    EXPECT_EQ(plan.stages[2].state, StageState::running);
    EXPECT_EQ(plan.stages[2].startedAtISO, QStringLiteral("2026-01-01T10:00:00Z"));
    // The end is used with its milliseconds although only whole seconds are stored. From the
    // stored 10:00:00 to 10:01:30.250 is 90.25 seconds; counting from the real start at .700 would
    // give 89.55.
    plan.markStageComplete(2, QStringLiteral("Cut 4 clips"), 4, at("2026-01-01T10:01:30.250Z"));
    const ProductionStage& done = plan.stages[2];
    EXPECT_EQ(done.state, StageState::complete);
    EXPECT_EQ(done.completedAtISO, QStringLiteral("2026-01-01T10:01:30Z"));
    EXPECT_EQ(done.resultSummary, QStringLiteral("Cut 4 clips"));
    EXPECT_EQ(done.changesApplied, 4);
    ASSERT_TRUE(done.durationSeconds);
    EXPECT_DOUBLE_EQ(*done.durationSeconds, 90.25);

    // Failing keeps the earlier outcome's summary, count and duration.
    plan.markStageStarted(2, at("2026-01-01T11:00:00Z"));
    EXPECT_EQ(plan.stages[2].resultSummary, QStringLiteral("Cut 4 clips"));
    // While the second run is going, the stage still shows the first run's end, which lies before
    // its new start. Code that reads completedAtISO has to look at state as well.
    EXPECT_EQ(plan.stages[2].completedAtISO, QStringLiteral("2026-01-01T10:01:30Z"));
    plan.markStageFailed(2, QStringLiteral("No clips"), at("2026-01-01T11:00:05Z"));
    EXPECT_EQ(plan.stages[2].state, StageState::failed);
    EXPECT_EQ(plan.stages[2].error, QStringLiteral("No clips"));
    EXPECT_EQ(plan.stages[2].completedAtISO, QStringLiteral("2026-01-01T11:00:05Z"));
    EXPECT_EQ(plan.stages[2].changesApplied, 4);
    // The failed run took five seconds, but the duration still belongs to the run that completed.
    EXPECT_DOUBLE_EQ(plan.stages[2].durationSeconds.value_or(0), 90.25);

    // Never started: no duration. Unreadable start: the old duration stays.
    plan.markStageComplete(5, QStringLiteral("x"), 1, at("2026-01-01T12:00:00Z"));
    EXPECT_EQ(plan.stages[5].state, StageState::complete);
    EXPECT_FALSE(plan.stages[5].durationSeconds);
    plan.stages[6].startedAtISO = QStringLiteral("yesterday");
    plan.stages[6].durationSeconds = 7.5;
    plan.markStageComplete(6, QStringLiteral("y"), 0, at("2026-01-01T12:00:00Z"));
    EXPECT_EQ(plan.stages[6].state, StageState::complete);
    EXPECT_EQ(plan.stages[6].durationSeconds, 7.5);
}

TEST(AIDirectorPlan, CountsOverEnabledAndDisabledStages)
{
    ProductionPlan plan = ProductionPlan::fresh(QStringLiteral("P"), ProductionStyle::podcast, TargetPlatform::youtube,
                                                InterventionMode::fullAuto, std::nullopt);
    EXPECT_FALSE(plan.isAllComplete());
    EXPECT_EQ(plan.completedStageCount(), 0);
    // Podcast turns on 0, 2, 3, 8, 9, 10, 13, 14 and 17; the odd ones become skipped, the even
    // ones complete. Skipped counts as finished for isAllComplete() but is left out of
    // completedStageCount().
    for (ProductionStage& stage : plan.stages)
        if (stage.enabled)
            stage.state = stage.order % 2 ? StageState::skipped : StageState::complete;
    EXPECT_TRUE(plan.isAllComplete()); // disabled stages are still pending
    const int completed = plan.completedStageCount();
    EXPECT_EQ(completed, 5); // enabled even orders: 0, 2, 8, 10, 14
    for (StageState blocking : {StageState::pending, StageState::running, StageState::failed}) {
        ProductionPlan copy = plan;
        copy.stages[0].state = blocking;
        EXPECT_FALSE(copy.isAllComplete()) << rawValue(blocking).toStdString();
    }

    // The sum covers disabled stages too: 7 + 3 = 10, and turning stage 2 off afterwards leaves it
    // at 10. Work already done is not forgotten when a stage is disabled.
    plan.stages[1].changesApplied = 7; // disabled for podcast
    plan.stages[2].changesApplied = 3;
    EXPECT_EQ(plan.totalChangesApplied(), 10);
    plan.stages[2].enabled = false;
    EXPECT_EQ(plan.totalChangesApplied(), 10);

    // With nothing enabled there is no stage left to wait for, so the plan counts as complete
    // although no work was done in this state.
    for (ProductionStage& stage : plan.stages)
        stage.enabled = false;
    EXPECT_TRUE(plan.isAllComplete());
    EXPECT_EQ(plan.enabledStageCount(), 0);
}

TEST(AIDirectorPlan, NextEnabledStageIndex)
{
    struct Case {
        const char* what;
        int current;
        std::optional<int> expected;
    };
    ProductionPlan plan = documentaryPlan();
    // The search wants a stage that is both enabled and pending. From 3 it passes the disabled 4
    // and the complete 5 and returns 6; from 16 it meets only the skipped 17 and returns nothing.
    plan.stages[4].enabled = false;
    plan.stages[5].state = StageState::complete;
    plan.stages[17].state = StageState::skipped;
    const Case cases[] = {
        {"skips disabled and done stages", 3, 6},    {"never the current stage itself", 6, 7},
        {"before the first stage", -1, 0},           {"last pending stage", 15, 16},
        {"nothing left after it", 16, std::nullopt}, {"at the last index", 17, std::nullopt},
        {"beyond the last index", 40, std::nullopt},
    };
    for (const Case& c : cases) {
        plan.currentStageIndex = c.current;
        EXPECT_EQ(plan.nextEnabledStageIndex(), c.expected) << c.what;
    }
}

TEST(AIDirectorPlan, DefaultArcAndStandardBudget)
{
    const EmotionalArc arc = EmotionalArc::defaultArc();
    ASSERT_EQ(arc.segments.size(), 4);
    const QStringList emotions{"curiosity", "excitement", "satisfaction", "tension", "humor", "empathy"};
    const double expected[4][6] = {{0.9, 0.7, 0.2, 0.4, 0.3, 0.3},
                                   {0.6, 0.5, 0.4, 0.6, 0.4, 0.5},
                                   {0.4, 0.8, 0.6, 0.8, 0.3, 0.6},
                                   {0.3, 0.4, 0.9, 0.2, 0.5, 0.7}};
    // edge carries the end of the previous segment. Each segment must start exactly there,
    // beginning at 0 and finishing at 1, so the arc has no gaps or overlaps. The budget below is
    // walked in the same way.
    double edge = 0;
    for (int s = 0; s < 4; ++s) {
        const EmotionalArcSegment& segment = arc.segments[s];
        EXPECT_EQ(segment.startPct, edge);
        edge = segment.endPct;
        ASSERT_EQ(segment.targets.size(), 6);
        // A missing emotion yields -1, which matches no expected value, and the size check above
        // rules out extra names.
        for (int e = 0; e < 6; ++e)
            EXPECT_EQ(segment.targets.value(emotions[e], -1), expected[s][e]) << s << emotions[e].toStdString();
    }
    EXPECT_EQ(edge, 1.0);

    const EnergyBudget& budget = EnergyBudget::standard();
    ASSERT_EQ(budget.segments.size(), 6);
    // Two calls must return the same object, so standard() hands out a reference to one shared
    // budget.
    EXPECT_EQ(&budget, &EnergyBudget::standard());
    const double intensities[] = {0.9, 0.5, 0.6, 0.85, 0.95, 0.4};
    edge = 0;
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(budget.segments[s].startPct, edge);
        EXPECT_EQ(budget.segments[s].targetIntensity, intensities[s]);
        edge = budget.segments[s].endPct;
    }
    EXPECT_EQ(edge, 1.0);
}

} // namespace
} // namespace oryn
