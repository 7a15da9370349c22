// A transition the agent sets is the clip's own out transition, drawn by the
// render graph exactly as one the scene transition panel sets; it says applied
// only when the pictures changed.
#include "AgentFixtures.h"

#include "AI/Director/ProductionStageBodies.h"
#include "AI/Director/ProductionStageRunner.h"
#include "Actions/Apply/AIDraftApply.h"
#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Models/AI/AIEditOperation.h"
#include "Views/Panels/Transitions/SceneTransition/SceneTransitionEffectWriter.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

using namespace oryn;
using namespace oryn::test;

namespace {

// Renders a synthetic source with ffmpeg and describes the file as an asset. FFV1 is lossless and
// 4:4:4 keeps full colour resolution, so no coding noise blurs the comparison of frames. The
// numbers below are set by hand and have to match the source string: 160x90 at 30 frames a second
// for 4 seconds gives 120 frames.
MediaAsset lossless(const QString& id, const char* source)
{
    MediaFixtures fixtures(fixtureCacheDir());
    MediaAsset a;
    a.id = id;
    a.name = id;
    // The id is part of the file name, so two assets with different sources need different ids or
    // they would share a file.
    a.filePath =
        fixtures.make(QStringLiteral("ai_transition_") + id + QStringLiteral("_v1.mkv"), [&](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", source, "-c:v", "ffv1", "-pix_fmt", "yuv444p", out});
        });
    a.frameRate = 30;
    a.durationFrames = 120;
    a.width = 160;
    a.height = 90;
    return a;
}

class AITransitionsDrawn : public AgentTest {
protected:
    void SetUp() override
    {
        AgentTest::SetUp();
        // testsrc2 changes from frame to frame, so a wrong source frame shows as well as a wrong
        // mix. Scaling two of the three colour channels to a fifth gives each clip its own tint,
        // which makes the pictures on the two sides of the cut clearly different.
        blue = lossless(QStringLiteral("blue"), "testsrc2=s=160x90:r=30:d=4,colorchannelmixer=rr=0.2:gg=0.2");
        red = lossless(QStringLiteral("red"), "testsrc2=s=160x90:r=30:d=4,colorchannelmixer=gg=0.2:bb=0.2");
        // An empty path means there is no media to draw, so the test stops before it opens a
        // project on it.
        ASSERT_FALSE(blue.filePath.isEmpty());
        ASSERT_FALSE(red.filePath.isEmpty());
        // Blue (from its second second) cuts to red at frame 60; a connected title
        // clip K sits over the blue.
        Clip a = clip(QStringLiteral("a"), 0, 60);
        a.assetId = blue.id;
        // Each clip uses frames 30 to 90 of its 120, which leaves 30 spare source frames before
        // its start and 30 after its end.
        a.sourceInFrame = 30;
        a.sourceOutFrame = 90;
        Clip b = clip(QStringLiteral("b"), 60, 60);
        b.assetId = red.id;
        b.sourceInFrame = 30;
        b.sourceOutFrame = 90;
        plain = timeline(QStringLiteral("T"), {a, b}, {connected(QStringLiteral("K"), 10, 20, QStringLiteral("a"))});
        open({plain}, {blue, red});
    }

    // Draws six frames that the tests pick out by position. The cut is at 60, so index 2 is the
    // last frame of blue and index 3 the first of red; indexes 0 and 5, frames 40 and 80, lie
    // outside a 30-frame dissolve.
    QList<QImage> framesAroundTheCut(const Timeline& t) const
    {
        const QHash<QString, MediaAsset> assets{{blue.id, blue}, {red.id, red}};
        TimelinePictures pictures(t, assets, QSize(160, 90));
        QList<QImage> frames;
        for (qint64 f : {40, 54, 59, 60, 63, 80})
            frames.append(pictures.frame(f).convertToFormat(QImage::Format_RGB32));
        return frames;
    }

