// The typed commands that finish after routing returned: colour sampling and
// matching, subject reframing, the creator colour grade, rough-cut variants and
// the transcript panel, on a session without a window and real media.

#include "AI/Provider/AILearningConsentState.h"
#include "AICommandSessionTest.h"
#include "App/Editor/AICommands/AICommandContinuations.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/BackgroundProgress.h"
#include "Core/Engine/Timeline/RoughCutVariant.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Store/AnalysisResults.h"

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

class AICommandContinuationTest : public test::AICommandSessionTest {
protected:
    /// A red clip with media, a title without, and a blue clip with media, 2 s each at 30 fps.
    void openTimeline()
    {
        Timeline timeline;
        timeline.id = u"t1"_s;
        timeline.frameRate = 30;
        Project project;
        project.id = u"p1"_s;
        const struct {
            const char* id;
            QString path;
            NLEClipType type;
        } clips[] = {
            {"red", fixtures.colourToneMp4(u"red"_s, 440, 2), NLEClipType::video},
            {"title", QString(), NLEClipType::title},
            {"blue", fixtures.colourToneMp4(u"blue"_s, 660, 2), NLEClipType::video},
        };
        qint64 start = 0;
        for (const auto& c : clips) {
            Clip clip;
            clip.id = QString::fromLatin1(c.id);
            clip.name = clip.id;
            clip.type = c.type;
            clip.timelineStartFrame = start;
            clip.durationFrames = 60;
            clip.sourceOutFrame = 60;
            start += 60;
            if (!c.path.isEmpty()) {
                MediaAsset asset;
                asset.id = u"asset-"_s + clip.id;
                asset.filePath = c.path;
                asset.name = clip.id;
                project.mediaAssets.append(asset);
                clip.assetId = asset.id;
            }
            timeline.primaryStoryline.append(clip);
        }
        timeline.durationFrames = start;
        project.timelines = {timeline};
        store().setProject(project);
        store().setSelectedTimelineID(u"t1"_s);
    }

    AIEditResult command(const QString& text)
    {
        QSignalSpy toast(&store().analysis(), &AnalysisResults::lastAIResultChanged);
        router.handleAICommand(text);
        EXPECT_TRUE(waitForCount(toast, 1)) << text.toStdString();
        return store().analysis().lastAIResult().value_or(AIEditResult{});
    }
};

TEST_F(AICommandContinuationTest, ColorIsSampledFromTheClipsMediaThenMatchedOntoEveryOtherClip)
{
    openTimeline();
    AIEditResult result = command(u"color match"_s);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, u"Sample a source clip first."_s);

    result = command(u"sample color"_s);
    EXPECT_EQ(result.message, u"Select a clip before sampling its color."_s);

    store().setSelectedClipIDs({u"title"_s});
    result = command(u"sample color"_s);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, u"Clip has no media asset to sample."_s);
    EXPECT_FALSE(router.continuations().colorMatchSampledForInspector());

    store().setSelectedClipIDs({u"red"_s});
    result = command(u"sample color"_s);
    EXPECT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.affectedClipIDs, QList<QString>{u"red"_s});
    EXPECT_EQ(result.message, u"Color sampled \u2014 click Match All Clips to apply."_s);
    EXPECT_TRUE(router.continuations().colorMatchSampledForInspector());

    const qsizetype steps = store().undoStack().size();
    result = command(u"apply color match"_s);
    EXPECT_EQ(result.appliedCommandName, u"Color Match"_s) << result.message.toStdString();
    EXPECT_FALSE(result.affectedClipIDs.contains(u"red"_s)) << "the source is not matched onto itself";
    EXPECT_LE(store().undoStack().size(), steps + 1) << "one step or none";
    EXPECT_FALSE(session->progress().analysisRunning());
}

TEST_F(AICommandContinuationTest, SubjectReframeAndCreatorStyleSayWhatIsMissing)
{
    openTimeline();
    AIEditResult result = command(u"track face"_s);
    EXPECT_EQ(result.message, u"Select a clip to apply Subject Reframe."_s);
    result = command(u"apply creator color style"_s);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, u"No creator style active. Select one in the AI panel first."_s);

    store().setSelectedClipIDs({u"blue"_s});
    result = command(u"center subject"_s);
    EXPECT_EQ(result.appliedCommandName, u"Subject Reframe"_s);
    EXPECT_FALSE(session->progress().analysisRunning());
}

