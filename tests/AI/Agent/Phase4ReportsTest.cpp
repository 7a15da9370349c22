#include "Phase4Fixtures.h"

#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentQualityRationale.h"

#include <limits>

using namespace oryn;
using namespace oryn::test;

namespace {

class Phase4SocialCutdown : public Phase4Test {
protected:
    /// The cut-down for `platform` on the current timeline, applied as the agent would.
    AIEditResult cutDown(SocialPlatform platform)
    {
        auto operations = std::make_shared<AgentEditOperations>();
        AgentRequest request;
        request.intent = intentOf(QStringLiteral("Social Cutdown Planner"), AIEditKinds::NaturalLanguage{});
        request.timeline = current();
        request.store = store.get();
        const AgentApply apply = awaited(operations->prepareSocialCutdown(platform, request));
        if (!apply)
            return {};
        store->beginNestedTransaction();
        const AIEditResult result = apply(*store, current());
        store->commitNestedTransaction();
        return result;
    }
};

TEST_F(Phase4SocialCutdown, TheFeatureTrimsToSixtySecondsForTikTok)
{
    open({timeline(QStringLiteral("T"),
                   {mediaClip(QStringLiteral("A"), 0, 1000), mediaClip(QStringLiteral("B"), 1000, 1000),
                    mediaClip(QStringLiteral("C"), 2000, 1000)})});
    const Timeline before = current();
    const AIEditResult result = say(QStringLiteral("phase4 social_cutdown_planner"));
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Social Cutdown: TikTok (60s)"));
    EXPECT_EQ(result.message, QStringLiteral("Trimmed timeline to 1800 frames (60.0 s). Platform: TikTok target 60s."));
    EXPECT_LE(current().durationFrames, 1800);
    ASSERT_EQ(steps(), 1);
    // The agent's one step is named for the edit.
    EXPECT_EQ(newestStepName(), QStringLiteral("Social Cutdown: TikTok (60s)"));
    store->undo();
    EXPECT_EQ(current(), before);
}

TEST_F(Phase4SocialCutdown, AShortCutIsWithinTheTargetAndSaysSo)
{
    open({timeline(QStringLiteral("T"), {mediaClip(QStringLiteral("A"), 0, 300)})});
    const AIEditResult result = say(QStringLiteral("make a social cutdown"));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Social Cutdown: TikTok (60s)"));
    EXPECT_EQ(
        result.message,
        QStringLiteral("Timeline already within target duration; nothing was changed. Platform: TikTok target 60s."));
    EXPECT_EQ(steps(), 0);
}

TEST_F(Phase4SocialCutdown, EachPlatformHasItsLengthAtLeastASecond)
{
    const std::tuple<SocialPlatform, double, const char*, qint64> rows[] = {
        {SocialPlatform::instagram, 30, "Social Cutdown: Instagram Reels (30s)", 900},
        {SocialPlatform::linkedin, 30, "Social Cutdown: LinkedIn (90s)", 2700},
        {SocialPlatform::youtube, 30, "Social Cutdown: YouTube (60s)", 1800},
        {SocialPlatform::tiktok, 0.5, "Social Cutdown: TikTok (60s)", 60},
    };
    for (const auto& [platform, rate, name, frames] : rows) {
        SCOPED_TRACE(name);
        Timeline t = timeline(QStringLiteral("T"),
                              {mediaClip(QStringLiteral("A"), 0, 2000), mediaClip(QStringLiteral("B"), 2000, 2000)});
        t.frameRate = rate;
        open({t});
        const AIEditResult result = cutDown(platform);
        EXPECT_EQ(result.appliedCommandName, QString::fromUtf8(name));
        EXPECT_TRUE(result.message.startsWith(QStringLiteral("Trimmed timeline to ") + QString::number(frames)))
            << result.message.toStdString();
        EXPECT_LE(current().durationFrames, frames);
    }
}

class QualityRationale : public Phase4Test {
protected:
    void SetUp() override
    {
        Phase4Test::SetUp();
        open({timeline(QStringLiteral("T"), {mediaClip(QStringLiteral("A"), 0, 30)})});
    }
    void scores(double pacing, double audio, double colour, double framing)
    {
        PerceptionGraph graph;
        graph.quality.pacingScore = pacing;
        graph.quality.audioScore = audio;
        graph.quality.colorScore = colour;
        graph.quality.framingScore = framing;
        publish(graph);
    }
};

TEST_F(QualityRationale, ScoreMyEditReportsFourSentencesAndKeepsTheReport)
{
    scores(0.8, 0.55, 0.3, 0.9);
    const Timeline before = current();
    const AIEditResult result = say(QStringLiteral("Score my edit"));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("AI Quality Score"));
    EXPECT_EQ(result.message,
              QStringLiteral("Quality Report (63% overall): Pacing 80% \u2014 consistent pacing. Audio 55% \u2014 "
                             "acceptable audio. Target: >70%. Color 30% \u2014 inconsistent color. Framing 90% \u2014 "
                             "stable framing."));
    ASSERT_TRUE(agent->lastQualityReport().has_value());
    EXPECT_DOUBLE_EQ(agent->lastQualityReport()->overallScore, 0.6375);
    EXPECT_EQ(agent->lastQualityReport()->audioRationale,
              QStringLiteral("Audio 55% \u2014 acceptable audio. Target: >70%."));
    EXPECT_TRUE(agent->lastQualityReport()->generatedAt.isValid());
    EXPECT_EQ(current(), before);
    EXPECT_EQ(steps(), 0);