    // A context on the fixture's own store, so panel edits and agent edits land in the same
    // timeline. Status messages are collected in statuses without their tone, and the text given
    // to the last callback is dropped.
    PanelApplyContext panel()
    {
        return PanelApplyContext{*store, QStringLiteral("a"),
                                 [this](const QString& message, WorkspaceActionTone) { statuses.append(message); },
                                 [](const QString&) {}};
    }

    MediaAsset blue, red;
    // The timeline as opened, before any edit. Tests draw it as the baseline and compare against
    // it to show that nothing changed or that an undo was complete.
    Timeline plain;
    QStringList statuses;
};

TEST_F(AITransitionsDrawn, TheAgentsDissolveIsDrawnAsThePanelsIs)
{
    const QList<QImage> cut = framesAroundTheCut(plain);
    const AIEditResult result =
        run(intentOf(QStringLiteral("Transition"),
                     AIEditKinds::SetTransition{QStringLiteral("a"), QStringLiteral("crossfade"), 30}));
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.message, QStringLiteral("Applied cross dissolve transition (30 frames) to clip."));
    EXPECT_EQ(result.affectedClipIDs, QList<QString>{QStringLiteral("a")});
    const Timeline byAgent = current();
    const auto out = byAgent.primaryStoryline.at(0).details().transitionOut;
    // An optional copied out of a temporary clip, so it has to be checked before its fields are
    // read.
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->type, QStringLiteral("crossfade"));
    EXPECT_EQ(out->durationFrames, 30);
    EXPECT_TRUE(byAgent.primaryStoryline.at(0).details().effects.isEmpty()) << "no record the picture never reads";
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Set Transition (crossfade)"));

    const QList<QImage> drawn = framesAroundTheCut(byAgent);
    // Inside the dissolve the frames are no longer the cut's; outside they are.
    EXPECT_EQ(drawn.at(0), cut.at(0)) << "before the dissolve";
    // Indexes 1 to 4 are frames 54, 59, 60 and 63. Staying below 30 dB asks for a clear
    // difference, where a plain inequality would accept a single changed pixel.
    for (int i : {1, 2, 3, 4})
        EXPECT_LT(psnr(drawn.at(i), cut.at(i)), 30.0) << "frame index " << i;
    EXPECT_EQ(drawn.at(5), cut.at(5)) << "past the dissolve";

    // The panel's Cross Dissolve on the same cut draws the same frames.
    store->undo();
    // The panel must start from the untouched cut. If the agent's transition were still there,
    // equal pictures would prove nothing about the panel's own write.
    ASSERT_EQ(current(), plain);
    oryn::SceneTransitionEffectWriter::write(
        panel(), Json::array({{{"appliedTransition", "Cross Dissolve"}, {"durationFrames", 30}, {"clipID", "a"}}}));
    const QList<QImage> byPanel = framesAroundTheCut(current());
    // The agent was asked for "crossfade" and the panel for "Cross Dissolve", both at 30 frames.
    // Equality of every pixel is expected, not just likeness.
    for (qsizetype i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn.at(i), byPanel.at(i)) << "frame index " << i;
}

