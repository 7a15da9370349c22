#include "AgentFixtures.h"

#include "FakeChannelAnalytics.h"

#include "AI/Agent/AgentGraphSource.h"
#include "AI/Learning/YouTubeChannelLearner.h"

#include <limits>

using namespace oryn;
using namespace oryn::test;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

ABTestSuggestion test(const QString& title)
{
    ABTestSuggestion t;
    t.title = title;
    return t;
}

class AgentAnalytics : public AgentTest {
protected:
    void SetUp() override
    {
        AgentTest::SetUp();
        open({timeline(QStringLiteral("T"), {clip(QStringLiteral("A"), 0, 90)})});
        agent->setChannelAnalytics(fake);
        // An analysed, unchanged document: the reports read this graph.
        PerceptionGraph graph;
        graph.timelineID = QStringLiteral("T");
        graph.generatedAtISO8601 = QStringLiteral("published");
        store->analysis().setPerceptionGraph(graph, store->mutationCount());
    }
    /// Runs `payload` and checks it changed nothing.
    AIEditResult report(AIEditType::Payload payload)
    {
        const Timeline before = current();
        const AIEditResult result = run(std::move(payload));
        EXPECT_TRUE(result.success);
        EXPECT_TRUE(result.affectedClipIDs.isEmpty());
        EXPECT_EQ(current(), before);
        EXPECT_TRUE(store->undoStack().isEmpty());
        return result;
    }

    std::shared_ptr<FakeChannelAnalytics> fake = std::make_shared<FakeChannelAnalytics>();
};

TEST_F(AgentAnalytics, EngagementReportTruncatesAndRoundsAsItSays)
{
    struct Row {
        double overall, hook, ctr, avd;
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
         QStringLiteral("Engagement score: 50/100. Hook: strong. CTR est: 12.0%. AVD est: 50%. 1 suggestions "
                        "generated.")},
        {kNaN, kNaN, kNaN, std::numeric_limits<double>::infinity(), 0,
         QStringLiteral("Engagement score: 0/100. Hook: weak. CTR est: 0.0%. AVD est: 0%. 0 suggestions "
                        "generated.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message.toStdString());
        fake->engagement = {};
        fake->engagement.overallScore = row.overall;
        fake->engagement.hookStrength.score = row.hook;
        fake->engagement.estimatedCTR = row.ctr;
        fake->engagement.estimatedAVD = row.avd;
        fake->engagement.suggestions = QList<EngagementSuggestion>(row.suggestions);
        const AIEditResult result = report(AIEditKinds::PredictEngagement{});
        EXPECT_EQ(result.appliedCommandName, QStringLiteral("Engagement Prediction"));
        EXPECT_EQ(result.message, row.message);
    }
    // The published graph was current each time, at the timeline's rate.
    EXPECT_EQ(fake->graphs, QList<QString>(4, QStringLiteral("published")));
    EXPECT_EQ(fake->rates, QList<double>(4, 30.0));
}

TEST_F(AgentAnalytics, ABTestsListTheirTitlesAndCountTheRest)
{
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
    fake->tests = QList<ABTestSuggestion>(10'000, test(QStringLiteral("x")));
    const AIEditResult many = report(AIEditKinds::SuggestABTests{});
    EXPECT_TRUE(many.message.startsWith(QStringLiteral("10000 A/B tests suggested: x, x")));
    EXPECT_TRUE(many.message.endsWith(QStringLiteral(", x, and 9950 more")));
}

TEST_F(AgentAnalytics, ContentStructureLabelsSegmentsByType)
{
    ContentSegment cta;
    cta.label = QStringLiteral("ignored");
    cta.type = SegmentType::callToAction;
    cta.startSec = 95.9;
    cta.endSec = 110.2;
    ContentSegment sponsor;
    sponsor.type = SegmentType::sponsorSegment;
    sponsor.startSec = 0;
    sponsor.endSec = kNaN;
    fake->structure.segments = {cta, sponsor};
    fake->structure.recommendedStructure = {QStringLiteral("Hook"), QStringLiteral("Main"), QStringLiteral("CTA")};
    const AIEditResult result = report(AIEditKinds::AnalyzeContentStructure{});
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Content Structure Analysis"));
    EXPECT_EQ(result.message,
              QStringLiteral("Identified 2 segments: CTA (95s-110s), Sponsor (0s-0s). Recommended: "
                             "Hook → Main → CTA"));

    fake->structure = {};
    EXPECT_EQ(report(AIEditKinds::AnalyzeContentStructure{}).message,
              QStringLiteral("Identified 0 segments: . Recommended: "));
}

TEST_F(AgentAnalytics, SocialCutdownNamesTheBestSegment)
{
    ShortSegment first;
    first.durationSecs = 30;
    first.hook = QStringLiteral("Big reveal");
    fake->segments = {first, ShortSegment{}, ShortSegment{}, ShortSegment{}};
    const AIEditResult result = report(AIEditKinds::SocialCutdown{{QStringLiteral("alpha"), QStringLiteral("beta")}});
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Social Cutdown"));
    EXPECT_EQ(result.message,
              QStringLiteral("Generated cutdown suggestions for alpha, beta. Best segment: 30s — Big "
                             "reveal. 4 total candidates."));
    EXPECT_EQ(fake->durations, (QList<qint64>{15, 30, 60}));

    fake->segments = {};
    EXPECT_EQ(report(AIEditKinds::SocialCutdown{{QStringLiteral("alpha")}}).message,
              QStringLiteral("Generated cutdown suggestions for alpha. Best segment: none. 0 total candidates."));
}

TEST_F(AgentAnalytics, EveryReportRunsOnTheRealLearner)
{
    // A stale graph: the reports build their own from the timeline.
    store->execute(snapshot(QStringLiteral("Rename"), current(), [&] {
        Timeline t = current();
        t.name = QStringLiteral("Renamed");
        return t;
    }()));
    YouTubeChannelLearner learner([] { return QDate(2026, 6, 1); });
    agent->setChannelAnalytics(AgentChannelAnalytics::of(&learner));
    const std::pair<AIEditType::Payload, QString> rows[] = {
        {AIEditKinds::PredictEngagement{}, QStringLiteral("Engagement score: ")},
        {AIEditKinds::SuggestABTests{}, QStringLiteral(" A/B tests suggested: ")},
        {AIEditKinds::AnalyzeContentStructure{}, QStringLiteral("Identified ")},
        {AIEditKinds::SocialCutdown{{QStringLiteral("alpha")}},
         QStringLiteral("Generated cutdown suggestions for alpha. Best segment: ")},
    };
    const Timeline before = current();
    for (const auto& [payload, text] : rows) {
        SCOPED_TRACE(text.toStdString());
        const AIEditResult result = run(payload);
        EXPECT_TRUE(result.success);
        EXPECT_TRUE(result.message.contains(text)) << result.message.toStdString();
        EXPECT_EQ(current(), before);
    }
    EXPECT_EQ(agent->graphSource().buildCount(), 1);
    EXPECT_TRUE(fake->rates.isEmpty());
}

} // namespace