    // The feature command names its result after the feature.
    const AIEditResult feature = say(QStringLiteral("phase4 ai_quality_score_rationale_dashboard"));
    EXPECT_EQ(feature.appliedCommandName, QStringLiteral("AI Quality Score Rationale Dashboard"));
}

TEST_F(QualityRationale, BandsBeginAtPointSevenAndPointFour)
{
    const std::pair<double, const char*> rows[] = {
        {0.7, "Pacing 70% \u2014 consistent pacing."},
        {0.69, "Pacing 69% \u2014 variable pacing."},
        {0.4, "Pacing 40% \u2014 variable pacing."},
        {0.39, "Pacing 39% \u2014 erratic pacing."},
        {std::numeric_limits<double>::quiet_NaN(), "Pacing 0% \u2014 erratic pacing."},
        {7, "Pacing 100% \u2014 consistent pacing."},
    };
    for (const auto& [score, sentence] : rows) {
        SCOPED_TRACE(sentence);
        scores(score, score, score, score);
        const auto report = AgentQualityRationale::report(*store, QDateTime::currentDateTime());
        ASSERT_TRUE(report.has_value());
        EXPECT_EQ(report->pacingRationale, QString::fromUtf8(sentence));
        EXPECT_TRUE(std::isfinite(report->overallScore));
    }
    scores(0.39, 0.39, 0.39, 0.39);
    const auto low = AgentQualityRationale::report(*store, QDateTime::currentDateTime());
    EXPECT_EQ(low->audioRationale, QStringLiteral("Audio 39% \u2014 noisy/low audio. Target: >70%."));
    EXPECT_EQ(low->colorRationale, QStringLiteral("Color 39% \u2014 inconsistent color."));
    EXPECT_EQ(low->framingRationale, QStringLiteral("Framing 39% \u2014 unstable framing."));
    scores(0.5, 0.5, 0.5, 0.5);
    const auto middle = AgentQualityRationale::report(*store, QDateTime::currentDateTime());
    EXPECT_EQ(middle->colorRationale, QStringLiteral("Color 50% \u2014 some variation color."));
    EXPECT_EQ(middle->framingRationale, QStringLiteral("Framing 50% \u2014 moderate framing."));
}

TEST_F(QualityRationale, WithoutAGraphTheEarlierReportStays)
{
    scores(0.8, 0.8, 0.8, 0.8);
    say(QStringLiteral("quality check"));
    const auto kept = agent->lastQualityReport();
    ASSERT_TRUE(kept.has_value());
    store->analysis().setPerceptionGraph(std::nullopt);
    const AIEditResult result = say(QStringLiteral("rate the quality"));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("No analysis data. Run Analyze Project first."));
    EXPECT_EQ(agent->lastQualityReport(), kept);
}

} // namespace
