// SPATIAL and REDUCE NOISE through their model: the command texts each change
// sends (switches, sliders, kept values), and the conform mode as a named edit of
// the clip over the real store.

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Store/Inspector/InspectorStoreActions.h"
#include "Core/Store/Inspector/VideoTreatmentsModel.h"
#include "Core/Store/StoreFixtures.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;

TEST(VideoInspectorTreatments, SwitchesAndSlidersSendTheirCommandTexts)
{
    QStringList sent;
    VideoInspectorCallbacks callbacks;
    callbacks.onAICommand = [&](const QString& c) { sent.append(c); };
    VideoTreatmentsModel model(std::nullopt, callbacks);
    EXPECT_TRUE(model.canSendCommands());
    model.setStabilization(true);
    model.setStabilizationMethod(QStringLiteral("inertiacam"));
    model.setSmoothing(0, 7);
    model.setStabilization(false);
    model.setRollingShutter(true);
    model.setSubjectReframe(true);
    model.setSubjectReframe(false);
    model.setReduceNoise(true);
    model.setNoiseStrength(0.29);
    model.setNoiseSharpness(0.57);
    model.setSharpen(true);
    model.setSharpenEdges(1.0);
    model.setSharpen(false);
    model.setSharpen(true);
    EXPECT_EQ(sent,
              (QStringList{"stabilize", "stabilize off", "rolling shutter correct", "subject reframe",
                           "reduce noise strength:50", "reduce noise strength:28", "reduce noise sharpness:56",
                           "sharpen edges:50", "sharpen edges:100", "sharpen off", "sharpen edges:100"}));

    VideoTreatmentsModel silent(std::nullopt, {});
    EXPECT_FALSE(silent.canSendCommands());
    silent.setReduceNoise(true);
    EXPECT_TRUE(silent.reduceNoise()) << "without a handler the state still changes";
}

class VideoTreatmentsEdits : public StoreTest { };

TEST_F(VideoTreatmentsEdits, TheConformModeIsANamedStepAndFitRemovesTheEffect)
{
    auto store = makeStore(project({timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 60)})}));
    const auto current = [&] { return *findClip(*store->currentTimeline(), QStringLiteral("a")); };
    const Clip before = current();
    VideoTreatmentsModel model(current(), InspectorStoreActions::video(*store, QStringLiteral("a")));
    EXPECT_EQ(model.spatialConformMode(), QStringLiteral("fit"));
    model.setSpatialConformMode(QStringLiteral("fill"));
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Spatial Conform: Fill"));
    model.setSpatialConformMode(QStringLiteral("fill"));
    EXPECT_EQ(store->undoStack().size(), 1) << "pressing it again changes nothing in the document";
    VideoTreatmentsModel seeded(current(), {});
    EXPECT_EQ(seeded.spatialConformMode(), QStringLiteral("fill"));
    InspectorStoreActions::video(*store, QStringLiteral("a")).onSpatialConformChange(QStringLiteral("../etc"));
    EXPECT_EQ(store->undoStack().size(), 1) << "an unknown mode is refused";
    model.setSpatialConformMode(QStringLiteral("fit"));
    EXPECT_EQ(current(), before);
}

} // namespace
} // namespace oryn
