/*
 * Scripts the answers of a fake channel analytics object and checks the text, command name and
 * timeline effect of the agent's analytics operations. The fixture opens a one-clip timeline and
 * publishes a perception graph for its current state, so a report can hand that graph to the fake.
 * The fake also keeps what it was asked, and tests read those records after their calls.
 * Operations that must leave the timeline alone go through report(); a test that has already
 * edited, expects a marker or expects a refusal calls run() and makes its own checks.
 */
#include "AgentFixtures.h"

#include "FakeChannelAnalytics.h"

#include "AI/Agent/AgentGraphSource.h"
#include "AI/Learning/YouTubeChannelLearner.h"

#include <limits>

using namespace oryn;
using namespace oryn::test;

namespace {

// Compares false with everything, itself included, so a plain threshold or range check lets it
// fall through to whichever branch comes last. The tests feed it in wherever a figure might not
// exist.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sets the title alone, since the message under test is built from titles and a count; every other
// field keeps its default.
ABTestSuggestion test(const QString& title)
{
    ABTestSuggestion t;
    t.title = title;
    return t;
}

// Each test gets a fresh fake, so its recorded lists start empty and can be compared whole at the
// end of the test.
class AgentAnalytics : public AgentTest {
protected:
    void SetUp() override
    {
        AgentTest::SetUp();
        // One clip of 90 frames, three seconds at the 30 fps that the fake later reports back as
        // its rate.
        open({timeline(QStringLiteral("T"), {clip(QStringLiteral("A"), 0, 90)})});
        // The agent and the fixture share the fake, so a test can change its answers between runs
        // and still read what it recorded.
        agent->setChannelAnalytics(fake);
        // An analysed, unchanged document: the reports read this graph.
        PerceptionGraph graph;
        graph.timelineID = QStringLiteral("T");
        // A recognisable text rather than a real date: when the fake records it, the graph it
        // received is this one and not one built afresh.
        graph.generatedAtISO8601 = QStringLiteral("published");
        // Storing the graph with the present mutation count is what makes it current. An edit made
        // afterwards leaves it stale, so this must come after open().
        store->analysis().setPerceptionGraph(graph, store->mutationCount());
    }
    /// Runs `payload` and checks it changed nothing.
    AIEditResult report(AIEditType::Payload payload)
    {
        // A full copy, so the later comparison covers the whole timeline and not just its clips.
        const Timeline before = current();
        const AIEditResult result = run(std::move(payload));
        EXPECT_TRUE(result.success);
        EXPECT_TRUE(result.affectedClipIDs.isEmpty());
        EXPECT_EQ(current(), before);
        // Holds only while the test has made no edit of its own. A test that executes a command
        // first must use run() and compare timelines itself.
        EXPECT_TRUE(store->undoStack().isEmpty());
        return result;
    }