TEST_F(AITransitionsDrawn, StyleNamesBecomeCatalogueTransitions)
{
    // A bare style name gets a default direction, as push becomes push_left and zoom becomes
    // zoom_in. A display name or upper case is accepted too, and a full catalogue name stays as it
    // is.
    struct Case {
        const char* asked;
        const char* type; ///< "" for none
        qint64 frames;
    } cases[] = {
        {"push", "push_left", 15},      {"flash", "flash", 6},          {"Cross Dissolve", "crossfade", 15},
        {"dip_black", "dip_black", 12}, {"WIPE_LEFT", "wipe_left", 10}, {"wipe", "wipe_left", 12},
        {"slide", "slide_left", 9},     {"zoom", "zoom_in", 8},
    };
    // There is no undo between cases, so each replaces the transition of the one before.
    // Neighbours therefore have to differ in type or length: WIPE_LEFT and wipe both end as
    // wipe_left, and only 10 against 12 frames makes the second a change.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const AIEditResult result =
            run(AIEditKinds::SetTransition{QStringLiteral("a"), QString::fromLatin1(c.asked), c.frames});
        ASSERT_TRUE(result.success) << result.message.toStdString();
        EXPECT_EQ(result.affectedClipIDs, QList<QString>{QStringLiteral("a")});
        const auto out = current().primaryStoryline.at(0).details().transitionOut;
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(out->type, QString::fromLatin1(c.type));
        EXPECT_EQ(out->durationFrames, c.frames);
        // Index 3 is frame 60, the first frame of red. Comparing it with the plain cut shows that
        // the stored type is really drawn.
        EXPECT_NE(framesAroundTheCut(current()).at(3), framesAroundTheCut(plain).at(3)) << "drawn at the cut";
    }
    // A cut takes the transition away again.
    const AIEditResult cut = run(AIEditKinds::SetTransition{QStringLiteral("a"), QStringLiteral("cut"), 0});
    ASSERT_TRUE(cut.success);
    // The clip counts as affected because the last case left a transition to remove. The same
    // request on a clip without one reports no affected clip.
    EXPECT_EQ(cut.affectedClipIDs, QList<QString>{QStringLiteral("a")});
    EXPECT_FALSE(current().primaryStoryline.at(0).details().transitionOut.has_value());
    EXPECT_EQ(framesAroundTheCut(current()), framesAroundTheCut(plain));
}

TEST_F(AITransitionsDrawn, WhatChangesNoPictureIsNotReportedApplied)
{
    const auto undoSteps = [&] { return store->undoStack().size(); };
    struct Case {
        const char* name;
        AIEditKinds::SetTransition edit;
    } cases[] = {
        {"a connected clip draws no transition", {QStringLiteral("K"), QStringLiteral("crossfade"), 12}},
        {"a cut where there is none", {QStringLiteral("a"), QStringLiteral("cut"), 0}},
        {"no length", {QStringLiteral("a"), QStringLiteral("crossfade"), 0}},
    };
    // No case here may change the store, so each starts from the plain timeline and the undo count
    // stays at 0 throughout.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AIEditResult result = run(c.edit);
        // Success with an empty affected list is the answer for a valid request that changed
        // nothing. Code that counts applied edits has to look at affectedClipIDs, not at success.
        EXPECT_TRUE(result.success);
        EXPECT_TRUE(result.affectedClipIDs.isEmpty());
        EXPECT_FALSE(result.message.startsWith(QStringLiteral("Applied"))) << result.message.toStdString();
        EXPECT_TRUE(result.message.endsWith(QStringLiteral("nothing changed."))) << result.message.toStdString();
        EXPECT_EQ(current(), plain);
        EXPECT_EQ(undoSteps(), 0);
    }
    // The same transition twice: the second changes nothing.
    ASSERT_FALSE(
        run(AIEditKinds::SetTransition{QStringLiteral("a"), QStringLiteral("flash"), 6}).affectedClipIDs.isEmpty());
    const AIEditResult again = run(AIEditKinds::SetTransition{QStringLiteral("a"), QStringLiteral("flash"), 6});
    EXPECT_TRUE(again.affectedClipIDs.isEmpty());
    // The step comes from the first flash; the repeat adds none.
    EXPECT_EQ(undoSteps(), 1);

    // A type no transition node draws is refused, and the timeline stays.
    const Timeline before = current();
    const AIEditResult unknown = run(AIEditKinds::SetTransition{QStringLiteral("a"), QStringLiteral("wormhole"), 6});
    // Unlike a request without effect, an unknown type is a failure.
    EXPECT_FALSE(unknown.success);
    EXPECT_EQ(unknown.message, QStringLiteral("There is no 'wormhole' transition to draw."));
    EXPECT_EQ(current(), before);
}

