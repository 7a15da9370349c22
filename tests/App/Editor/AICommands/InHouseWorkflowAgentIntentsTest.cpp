// The agent rows of the in-house workflow: the intent each builds from the command
// and the values read when it arrives, and its result reaching the banner from
// the window's own agent, bound to the window's store.

#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/InHouseAgentIntents.h"
#include "InHouseWorkflowFixture.h"

#include <QTest>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using namespace AIEditKinds;

class InHouseWorkflowAgentIntents : public test::InHouseWorkflowTest {
protected:
    std::optional<AIEditIntent> intentFor(const char* text)
    {
        const AICommandText t = AICommandText::from(QString::fromUtf8(text));
        return InHouseAgentIntents::intentFor(InHouseWorkflowRouter::matchingRow(t.normalized, false), t, store());
    }
};

TEST_F(InHouseWorkflowAgentIntents, IntentsTakeTheirOptionsFromTheCommand)
{
    EXPECT_EQ(intentFor("fill gaps with color")->editType.as<FillGaps>()->mode, AIIntentGapFillMode::customColor);
    EXPECT_EQ(intentFor("fill gaps with freeze")->editType.as<FillGaps>()->mode, AIIntentGapFillMode::freezeFrame);
    EXPECT_EQ(intentFor("close gap")->editType.as<FillGaps>()->mode, AIIntentGapFillMode::black);
    EXPECT_EQ(intentFor("beat sync 1/16")->editType.as<BeatSyncCuts>()->subdivision, BeatSubdivision::sixteenth);
    EXPECT_EQ(intentFor("beat sync")->editType.as<BeatSyncCuts>()->subdivision, BeatSubdivision::quarter);
    EXPECT_EQ(intentFor("highlight reel cinematic")->editType.as<HighlightReel>()->style,
              AIIntentHighlightStyle::cinematic);
    EXPECT_EQ(intentFor("title variants")->editType.as<TitleABTest>()->currentTitle, u"My Video"_s);
    EXPECT_EQ(intentFor("still frame")->editType.as<FreezeFrame>()->durationFrames, 90) << "no timeline: 30 fps";
    const std::optional<AIEditIntent> revenue = intentFor("estimate my revenue");
    ASSERT_TRUE(revenue);
    EXPECT_EQ(revenue->humanReadableName, u"Revenue Estimate"_s);
    EXPECT_EQ(*revenue->editType.as<EstimateRevenue>(), (EstimateRevenue{10000, 4}));
    EXPECT_TRUE(revenue->respectProtectedRegions);
    EXPECT_FALSE(revenue->targetClipIDs);
    EXPECT_FALSE(revenue->naturalLanguageQuery);
}

TEST_F(InHouseWorkflowAgentIntents, ACutdownRequestNamesThePlatformItWasAskedFor)
{
    struct Case {
        const char* command;
        QList<QString> platforms;
    };
    for (const Case& c : {Case{"generate social cutdown for TikTok", {u"TikTok"_s}},
                          Case{"generate social cutdown for Reels", {u"Reels"_s}},
                          Case{"generate social cutdown for YouTube Shorts", {u"YouTube Shorts"_s}},
                          Case{"generate social cutdown for LinkedIn", {u"LinkedIn"_s}},
                          Case{"social cutdown", {u"YouTube"_s, u"Shorts"_s, u"Instagram"_s, u"TikTok"_s}}}) {
        const std::optional<AIEditIntent> intent = intentFor(c.command);
        ASSERT_TRUE(intent) << c.command;
        ASSERT_TRUE(intent->editType.as<SocialCutdown>()) << c.command;
        EXPECT_EQ(intent->editType.as<SocialCutdown>()->platforms, c.platforms) << c.command;
    }
}

TEST_F(InHouseWorkflowAgentIntents, ValuesAreReadWhenTheCommandArrives)
{
    open({clip(u"a"_s, 0, 300), clip(u"b"_s, 300, 300)}, {}, 29.97, {}, u"Launch Film"_s);
    store().seek(120);
    store().setSelectedClipIDs({u"b"_s, u"a"_s});
    const std::optional<AIEditIntent> still = intentFor("still frame");
    EXPECT_EQ(*still->editType.as<FreezeFrame>(), (FreezeFrame{120, 87}));
    EXPECT_EQ(intentFor("stabilize")->editType.as<Stabilize>()->clipIDs, (QList<QString>{u"a"_s, u"b"_s}))
        << "clips in timeline order";
    EXPECT_EQ(intentFor("title variants")->editType.as<TitleABTest>()->currentTitle, u"Launch Film"_s);
}

TEST_F(InHouseWorkflowAgentIntents, TheWindowsAgentCarriesTheIntentAndTheBannerShowsIt)
{
    open({clip(u"a"_s, 0, 300), clip(u"b"_s, 300, 300)});
    store().seek(100);
    ASSERT_TRUE(send(u"still frame"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps() == 1; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tone() == WorkspaceActionTone::info; }, kWaitMs));
    EXPECT_NE(status(), u"No active timeline."_s);

    store().setSelectedClipIDs({});
    send(u"portrait blur"_s);
    EXPECT_EQ(status(), u"Select clips to apply portrait blur."_s);
    EXPECT_EQ(tone(), WorkspaceActionTone::warning);
    EXPECT_EQ(steps(), 1);
}

} // namespace
} // namespace oryn