    // Created with the fixture object, so it already exists when SetUp() hands it to the agent.
    std::shared_ptr<FakeChannelAnalytics> fake = std::make_shared<FakeChannelAnalytics>();
};

TEST_F(AgentAnalytics, EngagementReportTruncatesAndRoundsAsItSays)
{
    struct Row {
        // The hook values sit on the edges of the wording: 0.4 is still weak, 0.7 is still
        // moderate and 0.71 is strong. In the last row NaN and infinity must come out as 0 and
        // weak instead of reaching the text.
        double overall, hook, ctr, avd;
        // Only the number matters to the message; the row with 1 checks the singular "suggestion".
        qsizetype suggestions;
        QString message;
    } rows[] = {
        {0.734, 0.7, 0.0456, 0.426, 2,
         QStringLiteral("Engagement score: 73/100. Hook: moderate. CTR est: 4.6%. AVD est: 43%. 2 suggestions "
                        "generated.")},
        {0.999, 0.4, 0, 1, 0,
         QStringLiteral("Engagement score: 99/100. Hook: weak. CTR est: 0.0%. AVD est: 100%. 0 suggestions "
                        "generated.")},
        {0.5, 0.71, 0.12, 0.5, 1,
         QStringLiteral("Engagement score: 50/100. Hook: strong. CTR est: 12.0%. AVD est: 50%. 1 suggestion "
                        "generated.")},
        {kNaN, kNaN, kNaN, std::numeric_limits<double>::infinity(), 0,
         QStringLiteral("Engagement score: 0/100. Hook: weak. CTR est: 0.0%. AVD est: 0%. 0 suggestions "
                        "generated.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message.toStdString());
        // Cleared for each row so that no field set for the previous one carries over.
        fake->engagement = {};
        fake->engagement.overallScore = row.overall;
        fake->engagement.hookStrength.score = row.hook;
        fake->engagement.estimatedCTR = row.ctr;
        fake->engagement.estimatedAVD = row.avd;
        // Builds that many default suggestions, as the report prints their count and not their
        // content.
        fake->engagement.suggestions = QList<EngagementSuggestion>(row.suggestions);
        const AIEditResult result = report(AIEditKinds::PredictEngagement{});
        EXPECT_EQ(result.appliedCommandName, QStringLiteral("Engagement Prediction"));
        EXPECT_EQ(result.message, row.message);
    }
    // The published graph was current each time, at the timeline's rate.
    EXPECT_EQ(fake->graphs, QList<QString>(4, QStringLiteral("published")));
    // One entry per row: the fake is not replaced inside the loop, so four reports leave four
    // records.
    EXPECT_EQ(fake->rates, QList<double>(4, 30.0));
}

// Covers the empty list, a short list and one long enough to be cut.
TEST_F(AgentAnalytics, ABTestsListTheirTitlesAndCountTheRest)
{
    // With no tests the heading still ends in a colon and a space, and nothing follows it.
    struct Row {
        QList<ABTestSuggestion> tests;
        QString message;
    } rows[] = {
        {{}, QStringLiteral("0 A/B tests suggested: ")},
        {{test(QStringLiteral("Title")), test(QStringLiteral("Thumbnail"))},
         QStringLiteral("2 A/B tests suggested: Title, Thumbnail")},
    };
    for (const Row& row : rows) {
        fake->tests = row.tests;
        const AIEditResult result = report(AIEditKinds::SuggestABTests{});
        EXPECT_EQ(result.appliedCommandName, QStringLiteral("A/B Test Suggestions"));
        EXPECT_EQ(result.message, row.message);
    }
    // Far more than the message may list: 50 titles are written out and the rest are counted,
    // 10000 - 50 = 9950.
    fake->tests = QList<ABTestSuggestion>(10'000, test(QStringLiteral("x")));
    const AIEditResult many = report(AIEditKinds::SuggestABTests{});
    // The total is the full count, written without digit grouping, even though the list after it
    // is cut.
    EXPECT_TRUE(many.message.startsWith(QStringLiteral("10000 A/B tests suggested: x, x")));
    EXPECT_TRUE(many.message.endsWith(QStringLiteral(", x, and 9950 more")));
}

// Segment names come from the type, and times are cut to whole seconds.
TEST_F(AgentAnalytics, ContentStructureLabelsSegmentsByType)
{
    ContentSegment cta;
    // Must not show up in the message: the expected text has "CTA", taken from the type.
    cta.label = QStringLiteral("ignored");
    cta.type = SegmentType::callToAction;
    // 95.9 prints as 95s and 110.2 as 110s, so the start shows that the fraction is dropped and
    // not rounded.
    cta.startSec = 95.9;
    cta.endSec = 110.2;
    ContentSegment sponsor;
    sponsor.type = SegmentType::sponsorSegment;
    sponsor.startSec = 0;
    // An end that is not a number prints as 0s.
    sponsor.endSec = kNaN;
    fake->structure.segments = {cta, sponsor};
    fake->structure.recommendedStructure = {QStringLiteral("Hook"), QStringLiteral("Main"), QStringLiteral("CTA")};
    const AIEditResult result = report(AIEditKinds::AnalyzeContentStructure{});
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Content Structure Analysis"));
    EXPECT_EQ(result.message,
              QStringLiteral("Identified 2 segments: CTA (95s-110s), Sponsor (0s-0s). Recommended: "
                             "Hook → Main → CTA"));

    // With both lists empty the fixed words and punctuation stay, with nothing between them.
    fake->structure = {};
    EXPECT_EQ(report(AIEditKinds::AnalyzeContentStructure{}).message,
              QStringLiteral("Identified 0 segments: . Recommended: "));
}

// The report takes the length and hook from the best segment, and counts all the candidates.
TEST_F(AgentAnalytics, SocialCutdownNamesTheBestSegment)
{
    ShortSegment first;
    first.durationSecs = 30;
    first.hook = QStringLiteral("Big reveal");
    // The three default segments add nothing but their number, giving 4 in total with the first
    // one named.
    fake->segments = {first, ShortSegment{}, ShortSegment{}, ShortSegment{}};
    const AIEditResult result = report(AIEditKinds::SocialCutdown{{QStringLiteral("alpha"), QStringLiteral("beta")}});
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Social Cutdown"));
    EXPECT_EQ(result.message,
              QStringLiteral("Generated cutdown suggestions for alpha, beta. Best segment: 30s — Big "
                             "reveal. 4 total candidates."));
    // The cutdown asks for 15, 30 and 60 second segments. Checked before the second run so it
    // speaks for this request alone. The outer parentheses keep the commas in the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(fake->durations, (QList<qint64>{15, 30, 60}));

    fake->segments = {};
    // With no segments the hook and length give way to the word "none".
    EXPECT_EQ(report(AIEditKinds::SocialCutdown{{QStringLiteral("alpha")}}).message,
              QStringLiteral("Generated cutdown suggestions for alpha. Best segment: none. 0 total candidates."));
}

// Runs the reports end to end on the learner itself, where the figures are not scripted, so just
// the fixed parts of each message can be checked.
TEST_F(AgentAnalytics, EveryReportRunsOnTheRealLearner)
{
    // A stale graph: the reports build their own from the timeline.
    store->execute(snapshot(QStringLiteral("Rename"), current(), [&] {
        // The lambda is called on the spot and yields the renamed copy that snapshot() takes as
        // the state after the edit. Executing it moves the store past the published graph.
        Timeline t = current();
        t.name = QStringLiteral("Renamed");
        return t;
    }()));
    // The clock is injected with a fixed day, so advice that depends on the date does not change
    // with the day the test runs.
    YouTubeChannelLearner learner([] { return QDate(2026, 6, 1); });
    agent->setChannelAnalytics(AgentChannelAnalytics::of(&learner));
    const std::pair<AIEditType::Payload, QString> rows[] = {
        {AIEditKinds::PredictEngagement{}, QStringLiteral("Engagement score: ")},
        {AIEditKinds::SuggestABTests{}, QStringLiteral(" A/B tests suggested: ")},
        {AIEditKinds::AnalyzeContentStructure{}, QStringLiteral("Identified ")},
        {AIEditKinds::SocialCutdown{{QStringLiteral("alpha")}},
         QStringLiteral("Generated cutdown suggestions for alpha. Best segment: ")},
        {AIEditKinds::ModelAudience{}, QStringLiteral("Audience: ")},
        {AIEditKinds::CheckTrendAlignment{}, QStringLiteral("Trend score: ")},
        {AIEditKinds::BenchmarkCompetitors{}, QStringLiteral("Competitiveness: ")},
        {AIEditKinds::TitleABTest{QStringLiteral("My first video")}, QStringLiteral("Current title score: ")},
        {AIEditKinds::UploadTiming{}, QStringLiteral("Best upload windows: ")},
        {AIEditKinds::EstimateRevenue{10'000, 4}, QStringLiteral("Est. CPM: $")},
    };
    // Taken after the rename. The undo stack already holds that step, so report() would fail here
    // and the loop compares timelines directly.
    const Timeline before = current();
    for (const auto& [payload, text] : rows) {
        SCOPED_TRACE(text.toStdString());
        const AIEditResult result = run(payload);
        EXPECT_TRUE(result.success);
        // Searches instead of matching the start, because the A/B message opens with its count.
        EXPECT_TRUE(result.message.contains(text)) << result.message.toStdString();
        EXPECT_EQ(current(), before);
    }
    // All ten reports share one built graph: none of them edits the timeline, so the first build
    // stays good for the rest.
    EXPECT_EQ(agent->graphSource().buildCount(), 1);

    // The operations that mark the timeline: each either marks it in one step or
    // says why not and leaves it alone.
    const AIEditType::Payload marking[] = {AIEditKinds::ScoreThumbnails{}, AIEditKinds::AutoChapters{},
                                           AIEditKinds::ExtractThumbnails{3}, AIEditKinds::FindShortsSegments{}};
    for (const auto& payload : marking) {
        const Timeline at = current();
        // Read anew on each pass, as an earlier operation in this loop may have added a step.
        const qsizetype steps = store->undoStack().size();
        const AIEditResult result = run(payload);
        EXPECT_FALSE(result.message.isEmpty());
        // A refusal must leave the timeline as it was, though it still has to give a message.
        if (!result.success) {
            EXPECT_EQ(current(), at);
        }
        // An upper bound, so an operation that adds several markers must do it in a single undo
        // step.
        EXPECT_LE(store->undoStack().size(), steps + 1);
    }
    // Shows that the learner really replaced the fake: no call went to the old object.
    EXPECT_TRUE(fake->rates.isEmpty());
}

// Fills every answer first, then runs six reports against one table of exact messages. The sample
// values sit where cutting, rounding and list limits show.
TEST_F(AgentAnalytics, ChannelAnalyticsMessagesTable)
{
    AudiencePersona learner;
    learner.name = QStringLiteral("Learner");
    // Cut to 65%, where rounding would give 66%; the other persona's 0.345 likewise gives 34%.
    learner.percentage = 0.655;
    AudiencePersona fan;
    fan.name = QStringLiteral("Fan");
    fan.percentage = 0.345;
    fake->audience.personas = {learner, fan};
    fake->audience.dominantPersona = QStringLiteral("Learner");
    // 719 seconds is 11 minutes 59 seconds, and prints as 11m because part minutes are dropped.
    fake->audience.optimalLengthSecs = 719;
    fake->audience.contentStrategy = QStringLiteral("Teach first.");

    TrendingFormat format;
    format.name = QStringLiteral("Tutorial");
    format.matchLevel = 0.81;
    // Prints as 66%, cut like the persona shares.
    fake->trend.overallScore = 0.666;
    fake->trend.trendingFormats = {format};
    fake->trend.suggestions = {QStringLiteral("Cut faster")};

    const auto gap = [](const char* metric, double value) {
        CompetitiveGap g;
        g.metric = QString::fromLatin1(metric);
        g.gap = value;
        return g;
    };
    // The first three gaps are listed and the fourth is left out, though its value is the largest.
    // One decimal is kept: 2.04 gives +2.0 with its sign, -1.26 gives -1.3, and zero has no plus.
    fake->benchmark.gaps = {gap("Pacing", 0), gap("Hook", 2.04), gap("Length", -1.26), gap("Ignored", 9)};
    fake->benchmark.competitivenessScore = 0.5;
    fake->benchmark.strongestMetric = QStringLiteral("Hook");
    fake->benchmark.weakestMetric = QStringLiteral("Length");

    TitleVariant variant;
    // Longer than the 50 characters the message keeps of a title.
    variant.text = QString(80, QLatin1Char('a'));
    // Shown as a whole percentage, 12%.
    variant.predictedCTR = 0.123;
    variant.emotionalTrigger = QStringLiteral("curiosity");
    fake->titles.variants = {variant};
    fake->titles.currentTitleScore = 0.4;
    fake->titles.nicheInsight = QStringLiteral("Short wins.");

    UploadWindow window;
    window.dayOfWeek = QStringLiteral("Friday");
    window.localHour = QStringLiteral("3 PM");
    window.score = 0.9;
    // Four windows, of which the message lists three.
    fake->upload.bestWindows = {window, window, window, window};
    fake->upload.nichePattern = QStringLiteral("Weekends are slow.");
    fake->upload.frequencyRecommendation = QStringLiteral("Weekly");
    fake->upload.seasonalNote = QStringLiteral("Summer dips.");

    fake->revenue.estimatedCPM = 4.567;
    // Whole dollars with halves going to the even neighbour: 2.5 prints as $2 and 9.5 as $10.
    fake->revenue.nicheCPMRange = {2.5, 9.5};
    // Another half: 1234.5 goes to the even 1234. The 308.6 per video below is no tie and rounds
    // up to 309.
    fake->revenue.projectedMonthlyRevenue = 1234.5;
    fake->revenue.revenuePerVideo = 308.6;
    fake->revenue.sponsorshipEstimate = 500;
    // The first two tips are printed, the third is dropped.
    fake->revenue.optimizationTips = {QStringLiteral("Longer videos"), QStringLiteral("Mid-rolls"),
                                      QStringLiteral("Ignored")};

    // Payload, expected command name and expected message, run in this order against the same
    // scripted answers.
    const std::tuple<AIEditType::Payload, QString, QString> rows[] = {
        {AIEditKinds::ModelAudience{}, QStringLiteral("Audience Personas"),
         QStringLiteral("Audience: Learner (65%), Fan (34%). Dominant: Learner. Optimal length: 11m. Teach first.")},
        {AIEditKinds::CheckTrendAlignment{}, QStringLiteral("Trend Alignment"),
         QStringLiteral("Trend score: 66%. Best match: Tutorial (81%). Cut faster")},
        {AIEditKinds::BenchmarkCompetitors{{QStringLiteral("missing")}}, QStringLiteral("Competitor Benchmark"),
         QStringLiteral("Competitiveness: 50%. Strength: Hook. Weakness: Length. Gaps: Pacing: 0.0, Hook: +2.0, "
                        "Length: -1.3")},
        {AIEditKinds::TitleABTest{QStringLiteral("Old title")}, QStringLiteral("Title A/B Test"),
         QStringLiteral("Current title score: 40%. Variants: \"") + QString(50, QLatin1Char('a'))
             + QStringLiteral("\" — 12% CTR [curiosity]. Insight: Short wins.")},
        {AIEditKinds::UploadTiming{}, QStringLiteral("Upload Timing"),
         QStringLiteral("Best upload windows: Friday 3 PM (90%), Friday 3 PM (90%), Friday 3 PM (90%). Weekends are "
                        "slow. Frequency: Weekly. Summer dips.")},
        {AIEditKinds::EstimateRevenue{10'000, 4}, QStringLiteral("Revenue Estimate"),
         QStringLiteral("Est. CPM: $4.57 (range $2-$10). Monthly revenue: ~$1234. Per video: ~$309. Sponsorship "
                        "potential: ~$500/video. Longer videos. Mid-rolls")},
    };
    for (const auto& [payload, name, message] : rows) {
        SCOPED_TRACE(name.toStdString());
        const AIEditResult result = report(payload);
        EXPECT_EQ(result.appliedCommandName, name);
        EXPECT_EQ(result.message, message);
    }
    // The title under test reaches the analytics unchanged.
    EXPECT_EQ(fake->askedTitle, QStringLiteral("Old title"));
    // Ids that name no profile give no competitors; with no tuned style every call gets none.
    EXPECT_TRUE(fake->competitorIDs.isEmpty());
    // One entry for each of the six rows.
    EXPECT_EQ(fake->styles, QList<QString>(6, QStringLiteral("none")));
    // Two of the six calls leave a niche behind, both the general one.
    EXPECT_EQ(fake->niches, QList<ChannelNiche>(2, ChannelNiche::general));
}

// Unlike the reports, this operation edits: it must add one marker, at the best frame, in one
// undoable step.
TEST_F(AgentAnalytics, ThumbnailScoreMarksTheBestFrameInANamedStep)
{
    // The state before the edit, kept for the undo check further down.
    Timeline t = current();
    ThumbnailScore first;
    first.frameTimestamp = 12.5;
    first.overallScore = 0.876;
    first.category = ThumbnailCategory::reaction;
    // Two of the three suggestions reach the message.
    first.suggestions = {QStringLiteral("Zoom in"), QStringLiteral("Add text"), QStringLiteral("Ignored")};
    ThumbnailScore second;
    second.frameTimestamp = 3;
    second.overallScore = 0.5;
    second.category = ThumbnailCategory::textHeavy;
    fake->thumbnailAnalysis.candidates = {first, second};
    // Set apart from the candidate list: the list fills the ranking in the message, and this one
    // decides the marker.
    fake->thumbnailAnalysis.bestCandidate = first;
    fake->thumbnailAnalysis.nicheRecommendation = QStringLiteral("Faces sell");
    const AIEditResult result = run(AIEditKinds::ScoreThumbnails{});
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Thumbnail Score"));
    EXPECT_EQ(result.message,
              QStringLiteral("Top thumbnails: #1 at 12.5s — score 87% (Reaction Face); #2 at 3.0s — "
                             "score 50% (Text + Subject). Niche tip: Faces sell. Zoom in. Add text"));
    // Stops the test here if there is no marker, since first() on an empty list is not allowed.
    ASSERT_EQ(current().markers.size(), 1);
    const Marker marker = current().markers.first();
    EXPECT_EQ(marker.frame, 375); // 12.5 s at 30 fps
    // 0.876 is cut to 87, the same figure the message gives for this frame.
    EXPECT_EQ(marker.name, QStringLiteral("Best Thumbnail (87%)"));
    EXPECT_EQ(marker.color, QStringLiteral("#b07ad8"));
    EXPECT_EQ(marker.note, QStringLiteral("AI-suggested thumbnail frame"));
    EXPECT_EQ(marker.kind, MarkerKind::standard);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Thumbnail Score"));
    EXPECT_TRUE(store->undoStack().last()->isAIGenerated());
    // Undo must give back the timeline from the start of the test, and redo the marked one.
    expectUndoRedo(t, current());

    // No best candidate: nothing is marked.
    fake->thumbnailAnalysis = {};
    // The marker from the first run is still there, so the comparison is with this state and not
    // with an empty timeline.
    const Timeline marked = current();
    const AIEditResult none = run(AIEditKinds::ScoreThumbnails{});
    EXPECT_EQ(none.message, QStringLiteral("Top thumbnails: . Niche tip: . "));
    EXPECT_EQ(current(), marked);
}

// Figures outside the accepted ranges fail with a message that names the limits, and no estimate
// is made.
TEST_F(AgentAnalytics, RevenueFiguresOutsideAnyRealRangeAreRefused)
{
    // Each row has one bad value: views far too large, views that are not a number, too many
    // videos, a negative count. NaN is neither below 0 nor above the maximum, so it has to be
    // refused explicitly.
    const std::pair<AIEditKinds::EstimateRevenue, QString> rows[] = {
        {{1e300, 4}, QStringLiteral("Average views must be a number from 0 to 1e+12.")},
        {{kNaN, 4}, QStringLiteral("Average views must be a number from 0 to 1e+12.")},
        {{100, 1'000'000}, QStringLiteral("Videos per month must be from 0 to 1000.")},
        {{100, -1}, QStringLiteral("Videos per month must be from 0 to 1000.")},
    };
    for (const auto& [payload, message] : rows) {
        const AIEditResult result = run(payload);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, message);
    }
    // The fake has no niche on record, so the refusals came before it was asked for an estimate.
    EXPECT_TRUE(fake->niches.isEmpty());
}

} // namespace