TEST_F(AICommandContinuationTest, RoughCutVariantsArePublishedAndTheBestIsNamed)
{
    openTimeline();
    const AIEditResult result = command(u"generate variants"_s);
    ASSERT_FALSE(store().analysis().roughCutVariants().isEmpty());
    EXPECT_EQ(store().analysis().roughCutVariants().size(), 3);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.message, AICommandContinuations::variantsMessage(store().analysis().roughCutVariants()));
    EXPECT_EQ(session->windowState().inspectorTab, ORYNInspectorTab::ai);
    EXPECT_FALSE(session->progress().analysisRunning());

    QList<RoughCutVariant> variants(3);
    variants[0].name = u"Highlight A"_s;
    variants[0].qualityScore = 0.876;
    EXPECT_EQ(AICommandContinuations::variantsMessage(variants),
              u"3 variants ready \u2014 best: Highlight A (87% score). See AI inspector."_s);

    Project empty = *store().project();
    empty.timelines.first().primaryStoryline.clear();
    store().setProject(empty);
    const AIEditResult none = command(u"rough cut"_s);
    EXPECT_FALSE(none.success);
    EXPECT_EQ(none.message, u"No clips to generate variants from."_s);
    EXPECT_TRUE(store().analysis().roughCutVariants().isEmpty());
}

TEST_F(AICommandContinuationTest, CompositionScoreTable)
{
    const auto graphOf = [](std::initializer_list<double> densities) {
        PerceptionGraph graph;
        for (double d : densities) {
            PerceptionShot shot;
            shot.subjectDensity = d;
            graph.shots.append(shot);
        }
        return std::optional<PerceptionGraph>(graph);
    };
    EXPECT_DOUBLE_EQ(AICommandContinuations::compositionScore(graphOf({0.1, 0.2})), 0.75);
    EXPECT_DOUBLE_EQ(AICommandContinuations::compositionScore(graphOf({0.3, 0.4})), 1.0);
    EXPECT_DOUBLE_EQ(AICommandContinuations::compositionScore(graphOf({})), 0.5);
    EXPECT_DOUBLE_EQ(AICommandContinuations::compositionScore(std::nullopt), 0.5);
    EXPECT_DOUBLE_EQ(AICommandContinuations::compositionScore(graphOf({std::nan(""), 0.1})), 0.45);
}

TEST_F(AICommandContinuationTest, TheTranscriptRowOpensThePanelAndTranscribesOnce)
{
    openTimeline();
    EXPECT_EQ(router.handleAICommand(u"show captions"_s), 43);
    EXPECT_TRUE(session->windowState().isFlagSet(u"showTranscriptPanel"_s));
    ASSERT_TRUE(router.continuations().transcript());
    TranscriptStore* first = router.continuations().transcript();
    router.handleAICommand(u"transcribe"_s);
    EXPECT_EQ(router.continuations().transcript(), first) << "a run going on is not started again";
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

TEST_F(AICommandContinuationTest, TheEditScoreAndSummaryReadThePerceptionGraph)
{
    openTimeline();
    PerceptionGraph graph;
    for (double density : {0.1, 0.2}) {
        PerceptionShot shot;
        shot.subjectDensity = density;
        graph.shots.append(shot);
    }
    graph.quality.audioScore = 0.8;
    graph.quality.colorScore = 0.3;
    store().analysis().setPerceptionGraph(graph, store().mutationCount());
    router.handleAICommand(u"score my edit"_s);
    EXPECT_EQ(
        store().analysis().lastAIResult()->message,
        u"Edit Score: B (71% overall)\n  Pacing: 100%  \u00B7  Color: 30%\n  Audio: 80%  \u00B7  Composition: 75%\n"
        u"\u2192 Apply color grade"_s);
    router.handleAICommand(u"describe"_s);
    EXPECT_TRUE(store().analysis().lastAIResult()->message.endsWith(u" \u00B7 audio 80% \u00B7 color 30%"_s))
        << store().analysis().lastAIResult()->message.toStdString();
}

} // namespace
} // namespace oryn