// The draft's transition goes through the agent: applied when it draws, passed
// over (and said so) when it changes no picture.
TEST_F(AITransitionsDrawn, ADraftCountsOnlyTransitionsThatDraw)
{
    // The first operation sits on the cut from a to b and draws. The second names the connected
    // clip K and no clip to go to, and a connected clip draws no transition.
    const QList<AIEditOperation> draft{
        AddTransitionOperation{QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("push"),
                               20},
        AddTransitionOperation{QStringLiteral("2"), QStringLiteral("K"), QString(), QStringLiteral("crossfade"), 12},
    };
    const AIDraftApply::Report report = awaited(AIDraftApply::applyPendingDraft(panel(), draft, *agent));
    // The first two numbers are the applied and the skipped operations, the same two that the
    // status line reports.
    EXPECT_EQ(report, (AIDraftApply::Report{1, 1, 0, {}, {}}));
    EXPECT_EQ(statuses, QStringList{QStringLiteral("AI draft: 1 applied, 1 skipped.")});
    const auto out = current().primaryStoryline.at(0).details().transitionOut;
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->type, QStringLiteral("push_left"));
    EXPECT_NE(framesAroundTheCut(current()).at(3), framesAroundTheCut(plain).at(3));
    // The whole draft is one step under the draft's name, not one named after the transition
    // inside it.
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Apply AI Draft"));

    // A draft whose only transition draws nothing applies nothing and leaves no step.
    store->undo();
    statuses.clear();
    // This is the operation on K alone, so applied falls to 0 while skipped stays at 1.
    const AIDraftApply::Report none = awaited(AIDraftApply::applyPendingDraft(panel(), {draft.at(1)}, *agent));
    EXPECT_EQ(none, (AIDraftApply::Report{0, 1, 0, {}, {}}));
    EXPECT_EQ(current(), plain);
    // Reaching 0 takes both halves: the undo above removed the first draft's step, and this draft
    // added none.
    EXPECT_EQ(store->undoStack().size(), 0);
}

// The director's transition stage sets each storyline clip's transition through
// the agent; its summary counts the clips whose pictures changed.
TEST_F(AITransitionsDrawn, TheDirectorsStageDrawsItsTransitions)
{
    // The test names no transition itself, so the 'push' expected below is what the stage settles
    // on for this plan.
    ProductionPlan plan = ProductionPlan::fresh(QStringLiteral("PROJECT-1"), ProductionStyle::educational,
                                                TargetPlatform::youtube, InterventionMode::fullAuto, std::nullopt);
    // The runner knows a single stage, and runStage has to be given the same name under which the
    // body is registered.
    ProductionStageRunner runner({{QStringLiteral("transitionDesign"), ProductionStageBodies::transitionDesign()}});
    const StageOutcome outcome = awaited(runner.runStage(QStringLiteral("transitionDesign"), plan, *store, *agent));
    ASSERT_TRUE(outcome);
    // The summary keeps the style name 'push' while the clips store push_left. The total is 2
    // because only a and b are in the storyline; the connected K is not counted.
    EXPECT_EQ(outcome->summary, QStringLiteral("Applied 'push' transitions to 2/2 clips"));
    EXPECT_EQ(outcome->changesApplied, 2);
    EXPECT_TRUE(outcome->warnings.isEmpty());
    // b is the last clip, with nothing behind it to cut to, yet its out transition is set and
    // counted as well.
    for (const Clip& c : current().primaryStoryline) {
        ASSERT_TRUE(c.details().transitionOut.has_value()) << c.id.toStdString();
        EXPECT_EQ(c.details().transitionOut->type, QStringLiteral("push_left"));
    }
    EXPECT_NE(framesAroundTheCut(current()).at(3), framesAroundTheCut(plain).at(3));

    // Run again: nothing changes, and the summary says so.
    const StageOutcome again = awaited(runner.runStage(QStringLiteral("transitionDesign"), plan, *store, *agent));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->summary, QStringLiteral("Applied 'push' transitions to 0/2 clips"));
    // Clips left alone become a warning, not a failure: the outcome still holds a value, with 0 of
    // 2 counted.
    EXPECT_EQ(again->warnings,
              QStringList{QStringLiteral("2 clips already showed that transition and were left as they were")});
}

} // namespace
